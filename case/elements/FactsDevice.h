// FACTS devices (read from foreign case files and kept in the case) and connection status
// records that name a branch by its buses and circuit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "case/base/PSElement.h"

class TFactsDevice : public TPSElement {
  KS_CLASS(TFactsDevice, TPSElement)

 public:
  TFactsDevice() = default;
  // A new device of the case: named "FACTS" and its number, circuit "1", section 1.
  explicit TFactsDevice(std::int32_t number);
  // The Load constructor: the device record at the reader's version (the record has no
  // element part of its own).
  explicit TFactsDevice(TKsRecordReader& r);

  void Store(TKsRecordWriter& w) const override;

  TKsOwned<TKsObject> theGEFactsData;
  float fremotePercent = 100.0f;
  std::int32_t Num = 0;
  std::string Name;
  TBus* pfbs = nullptr;
  TBus* ptbs = nullptr;
  std::int32_t fbusnum = 0;
  std::int32_t tbusnum = 0;
  std::string circuit = "1";
  std::int32_t Section = 1;
  std::uint8_t Mode = 0;  // control mode; 0 disabled
  float pdes = 0, qdes = 0;
  float vset = 0;
  float shmx = 0;
  float trmx = 0;
  float vtmn = 0, vtmx = 0;
  float vsmx = 0;
  float imx = 0;
  float linx = 0;
  std::int32_t owner = 0;
  float set1 = 0, set2 = 0;
  std::uint8_t VSREF = 0;
  float Remot = 0;  // remote regulated bus number, held as a real
  std::string MName;
  TSwitchedSHunt* ShuntDevicePointer = nullptr;

  std::uint8_t getStatus() const override { return Mode; }
};

class TFactsDeviceList {
 public:
  std::vector<TKsOwned<TFactsDevice>> Items;
  int Count() const { return static_cast<int>(Items.size()); }
  // Reads a device, resolves its buses and its switched shunt in the case (when given) and
  // appends it; answers it.
  TFactsDevice* LoadDevice(TKsRecordReader& r, TPowerSystem* ps);
};

class TConnStatus : public TKsObject {
  KS_CLASS(TConnStatus, TKsObject)

 public:
  std::int32_t Num = 0;
  TBus* pfbs = nullptr;
  TBus* ptbs = nullptr;
  std::int32_t fbusnum = 0;
  std::int32_t tbusnum = 0;
  std::string circuit;
  TKsObject* associate = nullptr;  // the branch between the buses with that circuit

  TConnStatus() = default;
  // The Load constructor: number, bus numbers and circuit.
  explicit TConnStatus(TKsRecordReader& r);
  void Store(TKsRecordWriter& w) const;
  // Resolves the buses and the branch between them in the case.
  void Resolve(TPowerSystem* ps);
};

// Connection status records sorted by number; owns them.
class TConnStatusList {
 public:
  std::vector<TKsOwned<TConnStatus>> Items;
  int Count() const { return static_cast<int>(Items.size()); }
  // The record of that number, or none.
  TConnStatus* FindbyNum(std::int32_t n) const;
  // Puts the record at its place by number (after any of the same number), so the list
  // stays sorted without sorting it again.
  TConnStatus* Insert(TKsOwned<TConnStatus> record);
  // Reads a record, resolves it in the case (when given) and inserts it; answers it.
  TConnStatus* LoadRecord(TKsRecordReader& r, TPowerSystem* ps);
};
