// Scheduled outages of a planning study as the case keeps them: outages (a named action
// group with a start and an end), their actions on devices, statuses, and the maps that
// import them from CSV files; the case's lookups over them. Applying an outage's actions and
// their display formatting belong to the scheduled-action tool; until it installs its own
// classes these do nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/core/KsObject.h"

class TScheduledOutage : public TKsObject {
 public:
  KS_CLASS(TScheduledOutage, TKsObject)
 public:
  std::string fName;
  double fStartTime = 0;  // date-times: days since 1899-12-30
  double fEndTime = 0;
  bool InBounds(double time) const { return fStartTime <= time && time < fEndTime; }
  bool InBufferedBounds(double time, double bufferBefore, double bufferAfter) const {
    return fStartTime - bufferBefore <= time && time < fEndTime + bufferAfter;
  }
  virtual void Apply(bool) {}
  virtual void clearActionFormatting() {}
  virtual void clearGroupFormatting() {}
};

class TScheduledOutageAction : public TKsObject {
 public:
  KS_CLASS(TScheduledOutageAction, TKsObject)
 public:
  TScheduledOutage* fScheduledOutage = nullptr;
  TKsObject* fDevice = nullptr;
  std::uint8_t fActionType = 0;  // 0 Open, 1 Close, 2 Set, 3 Change
  std::int16_t fField = 0;
  std::int32_t fBusLoc = 0;
  // The type a text names ("OPEN", "CLOSE", "SET", "CHANGE", any case); 0 otherwise.
  static std::uint8_t OutageActionType(const std::string& text);
};

class TScheduledOutageStatus : public TKsObject {
 public:
  KS_CLASS(TScheduledOutageStatus, TKsObject)
 public:
  std::string fName;
};

class TImportStringFormat : public TKsObject {
 public:
  KS_CLASS(TImportStringFormat, TKsObject)
 public:
  std::string fName;
};

class TDeviceTypeMap : public TKsObject {
 public:
  KS_CLASS(TDeviceTypeMap, TKsObject)
 public:
  std::string fHeader, fValueCSV;
};

class TCSVtoFieldMap : public TKsObject {
 public:
  KS_CLASS(TCSVtoFieldMap, TKsObject)
 public:
  std::string fHeader;
};

// The lists the case keeps (owned): outages by name, actions in the action order, the rest
// as added.
class TScheduledOutageLists : public TKsObject {
 public:
  KS_CLASS(TScheduledOutageLists, TKsObject)
 public:
  std::vector<TKsOwned<TScheduledOutage>> ScheduledOutages;
  std::vector<TKsOwned<TScheduledOutageAction>> ScheduledOutageActions;
  std::vector<TKsOwned<TScheduledOutageStatus>> ScheduledOutageStatuses;
  std::vector<TKsOwned<TImportStringFormat>> ImportStringFormatList;
  std::vector<TKsOwned<TDeviceTypeMap>> DeviceTypeMapList;
  std::vector<TKsOwned<TCSVtoFieldMap>> CSVtoFieldMapList;
};

// The action order: outage, device (by identity), type, field, location.
int CompareScheduledOutageActions(const TScheduledOutageAction& a, const TScheduledOutageAction& b);
