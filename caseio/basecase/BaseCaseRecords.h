// Base-case records of case objects: the frozen copy of one object's compared values at the
// moment the present case became the base case. Reads of a present object under the base,
// difference and change output types are answered through its record's class, which
// compares the record's values with the present object's.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "objects/core/KsBCDataObject.h"

class TPowerSystem;
class TBus;
class TBusLoad;
class TPSBaseCase;

// How a record class compares a field of its own: as a key text, a text, a number or a key
// number; fields not listed go to the parent.
enum class TBCCompare : std::uint8_t { KeyText, Text, Number, KeyNumber };

// One field a record answers itself: the value (null: a text only) and the text (null: the
// value as number text), for locations 0 to MaxLoc.
template <class T>
struct TBCFieldRow {
  TSGFieldType Field;
  std::int32_t MaxLoc;
  TBCCompare Compare;
  double (*Value)(const T&, std::int32_t loc, bool& valid);
  std::string (*Text)(const T&, std::int32_t loc, int digits, int rod);
};

// The element records' base: the family's table logic (field rows and the comparison by
// kind) and the owners and dynamic models every element record may carry.
class TBCPSElement : public TBCKsDataObject {
 public:
  struct TClass : TBCKsDataObject::TClass {
    using TBCKsDataObject::TClass::TClass;
    // The comparison kind of a field this class answers itself; false: none.
    virtual bool FieldCompare(TSGFieldType /*field*/, std::int32_t /*location*/, TBCCompare& /*kind*/) const {
      return false;
    }
    std::string CompareSGGetField(const TKsObject& obj, TOutputType outputType, TSGFieldType field,
                                  std::int32_t location, int digits, int rod) const override;
    double CompareSGGetValue(const TKsObject& obj, TOutputType outputType, TSGFieldType field, std::int32_t location,
                             bool& valid) const override;
  };
  KS_CLASS(TBCPSElement, TBCKsDataObject)

 public:
  TPSBaseCase* MyBCPS = nullptr;
  std::string LinkValidString() const override;

 protected:
  // The answer of a row of the class's table; false when the field is not one of its rows.
  template <class T>
  static bool RowText(std::span<const TBCFieldRow<T>> rows, const T& rec, TSGFieldType field, std::int32_t loc,
                      int digits, int rod, std::string& text);
  template <class T>
  static bool RowValue(std::span<const TBCFieldRow<T>> rows, const T& rec, TSGFieldType field, std::int32_t loc,
                       double& value, bool& valid);
  template <class T>
  static bool RowCompare(std::span<const TBCFieldRow<T>> rows, TSGFieldType field, std::int32_t loc,
                         TBCCompare& kind);
  // The link texts of codes 1, 2 and 100 ("No Bus", the class's own, "No Label").
  virtual const char* LinkText2() const { return ""; }
};

// A device at one bus: its bus record and its own groups (kept as numbers and names until the
// group records exist).
class TBCPSShuntObject : public TBCPSElement {
  KS_CLASS(TBCPSShuntObject, TBCPSElement)

 public:
  class TBCBus* thebus = nullptr;
  std::int32_t AreaNum = 0, ZoneNum = 0, BANum = 0;
  std::string AreaName, ZoneName, BAName;
};

class TBCLoad;
class TBCGen;
class TBCSwitchedShunt;

class TBCBus : public TBCPSElement {
 public:
  struct TClass : TBCPSElement::TClass {
    using TBCPSElement::TClass::TClass;
    TKsObjectClass AssociatedObjectClass() const override;
    bool FieldCompare(TSGFieldType field, std::int32_t location, TBCCompare& kind) const override;
  };
  KS_CLASS(TBCBus, TBCPSElement)

 public:
  TBCBus() = default;
  // The records of the bus's loads; the store sets the number, the store and the groups.
  explicit TBCBus(TBus& bus);
  ~TBCBus() override;
  void UpdateAsPartOfCreate(const TBus& bus, TPowerSystem& ps);
  // Kind 1 generators online, 2 loads online, 3 switched shunts online, else the bus.
  bool Status(int kind) const;
  std::string LinkValidString() const override;
  std::string SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const override;
  double SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType,
                       bool& valid) const override;
  bool HasLoads() const { return BusLoad != nullptr; }

  bool bus_Status = false, gen_Status = false, load_Status = false, SS_Status = false;
  float DistMW = 0, DistMvar = 0, LoadMW = 0, LoadMVR = 0, GenMW = 0, GenMVR = 0, NomShuntMW = 0, NomShuntMVR = 0;
  bool HasGens = false;
  std::int32_t MonEle = 0;
  double Latitude = 100, Longitude = 200;
  std::int32_t Num = 0;
  std::string Name;
  float NomVoltage = 0;
  std::int32_t AreaNum = 0, ZoneNum = 0, BANum = 0;
  std::string AreaName, ZoneName, BAName;
  double volt = 1, angle = 0;
  TBCLoad* BusLoad = nullptr;  // owned chain in the bus's load order
  std::vector<TBCGen*> GenList;  // the records of the bus's generators (the store owns them)
  // The records of the bus's switched shunts in the bus's order (none without a shunt list).
  std::unique_ptr<std::vector<TKsOwned<TBCSwitchedShunt>>> ShuntList;
};

class TBCLoad : public TBCPSShuntObject {
 public:
  struct TClass : TBCPSShuntObject::TClass {
    using TBCPSShuntObject::TClass::TClass;
    TKsObjectClass AssociatedObjectClass() const override;
    bool FieldCompare(TSGFieldType field, std::int32_t location, TBCCompare& kind) const override;
  };
  KS_CLASS(TBCLoad, TBCPSShuntObject)

 public:
  TBCLoad() = default;
  explicit TBCLoad(const TBusLoad& load);
  void UpdateAsPartOfCreate(const TBusLoad& load, TPowerSystem& ps);
  bool Closed() const { return (fLoadByte & 1) != 0; }
  bool AGCAble() const { return (fLoadByte & 2) != 0; }
  bool OPFControl() const { return (fLoadByte & 4) != 0; }
  // Closed, with a bus record whose bus was in service.
  bool Online() const;
  std::string LinkValidString() const override;
  std::string SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const override;
  double SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType,
                       bool& valid) const override;

  std::uint8_t fLoadByte = 0;
  std::uint8_t DerivedStatus = 0, DistStatus = 0;
  float MW = 0, Mvar = 0, DistMW = 0, DistMvar = 0;  // per unit
  std::string id;
  TBCLoad* next = nullptr;
};

class TGen;

class TBCGen : public TBCPSShuntObject {
 public:
  struct TClass : TBCPSShuntObject::TClass {
    using TBCPSShuntObject::TClass::TClass;
    TKsObjectClass AssociatedObjectClass() const override;
    bool FieldCompare(TSGFieldType field, std::int32_t location, TBCCompare& kind) const override;
  };
  KS_CLASS(TBCGen, TBCPSShuntObject)

 public:
  TBCGen() = default;
  explicit TBCGen(const TGen& gen);
  void UpdateAsPartOfCreate(const TGen& gen, TPowerSystem& ps);
  bool Closed() const { return (fGenByte & 1) != 0; }
  // Closed, with a bus record whose bus was in service.
  bool Online() const;
  std::string LinkValidString() const override;
  std::string SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const override;
  double SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType,
                       bool& valid) const override;

  std::uint8_t fGenByte = 0;
  std::string id;
  bool HideGenInGUI = false;
  float TermMW = 0, TermMVR = 0, MaxMW = 0, MinMW = 0, MaxVar = 0, MinVar = 0, VoltSet = 1;  // per unit
  float ioaFixedCost = 0, iob = 0, ioc = 0, iod = 0;
};

class TTRLine;

class TBCTRLine : public TBCPSElement {
 public:
  struct TClass : TBCPSElement::TClass {
    using TBCPSElement::TClass::TClass;
    TKsObjectClass AssociatedObjectClass() const override;
    bool FieldCompare(TSGFieldType field, std::int32_t location, TBCCompare& kind) const override;
  };
  KS_CLASS(TBCTRLine, TBCPSElement)

 public:
  TBCTRLine() = default;
  void UpdateAsPartOfCreate(const TTRLine& line, TPowerSystem& ps);
  std::string LinkValidString() const override;
  std::string SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const override;
  double SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType,
                       bool& valid) const override;
  // The bus record of end 0 (from) or 1 (to).
  const TBCBus* End(std::int32_t loc) const { return loc == 0 ? thefbus : loc == 1 ? thetbus : nullptr; }

  TBCBus* thefbus = nullptr;
  TBCBus* thetbus = nullptr;
  std::string circuit;
  bool Closed = false;
  bool IsTransformer = false;
  std::int32_t MonEle = 0;
  float r = 0, x = 0, c = 0, g = 0;  // per unit
};

// An area or zone record: its number and name (the parts of the groups that the bus and
// device records and the difference script need so far).
class TBCBusGroup : public TBCPSElement {
  KS_CLASS(TBCBusGroup, TBCPSElement)

 public:
  std::int32_t Num = 0;
  std::string Name;
  std::string LinkValidString() const override;
  std::string SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const override;
  double SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType,
                       bool& valid) const override;

 protected:
  // "No Area", "No Zone"
  virtual const char* MissingText() const { return ""; }
  // The number and name fields of the group kind.
  virtual TSGFieldType NumberField() const { return 0; }
  virtual TSGFieldType NameField() const { return 0; }
};

class TBCArea : public TBCBusGroup {
 public:
  struct TClass : TBCBusGroup::TClass {
    using TBCBusGroup::TClass::TClass;
    TKsObjectClass AssociatedObjectClass() const override;
    bool FieldCompare(TSGFieldType field, std::int32_t location, TBCCompare& kind) const override;
  };
  KS_CLASS(TBCArea, TBCBusGroup)

 protected:
  const char* MissingText() const override { return "No Area"; }
  TSGFieldType NumberField() const override;
  TSGFieldType NameField() const override;
};

class TBCZone : public TBCBusGroup {
 public:
  struct TClass : TBCBusGroup::TClass {
    using TBCBusGroup::TClass::TClass;
    TKsObjectClass AssociatedObjectClass() const override;
    bool FieldCompare(TSGFieldType field, std::int32_t location, TBCCompare& kind) const override;
  };
  KS_CLASS(TBCZone, TBCBusGroup)

 protected:
  const char* MissingText() const override { return "No Zone"; }
  TSGFieldType NumberField() const override;
  TSGFieldType NameField() const override;
};

class TSwitchedSHunt;

class TBCSwitchedShunt : public TBCPSShuntObject {
 public:
  struct TClass : TBCPSShuntObject::TClass {
    using TBCPSShuntObject::TClass::TClass;
    TKsObjectClass AssociatedObjectClass() const override;
    bool FieldCompare(TSGFieldType field, std::int32_t location, TBCCompare& kind) const override;
  };
  KS_CLASS(TBCSwitchedShunt, TBCPSShuntObject)

 public:
  TBCSwitchedShunt() = default;
  explicit TBCSwitchedShunt(const TSwitchedSHunt& shunt);
  void UpdateAsPartOfCreate(const TSwitchedSHunt& shunt, TPowerSystem& ps);
  // Closed, with a bus record whose bus was in service.
  bool Online() const;
  std::string LinkValidString() const override;
  std::string SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const override;
  double SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType,
                       bool& valid) const override;

  std::string id;
  std::uint8_t status = 0;
};

// The record classes of the other bus groups: their link text and number and name fields.
#define KS_BC_GROUP_CLASS(Cls)                                                            \
  class Cls : public TBCBusGroup {                                                          \
   public:                                                                                  \
    struct TClass : TBCBusGroup::TClass {                                                   \
      using TBCBusGroup::TClass::TClass;                                                    \
      TKsObjectClass AssociatedObjectClass() const override;                                \
      bool FieldCompare(TSGFieldType field, std::int32_t location, TBCCompare& kind) const override; \
    };                                                                                      \
    KS_CLASS(Cls, TBCBusGroup)                                                              \
                                                                                            \
   protected:                                                                               \
    const char* MissingText() const override;                                               \
    TSGFieldType NumberField() const override;                                              \
    TSGFieldType NameField() const override;                                                \
  };
KS_BC_GROUP_CLASS(TBCBalancingAuthority)
KS_BC_GROUP_CLASS(TBCSubstation)
KS_BC_GROUP_CLASS(TBCOwner)
KS_BC_GROUP_CLASS(TBCInjectionGroup)
KS_BC_GROUP_CLASS(TBCVSCDCLine)
KS_BC_GROUP_CLASS(TBCLimitSet)
KS_BC_GROUP_CLASS(TBCNomogram)
KS_BC_GROUP_CLASS(TBCXFCorrection)
#undef KS_BC_GROUP_CLASS

class TBCInterface : public TBCPSElement {
 public:
  struct TClass : TBCPSElement::TClass {
    using TBCPSElement::TClass::TClass;
    TKsObjectClass AssociatedObjectClass() const override;
    bool FieldCompare(TSGFieldType field, std::int32_t location, TBCCompare& kind) const override;
  };
  KS_CLASS(TBCInterface, TBCPSElement)

 public:
  std::string name;
  std::string LinkValidString() const override;
  std::string SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const override;
};

class TBCDCLine : public TBCPSElement {
 public:
  struct TClass : TBCPSElement::TClass {
    using TBCPSElement::TClass::TClass;
    TKsObjectClass AssociatedObjectClass() const override;
    bool FieldCompare(TSGFieldType field, std::int32_t location, TBCCompare& kind) const override;
  };
  KS_CLASS(TBCDCLine, TBCPSElement)

 public:
  std::string LinkValidString() const override;
  std::string SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const override;
  double SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType,
                       bool& valid) const override;
  // Location 0 the rectifier's bus record, any other the inverter's.
  const TBCBus* End(std::int32_t loc) const { return loc == 0 ? theRbus : theIbus; }

  char TheID = '1';
  TBCBus* theRbus = nullptr;
  TBCBus* theIbus = nullptr;
};

class TBCMSLine : public TBCPSElement {
 public:
  struct TClass : TBCPSElement::TClass {
    using TBCPSElement::TClass::TClass;
    TKsObjectClass AssociatedObjectClass() const override;
    bool FieldCompare(TSGFieldType field, std::int32_t location, TBCCompare& kind) const override;
  };
  KS_CLASS(TBCMSLine, TBCPSElement)

 public:
  std::string LinkValidString() const override;
  std::string SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const override;
  double SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType,
                       bool& valid) const override;
  const TBCBus* End(std::int32_t loc) const { return loc == 0 ? thefbus : thetbus; }

  std::string id;
  TBCBus* thefbus = nullptr;
  TBCBus* thetbus = nullptr;
};
