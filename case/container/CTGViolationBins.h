// Summaries of contingency violations for the result displays: bins of equal width over
// voltages (type 0), branch loadings (1) and interface loadings (2), and the violation matrix
// of monitored objects against contingencies.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "objects/core/KsObject.h"

class TLimitViol;
class TPowerSystem;

class TCTGVisualBins {
 public:
  // Single like the settings they mirror: 0.9 held as a Single is slightly below 0.9.
  float voltmin = 0.9f, voltmax = 0.95f, voltdelta = 0.005f;
  float linemin = 90, linemax = 150, linedelta = 5;
  float intmin = 90, intmax = 150, intdelta = 5;

  // Other types leave the bounds unchanged.
  void GetBinMinMax(int type, int bin, double& lower, double& upper) const;
  // -1 when the value has no bin.
  int GetBin(int type, double value) const;
  double GetPercent(int type, int bin) const;
  // The violations of one contingency's chain that fall into the bin (-1: the whole range).
  int GetBinValue(int type, int bin, const TLimitViol* violations) const;
};

// One custom-monitor row of the matrix: the monitor and the object it watches.
struct TCTGViolationCustomMonitorRecord {
  TKsObject* TheCustomMonitor = nullptr;
  TKsObject* TheObject = nullptr;
};

class TCTGViolationMatrixObject {
 public:
  // The kinds of rows: branches, buses, interfaces, bus pairs, custom monitors.
  enum TKind { kBranch, kBus, kInterface, kBusPair, kCustomMonitor, kKinds };
  void CreateLists(bool branches, bool buses, bool interfaces, bool customMonitors, bool busPairs);
  void DestroyAllLists();
  // The kind of a class (exactly), or kKinds for other classes.
  static TKind KindOf(TKsObjectClass cls);
  std::vector<TKsObject*>* GetCTGForList(TKsObjectClass cls);
  std::vector<TKsObject*>* GetViolList(TKsObjectClass cls);
  int GetViolListCount(TKsObjectClass cls);
  std::vector<TCTGViolationCustomMonitorRecord>* CustomMonitorViolList() { return customRows_.get(); }
  static std::string GetViolObjectName(const TKsObject* object);
  static double GetValueFromLimitViol(const TPowerSystem& ps, TKsObjectClass cls, const TLimitViol& viol,
                                      bool showPercentage);
  static bool ViolationObjectMatchesObject(const TKsObject* object, const TLimitViol& viol);
  static bool ViolationMatchesCustomRow(const TCTGViolationCustomMonitorRecord& row, const TLimitViol& viol);
  bool IncludeCTGUnsolvable = false;

 private:
  std::unique_ptr<std::vector<TKsObject*>> ctgFor_[kKinds];
  std::unique_ptr<std::vector<TKsObject*>> viol_[kKinds - 1];
  std::unique_ptr<std::vector<TCTGViolationCustomMonitorRecord>> customRows_;
};
