// The element, one-bus device, bus and load records.
#include "caseio/basecase/BaseCaseRecords.h"

#include <cmath>
#include <numbers>

#include "case/branches/TRLine.h"
#include "case/base/OwnerObject.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/Substation.h"
#include "case/groups/Zone.h"
#include "case/groups/InjectionGroup.h"
#include "case/branches/MSLine.h"
#include "case/branches/XFCorrection.h"
#include "case/container/LimitSet.h"
#include "case/hvdc/DCLine.h"
#include "case/interfaces/Nomogram.h"
#include "case/hvdc/VSCDCLine.h"
#include "case/interfaces/Interface.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/options/SolutionOptions.h"
#include "platform/StrUtils.h"

namespace {
using ks_basecase::CompareSGGetFieldStringCommon;
using ks_basecase::CompareSGGetFieldValueCommon;
using ks_basecase::CompareSGGetValueCommon;

double Base() { return GetSystemMVABase(); }
std::string Number(double v, bool valid, int digits, int rod) { return valid ? FloatToStrWidth(v, digits, rod) : ""; }
std::string YesNo(bool on) { return on ? "YES" : "NO "; }
std::string ClosedOpen(bool on) { return on ? "Closed" : "Open  "; }
double PowerFactor(double p, double q) { return p == 0 ? 0 : std::cos(std::atan2(q, p)); }
}  // namespace

// ---- The family's table logic
template <class T>
bool TBCPSElement::RowText(std::span<const TBCFieldRow<T>> rows, const T& rec, TSGFieldType field, std::int32_t loc,
                           int digits, int rod, std::string& text) {
  for (const TBCFieldRow<T>& row : rows) {
    if (row.Field != field || loc < 0 || loc > row.MaxLoc) continue;
    if (row.Text) {
      text = row.Text(rec, loc, digits, rod);
    } else {
      bool valid = false;
      const double v = row.Value(rec, loc, valid);
      text = Number(v, valid, digits, rod);
    }
    return true;
  }
  return false;
}
template <class T>
bool TBCPSElement::RowValue(std::span<const TBCFieldRow<T>> rows, const T& rec, TSGFieldType field, std::int32_t loc,
                            double& value, bool& valid) {
  for (const TBCFieldRow<T>& row : rows) {
    if (row.Field != field || loc < 0 || loc > row.MaxLoc) continue;
    valid = false;
    value = row.Value ? row.Value(rec, loc, valid) : 0;
    return true;
  }
  return false;
}
template <class T>
bool TBCPSElement::RowCompare(std::span<const TBCFieldRow<T>> rows, TSGFieldType field, std::int32_t loc,
                              TBCCompare& kind) {
  for (const TBCFieldRow<T>& row : rows)
    if (row.Field == field && loc >= 0 && loc <= row.MaxLoc) {
      kind = row.Compare;
      return true;
    }
  return false;
}

std::string TBCPSElement::TClass::CompareSGGetField(const TKsObject& obj, TOutputType outputType, TSGFieldType field,
                                                    std::int32_t location, int digits, int rod) const {
  TBCCompare kind{};
  if (!FieldCompare(field, location, kind))
    return TBCKsDataObject::TClass::CompareSGGetField(obj, outputType, field, location, digits, rod);
  switch (kind) {
    case TBCCompare::KeyText:
    case TBCCompare::Text:
      return CompareSGGetFieldStringCommon(kind == TBCCompare::KeyText, obj, outputType, field, location, digits, rod);
    case TBCCompare::Number:
    case TBCCompare::KeyNumber:
      return CompareSGGetFieldValueCommon(kind == TBCCompare::KeyNumber, obj, outputType, field, location, digits,
                                          rod);
  }
  return {};
}

double TBCPSElement::TClass::CompareSGGetValue(const TKsObject& obj, TOutputType outputType, TSGFieldType field,
                                               std::int32_t location, bool& valid) const {
  TBCCompare kind{};
  if (FieldCompare(field, location, kind) && (kind == TBCCompare::Number || kind == TBCCompare::KeyNumber))
    return CompareSGGetValueCommon(obj, outputType, field, location, valid);
  return TBCKsDataObject::TClass::CompareSGGetValue(obj, outputType, field, location, valid);
}

std::string TBCPSElement::LinkValidString() const {
  switch (LinkValid) {
    case 0: return "valid";
    case 1: return "No Bus";
    case 2: return LinkText2();
    case 100: return "No Label";
    default: return {};
  }
}


// The answers of a record class whose own fields are the rows of its table, the rest going
// to its parent: the comparison kind, the text and the value.
#define KS_BC_ROWS_IMPL(Cls, Parent, Rows)                                                                  \
  bool Cls::TClass::FieldCompare(TSGFieldType field, std::int32_t location, TBCCompare& kind) const {       \
    return RowCompare<Cls>(Rows, field, location, kind);                                                     \
  }                                                                                                          \
  std::string Cls::SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const {    \
    std::string text;                                                                                        \
    if (RowText<Cls>(Rows, *this, field, location, digits, rod, text)) return text;                          \
    return Parent::SGGetFieldObj(field, location, digits, rod);                                              \
  }                                                                                                          \
  double Cls::SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType,               \
                            bool& valid) const {                                                             \
    double value = 0;                                                                                        \
    if (RowValue<Cls>(Rows, *this, field, location, value, valid)) return value;                             \
    return Parent::SGGetValueObj(field, location, outputType, valid);                                        \
  }

// ---- Buses
namespace {
using B = TBCBus;
constexpr TBCFieldRow<B> kBusRows[] = {
    {ksfield::BusNum, 0, TBCCompare::KeyText, [](const B& b, std::int32_t, bool& v) { v = true; return double(b.Num); },
     [](const B& b, std::int32_t, int digits, int) { return IntToStrWidth(b.Num, digits); }},
    {ksfield::BusName, 0, TBCCompare::Text, nullptr, [](const B& b, std::int32_t, int, int) { return b.Name; }},
    {ksfield::BusPUVolt, 0, TBCCompare::Number, [](const B& b, std::int32_t, bool& v) { v = true; return b.volt; }, nullptr},
    {ksfield::BusKVVolt, 0, TBCCompare::Number,
     [](const B& b, std::int32_t, bool& v) { v = true; return b.volt * b.NomVoltage; }, nullptr},
    {ksfield::BusNomVolt, 0, TBCCompare::Text,
     [](const B& b, std::int32_t, bool& v) { v = true; return double(b.NomVoltage); }, nullptr},
    {ksfield::BusAngle, 0, TBCCompare::Number,
     [](const B& b, std::int32_t, bool& v) { v = true; return b.angle * 180 / std::numbers::pi; }, nullptr},
    {ksfield::BusRad, 0, TBCCompare::Number, [](const B& b, std::int32_t, bool& v) { v = true; return b.angle; }, nullptr},
    {ksfield::BusE, 0, TBCCompare::Number,
     [](const B& b, std::int32_t, bool& v) { v = true; return b.volt * std::cos(b.angle); }, nullptr},
    {ksfield::BusF, 0, TBCCompare::Number,
     [](const B& b, std::int32_t, bool& v) { v = true; return b.volt * std::sin(b.angle); }, nullptr},
    {ksfield::BusLoadMW, 0, TBCCompare::Number,
     [](const B& b, std::int32_t, bool& v) { v = b.HasLoads(); return b.LoadMW * Base(); }, nullptr},
    {ksfield::BusLoadMVR, 0, TBCCompare::Number,
     [](const B& b, std::int32_t, bool& v) { v = b.HasLoads(); return b.LoadMVR * Base(); }, nullptr},
    {ksfield::BusGenMW, 0, TBCCompare::Number,
     [](const B& b, std::int32_t, bool& v) { v = b.HasGens; return b.GenMW * Base(); }, nullptr},
    {ksfield::BusGenMVR, 0, TBCCompare::Number,
     [](const B& b, std::int32_t, bool& v) { v = b.HasGens; return b.GenMVR * Base(); }, nullptr},
    {ksfield::AreaNum, 0, TBCCompare::Text, [](const B& b, std::int32_t, bool& v) { v = true; return double(b.AreaNum); },
     [](const B& b, std::int32_t, int, int) { return std::to_string(b.AreaNum); }},
    {ksfield::AreaName, 0, TBCCompare::Text, nullptr, [](const B& b, std::int32_t, int, int) { return b.AreaName; }},
    {ksfield::ZoneNum, 0, TBCCompare::Text, [](const B& b, std::int32_t, bool& v) { v = true; return double(b.ZoneNum); },
     [](const B& b, std::int32_t, int, int) { return std::to_string(b.ZoneNum); }},
    {ksfield::ZoneName, 0, TBCCompare::Text, nullptr, [](const B& b, std::int32_t, int, int) { return b.ZoneName; }},
    {ksfield::BANumber, 0, TBCCompare::Text, [](const B& b, std::int32_t, bool& v) { v = true; return double(b.BANum); },
     [](const B& b, std::int32_t, int, int) { return std::to_string(b.BANum); }},
    {ksfield::BAName, 0, TBCCompare::Text, nullptr, [](const B& b, std::int32_t, int, int) { return b.BAName; }},
    {ksfield::BusLoadMVA, 0, TBCCompare::Number,
     [](const B& b, std::int32_t, bool& v) {
       v = b.HasLoads();
       return std::hypot(double(b.LoadMW), double(b.LoadMVR)) * Base();
     },
     nullptr},
    {ksfield::BusMonEle, 0, TBCCompare::Text, nullptr, [](const B& b, std::int32_t, int, int) { return YesNo(b.MonEle > 0); }},
    {ksfield::BusName_NomVolt, 0, TBCCompare::KeyText, nullptr,
     [](const B& b, std::int32_t, int, int) { return Trim(b.Name) + "_" + TBus::NomKVString(b.NomVoltage); }},
    {ksfield::BusStatus, 0, TBCCompare::Text, nullptr,
     [](const B& b, std::int32_t, int, int) { return std::string(b.bus_Status ? "Connected" : "Disconnected"); }},
    {ksfield::PowerFactor, 0, TBCCompare::Number,
     [](const B& b, std::int32_t, bool& v) {
       v = b.HasLoads();
       return PowerFactor(b.LoadMW, b.LoadMVR);
     },
     nullptr},
    {ksfield::Latitude, 0, TBCCompare::Number,
     [](const B& b, std::int32_t, bool& v) { v = std::fabs(b.Latitude) <= 90; return b.Latitude; }, nullptr},
    {ksfield::Longitude, 0, TBCCompare::Number,
     [](const B& b, std::int32_t, bool& v) { v = std::fabs(b.Longitude) <= 180; return b.Longitude; }, nullptr},
    // Net powers in per unit, rounded to single precision before scaling.
    {ksfield::BusNetMW, 0, TBCCompare::Number,
     [](const B& b, std::int32_t, bool& v) {
       v = true;
       return double(static_cast<float>(b.GenMW - b.LoadMW + b.DistMW)) * Base();
     },
     nullptr},
    {ksfield::BusNetMVR, 0, TBCCompare::Number,
     [](const B& b, std::int32_t, bool& v) {
       v = true;
       return double(static_cast<float>(b.GenMVR - b.LoadMVR + b.DistMvar)) * Base();
     },
     nullptr},
    {ksfield::BusNetMVA, 0, TBCCompare::Number,
     [](const B& b, std::int32_t, bool& v) {
       v = true;
       const auto p = static_cast<float>(b.GenMW - b.LoadMW + b.DistMW);
       const auto q = static_cast<float>(b.GenMVR - b.LoadMVR + b.DistMvar);
       return std::hypot(double(p), double(q)) * Base();
     },
     nullptr},
    {ksfield::DistMW, 0, TBCCompare::Number,
     [](const B& b, std::int32_t, bool& v) { v = b.HasLoads(); return b.DistMW * Base(); }, nullptr},
    {ksfield::DistMvar, 0, TBCCompare::Number,
     [](const B& b, std::int32_t, bool& v) { v = b.HasLoads(); return b.DistMvar * Base(); }, nullptr},
};
}  // namespace

KS_CLASS_IMPL(TBCPSElement)
KS_CLASS_IMPL(TBCPSShuntObject)
KS_CLASS_IMPL(TBCBus)
KS_CLASS_IMPL(TBCLoad)
KS_CLASS_IMPL(TBCGen)
KS_CLASS_IMPL(TBCSwitchedShunt)
KS_CLASS_IMPL(TBCTRLine)
KS_CLASS_IMPL(TBCBusGroup)
KS_CLASS_IMPL(TBCArea)
KS_CLASS_IMPL(TBCZone)
KS_CLASS_IMPL(TBCBalancingAuthority)
KS_CLASS_IMPL(TBCSubstation)
KS_CLASS_IMPL(TBCOwner)
KS_CLASS_IMPL(TBCInjectionGroup)
KS_CLASS_IMPL(TBCVSCDCLine)
KS_CLASS_IMPL(TBCLimitSet)
KS_CLASS_IMPL(TBCNomogram)
KS_CLASS_IMPL(TBCXFCorrection)
KS_CLASS_IMPL(TBCInterface)
KS_CLASS_IMPL(TBCDCLine)
KS_CLASS_IMPL(TBCMSLine)

TKsObjectClass TBCBus::TClass::AssociatedObjectClass() const { return &TBus::ClassObject; }

TBCBus::TBCBus(TBus& bus) {
  TBCLoad* last = nullptr;
  for (TBusLoad* load = bus.BusLoad; load; load = load->next) {
    auto* rec = new TBCLoad(*load);
    rec->thebus = this;
    load->BCase = rec;
    (last ? last->next : BusLoad) = rec;
    last = rec;
  }
  if (bus.ShuntList) {
    ShuntList = std::make_unique<std::vector<TKsOwned<TBCSwitchedShunt>>>();
    for (int k = 0; k < bus.ShuntList->Count(); ++k) {
      TSwitchedSHunt* shunt = bus.ShuntList->Item(k);
      auto* rec = new TBCSwitchedShunt(*shunt);
      rec->thebus = this;
      shunt->BCase = rec;
      ShuntList->emplace_back(rec);
    }
  }
  bus.BCase = this;
}

TBCBus::~TBCBus() {
  while (BusLoad) {
    TBCLoad* next = BusLoad->next;
    TKsObject::Free(BusLoad);
    BusLoad = next;
  }
}

void TBCBus::UpdateAsPartOfCreate(const TBus& bus, TPowerSystem& ps) {
  bus_Status = bus.fstatus != 0;
  Name = bus.fname;
  NomVoltage = bus.fnomvoltage;
  volt = bus.fvolt;
  angle = bus.fangle;
  MonEle = bus.fMonEle;
  Latitude = bus.flatitude;
  Longitude = bus.flongitude;
  AreaNum = bus.fareanum;
  ZoneNum = bus.fzonenum;
  BANum = bus.fBalancingAuthorityNum;
  if (const TArea* a = ps.FindArea(AreaNum)) AreaName = a->fname;
  if (const TZone* z = ps.FindZone(ZoneNum)) ZoneName = z->fname;
  const bool dc = ps.DCPFMode();
  LoadMW = LoadMVR = DistMW = DistMvar = GenMW = GenMVR = 0;
  load_Status = gen_Status = SS_Status = false;
  if (bus_Status) {
    for (const TBusLoad* load = bus.BusLoad; load; load = load->next) {
      LoadMW += load->MW(dc);
      LoadMVR += load->MVR(dc);
      DistMW += load->DistGenMW(dc);
      DistMvar += load->DistGenMVR(dc);
      load_Status = load_Status || load->fstatus != 0;
    }
  }
  HasGens = !GenList.empty();
  if (bus.gens)
    for (const TGen* gen : *bus.gens) {
      if (gen->HideGenInGUI() || !gen->Online(false)) continue;
      GenMW += gen->MWRef;
      GenMVR += gen->mvr;
      gen_Status = bus_Status;
    }
  NomShuntMW = bus.G();
  // The loads' records, walked with the bus's loads.
  const TBusLoad* load = bus.BusLoad;
  for (TBCLoad* rec = BusLoad; rec && load; rec = rec->next, load = load->next) rec->UpdateAsPartOfCreate(*load, ps);
  if (ShuntList && bus.ShuntList)
    for (int k = 0; k < bus.ShuntList->Count() && k < static_cast<int>(ShuntList->size()); ++k) {
      TBCSwitchedShunt& rec = *(*ShuntList)[static_cast<std::size_t>(k)];
      rec.UpdateAsPartOfCreate(*bus.ShuntList->Item(k), ps);
      SS_Status = SS_Status || (bus_Status && rec.status == 1);
    }
  UpdateCustom(bus, &ps);
}

bool TBCBus::Status(int kind) const {
  switch (kind) {
    case 1: return gen_Status;
    case 2: return load_Status;
    case 3: return SS_Status;
    default: return bus_Status;
  }
}

std::string TBCBus::LinkValidString() const {
  switch (LinkValid) {
    case 2: return "Star Bus of Different 3-winding transformer";
    case 202: return "Flipped Pri, Sec, Ter winding designations on three-winding transformer";
    default: return TBCPSElement::LinkValidString();
  }
}

KS_BC_ROWS_IMPL(TBCBus, TBCPSElement, kBusRows)

// ---- Loads
namespace {
using L = TBCLoad;
constexpr TBCFieldRow<L> kLoadRows[] = {
    {ksfield::BusNum, 0, TBCCompare::KeyText,
     [](const L& l, std::int32_t, bool& v) {
       v = l.thebus != nullptr;
       return l.thebus ? double(l.thebus->Num) : 0.0;
     },
     [](const L& l, std::int32_t loc, int digits, int rod) {
       return l.thebus ? l.thebus->SGGetFieldObj(ksfield::BusNum, loc, digits, rod) : std::string();
     }},
    {ksfield::BusName, 0, TBCCompare::KeyText, nullptr,
     [](const L& l, std::int32_t loc, int digits, int rod) {
       return l.thebus ? l.thebus->SGGetFieldObj(ksfield::BusName, loc, digits, rod) : std::string();
     }},
    {ksfield::BusNomVolt, 0, TBCCompare::KeyNumber,
     [](const L& l, std::int32_t, bool& v) {
       v = l.thebus != nullptr;
       return l.thebus ? double(l.thebus->NomVoltage) : 0.0;
     },
     nullptr},
    {ksfield::BusName_NomVolt, 0, TBCCompare::KeyText, nullptr,
     [](const L& l, std::int32_t loc, int digits, int rod) {
       return l.thebus ? l.thebus->SGGetFieldObj(ksfield::BusName_NomVolt, loc, digits, rod) : std::string();
     }},
    {ksfield::LoadID, 0, TBCCompare::KeyText, nullptr, [](const L& l, std::int32_t, int, int) { return l.id; }},
    {ksfield::LoadMVA, 0, TBCCompare::Number,
     [](const L& l, std::int32_t, bool& v) { v = true; return std::hypot(double(l.MW), double(l.Mvar)) * Base(); },
     nullptr},
    {ksfield::LoadStatus, 0, TBCCompare::Text, nullptr, [](const L& l, std::int32_t, int, int) { return ClosedOpen(l.Closed()); }},
    {ksfield::BusObjectOnline, 0, TBCCompare::Text, nullptr, [](const L& l, std::int32_t, int, int) { return YesNo(l.Online()); }},
    {ksfield::PowerFactor, 0, TBCCompare::Number,
     [](const L& l, std::int32_t, bool& v) {
       v = true;
       return std::fabs(l.MW) < 1e-6 ? 0.0 : std::cos(std::atan2(double(l.Mvar), double(l.MW)));
     },
     nullptr},
    {ksfield::NetMW, 0, TBCCompare::Number,
     [](const L& l, std::int32_t, bool& v) { v = true; return double(l.MW - l.DistMW) * Base(); }, nullptr},
    {ksfield::NetMvar, 0, TBCCompare::Number,
     [](const L& l, std::int32_t, bool& v) { v = true; return double(l.Mvar - l.DistMvar) * Base(); }, nullptr},
    {ksfield::DistStatus, 0, TBCCompare::Text, nullptr, [](const L& l, std::int32_t, int, int) { return ClosedOpen(l.DistStatus != 0); }},
    {ksfield::DistMVA, 0, TBCCompare::Number,
     [](const L& l, std::int32_t, bool& v) { v = true; return std::hypot(double(l.DistMW), double(l.DistMvar)) * Base(); },
     nullptr},
    {ksfield::AreaNum, 0, TBCCompare::Text, [](const L& l, std::int32_t, bool& v) { v = true; return double(l.AreaNum); },
     [](const L& l, std::int32_t, int, int) { return std::to_string(l.AreaNum); }},
    {ksfield::ZoneNum, 0, TBCCompare::Text, [](const L& l, std::int32_t, bool& v) { v = true; return double(l.ZoneNum); },
     [](const L& l, std::int32_t, int, int) { return std::to_string(l.ZoneNum); }},
};
}  // namespace

TKsObjectClass TBCLoad::TClass::AssociatedObjectClass() const { return &TBusLoad::ClassObject; }

TBCLoad::TBCLoad(const TBusLoad& load) : id(load.fID) {}

void TBCLoad::UpdateAsPartOfCreate(const TBusLoad& load, TPowerSystem& ps) {
  fLoadByte = static_cast<std::uint8_t>((load.fstatus == 1 ? 1 : 0));
  DistStatus = load.fDistStatus;
  DerivedStatus = load.fstatus;
  const bool dc = ps.DCPFMode();
  MW = load.MW(dc);
  Mvar = load.MVR(dc);
  DistMW = load.DistGenMW(dc);
  DistMvar = load.DistGenMVR(dc);
  if (const TArea* a = load.GetShuntObjectArea()) {
    AreaNum = a->fnum;
    AreaName = a->fname;
  }
  if (const TZone* z = load.GetShuntObjectZone()) {
    ZoneNum = z->fnum;
    ZoneName = z->fname;
  }
  UpdateCustom(load, &ps);
}

bool TBCLoad::Online() const { return Closed() && thebus && thebus->Status(0); }

std::string TBCLoad::LinkValidString() const {
  return LinkValid == 2 ? std::string("No Load with ID") : TBCPSElement::LinkValidString();
}

KS_BC_ROWS_IMPL(TBCLoad, TBCPSShuntObject, kLoadRows)

// ---- Generators
namespace {
using G = TBCGen;
template <float G::*Member>
double PerUnitTimesBase(const G& g, std::int32_t, bool& v) {
  v = true;
  return double(g.*Member) * Base();
}
template <float G::*Member>
double Plain(const G& g, std::int32_t, bool& v) {
  v = true;
  return double(g.*Member);
}
// The bus record's answer for the fields of the generator's bus.
std::string BusText(const G& g, TSGFieldType field, std::int32_t loc, int digits, int rod) {
  return g.thebus ? g.thebus->SGGetFieldObj(field, loc, digits, rod) : std::string();
}
constexpr TBCFieldRow<G> kGenRows[] = {
    {ksfield::BusNum, 0, TBCCompare::KeyText,
     [](const G& g, std::int32_t, bool& v) {
       v = g.thebus != nullptr;
       return g.thebus ? double(g.thebus->Num) : 0.0;
     },
     [](const G& g, std::int32_t loc, int digits, int rod) { return BusText(g, ksfield::BusNum, loc, digits, rod); }},
    {ksfield::BusName, 0, TBCCompare::KeyText, nullptr,
     [](const G& g, std::int32_t loc, int digits, int rod) { return BusText(g, ksfield::BusName, loc, digits, rod); }},
    {ksfield::BusName_NomVolt, 0, TBCCompare::KeyText, nullptr,
     [](const G& g, std::int32_t loc, int digits, int rod) {
       return BusText(g, ksfield::BusName_NomVolt, loc, digits, rod);
     }},
    {ksfield::GenID, 0, TBCCompare::KeyText, nullptr, [](const G& g, std::int32_t, int, int) { return g.id; }},
    {ksfield::GenStatus, 0, TBCCompare::Text, nullptr, [](const G& g, std::int32_t, int, int) { return ClosedOpen(g.Closed()); }},
    {ksfield::GenMW, 0, TBCCompare::Number, &PerUnitTimesBase<&G::TermMW>, nullptr},
    {ksfield::GenMVR, 0, TBCCompare::Number, &PerUnitTimesBase<&G::TermMVR>, nullptr},
    {ksfield::GenMVA, 0, TBCCompare::Number,
     [](const G& g, std::int32_t, bool& v) { v = true; return std::hypot(double(g.TermMW), double(g.TermMVR)) * Base(); },
     nullptr},
    {ksfield::GenMWMin, 0, TBCCompare::Number, &PerUnitTimesBase<&G::MinMW>, nullptr},
    {ksfield::GenMWMax, 0, TBCCompare::Number, &PerUnitTimesBase<&G::MaxMW>, nullptr},
    {ksfield::GenMVRMin, 0, TBCCompare::Number, &PerUnitTimesBase<&G::MinVar>, nullptr},
    {ksfield::GenMVRMax, 0, TBCCompare::Number, &PerUnitTimesBase<&G::MaxVar>, nullptr},
    {ksfield::GenVoltSet, 0, TBCCompare::Number, &Plain<&G::VoltSet>, nullptr},
    {ksfield::GenIOA, 0, TBCCompare::Number, &Plain<&G::ioaFixedCost>, nullptr},
    {ksfield::GenIOB, 0, TBCCompare::Number, &Plain<&G::iob>, nullptr},
    {ksfield::GenIOC, 0, TBCCompare::Number, &Plain<&G::ioc>, nullptr},
    {ksfield::GenIOD, 0, TBCCompare::Number, &Plain<&G::iod>, nullptr},
};
}  // namespace

TKsObjectClass TBCGen::TClass::AssociatedObjectClass() const { return &TGen::ClassObject; }

TBCGen::TBCGen(const TGen& gen) : id(gen.fID), HideGenInGUI(gen.HideGenInGUI()) {}

void TBCGen::UpdateAsPartOfCreate(const TGen& gen, TPowerSystem& ps) {
  HideGenInGUI = gen.HideGenInGUI();
  fGenByte = static_cast<std::uint8_t>(gen.getStatus() == 1 ? 1 : 0);
  TermMW = gen.MWRef;
  TermMVR = gen.mvr;
  MaxMW = gen.MaxMW();
  MinMW = gen.MinMW();
  MaxVar = gen.MaxVar();
  MinVar = gen.MinVar();
  VoltSet = gen.GetVoltSet();
  ioaFixedCost = gen.ioaFixedCost;
  iob = gen.iob;
  ioc = gen.ioc;
  iod = gen.iod;
  if (const TArea* a = gen.GetShuntObjectArea()) {
    AreaNum = a->fnum;
    AreaName = a->fname;
  }
  if (const TZone* z = gen.GetShuntObjectZone()) {
    ZoneNum = z->fnum;
    ZoneName = z->fname;
  }
  UpdateCustom(gen, &ps);
}

bool TBCGen::Online() const { return Closed() && thebus && thebus->Status(0); }

std::string TBCGen::LinkValidString() const {
  return LinkValid == 2 ? std::string("No Gen with ID") : TBCPSElement::LinkValidString();
}

KS_BC_ROWS_IMPL(TBCGen, TBCPSShuntObject, kGenRows)

// ---- Branches
namespace {
using T = TBCTRLine;
std::string EndText(const T& l, TSGFieldType field, std::int32_t loc, int digits, int rod) {
  const TBCBus* bus = l.End(loc);
  return bus ? bus->SGGetFieldObj(field, 0, digits, rod) : std::string();
}
template <float T::*Member>
double Impedance(const T& l, std::int32_t, bool& v) {
  v = true;
  return double(l.*Member);
}
constexpr TBCFieldRow<T> kLineRows[] = {
    {ksfield::BusNum, 1, TBCCompare::KeyText,
     [](const T& l, std::int32_t loc, bool& v) {
       const TBCBus* bus = l.End(loc);
       v = bus != nullptr;
       return bus ? double(bus->Num) : 0.0;
     },
     [](const T& l, std::int32_t loc, int digits, int rod) { return EndText(l, ksfield::BusNum, loc, digits, rod); }},
    {ksfield::BusName, 1, TBCCompare::KeyText, nullptr,
     [](const T& l, std::int32_t loc, int digits, int rod) { return EndText(l, ksfield::BusName, loc, digits, rod); }},
    {ksfield::BusName_NomVolt, 1, TBCCompare::KeyText, nullptr,
     [](const T& l, std::int32_t loc, int digits, int rod) {
       return EndText(l, ksfield::BusName_NomVolt, loc, digits, rod);
     }},
    {ksfield::LineCircuit, 0, TBCCompare::KeyText, nullptr, [](const T& l, std::int32_t, int, int) { return l.circuit; }},
    {ksfield::LineStatus, 0, TBCCompare::Text, nullptr,
     [](const T& l, std::int32_t, int, int) { return std::string(l.Closed ? "Closed" : "Open"); }},
    {ksfield::LineMonEle, 0, TBCCompare::Text, nullptr, [](const T& l, std::int32_t, int, int) { return YesNo(l.MonEle > 0); }},
    {ksfield::LineR, 0, TBCCompare::Number, &Impedance<&T::r>, nullptr},
    {ksfield::LineX, 0, TBCCompare::Number, &Impedance<&T::x>, nullptr},
    {ksfield::LineC, 0, TBCCompare::Number, &Impedance<&T::c>, nullptr},
    {ksfield::LineG, 0, TBCCompare::Number, &Impedance<&T::g>, nullptr},
};
}  // namespace

TKsObjectClass TBCTRLine::TClass::AssociatedObjectClass() const { return &TTRLine::ClassObject; }

void TBCTRLine::UpdateAsPartOfCreate(const TTRLine& line, TPowerSystem& ps) {
  Closed = !line.FullyOpen();
  IsTransformer = line.pxf != nullptr;
  MonEle = line.MonEle;
  r = line.r();
  x = line.x();
  c = line.c();
  g = line.g();
  UpdateCustom(line, &ps);
}

std::string TBCTRLine::LinkValidString() const {
  switch (LinkValid) {
    case 0: return "valid";
    case 1: return "No From Bus";
    case 2: return "No To Bus";
    case 3: return "No From or To Bus";
    case 4: return "No Branch with ID";
    case 100: return "No Label";
    case 101: return "Now Primary Winding of a three-winding transformer";
    case 102: return "Now Secondary Winding of a three-winding transformer";
    case 103: return "Now Tertiary Winding of a three-winding transformer";
    default: return {};
  }
}

KS_BC_ROWS_IMPL(TBCTRLine, TBCPSElement, kLineRows)

// ---- Areas and zones
std::string TBCBusGroup::LinkValidString() const {
  switch (LinkValid) {
    case 0: return "valid";
    case 1: return MissingText();
    default: return {};
  }
}
std::string TBCBusGroup::SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const {
  if (location == 0 && field != 0 && field == NumberField()) return IntToStrWidth(Num, digits);
  if (location == 0 && field != 0 && field == NameField()) return Name;
  return TBCPSElement::SGGetFieldObj(field, location, digits, rod);
}
double TBCBusGroup::SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType,
                                  bool& valid) const {
  if (location == 0 && field != 0 && field == NumberField()) {
    valid = true;
    return Num;
  }
  return TBCPSElement::SGGetValueObj(field, location, outputType, valid);
}
namespace {
// The number is the key; a record kept by name alone (number 0) has the name as its key.
bool GroupFieldCompare(TSGFieldType number, TSGFieldType name, TSGFieldType field, std::int32_t location,
                       TBCCompare& kind) {
  if (location != 0 || field == 0 || (field != number && field != name)) return false;
  kind = field == number || number == 0 ? TBCCompare::KeyText : TBCCompare::Text;
  return true;
}
}  // namespace
TKsObjectClass TBCArea::TClass::AssociatedObjectClass() const { return &TArea::ClassObject; }
bool TBCArea::TClass::FieldCompare(TSGFieldType field, std::int32_t location, TBCCompare& kind) const {
  return GroupFieldCompare(ksfield::AreaNum, ksfield::AreaName, field, location, kind);
}
TSGFieldType TBCArea::NumberField() const { return ksfield::AreaNum; }
TSGFieldType TBCArea::NameField() const { return ksfield::AreaName; }
TKsObjectClass TBCZone::TClass::AssociatedObjectClass() const { return &TZone::ClassObject; }
bool TBCZone::TClass::FieldCompare(TSGFieldType field, std::int32_t location, TBCCompare& kind) const {
  return GroupFieldCompare(ksfield::ZoneNum, ksfield::ZoneName, field, location, kind);
}
TSGFieldType TBCZone::NumberField() const { return ksfield::ZoneNum; }
TSGFieldType TBCZone::NameField() const { return ksfield::ZoneName; }

// ---- Switched shunts
namespace {
using H = TBCSwitchedShunt;
constexpr TBCFieldRow<H> kShuntRows[] = {
    {ksfield::BusNum, 0, TBCCompare::KeyText,
     [](const H& h, std::int32_t, bool& v) {
       v = h.thebus != nullptr;
       return h.thebus ? double(h.thebus->Num) : 0.0;
     },
     [](const H& h, std::int32_t loc, int digits, int rod) {
       return h.thebus ? h.thebus->SGGetFieldObj(ksfield::BusNum, loc, digits, rod) : std::string();
     }},
    {ksfield::BusName_NomVolt, 0, TBCCompare::KeyText, nullptr,
     [](const H& h, std::int32_t loc, int digits, int rod) {
       return h.thebus ? h.thebus->SGGetFieldObj(ksfield::BusName_NomVolt, loc, digits, rod) : std::string();
     }},
    {ksfield::ShuntID, 0, TBCCompare::KeyText, nullptr, [](const H& h, std::int32_t, int, int) { return h.id; }},
    {ksfield::SSStatus, 0, TBCCompare::Text, nullptr,
     [](const H& h, std::int32_t, int, int) { return std::string(h.status == 1 ? "Closed" : "Open"); }},
};
}  // namespace

TKsObjectClass TBCSwitchedShunt::TClass::AssociatedObjectClass() const { return &TSwitchedSHunt::ClassObject; }

TBCSwitchedShunt::TBCSwitchedShunt(const TSwitchedSHunt& shunt) : id(shunt.fID) {}

void TBCSwitchedShunt::UpdateAsPartOfCreate(const TSwitchedSHunt& shunt, TPowerSystem& ps) {
  status = shunt.fstatus;
  if (const TArea* a = shunt.GetShuntObjectArea()) {
    AreaNum = a->fnum;
    AreaName = a->fname;
  }
  if (const TZone* z = shunt.GetShuntObjectZone()) {
    ZoneNum = z->fnum;
    ZoneName = z->fname;
  }
  UpdateCustom(shunt, &ps);
}

bool TBCSwitchedShunt::Online() const { return status == 1 && thebus && thebus->Status(0); }

std::string TBCSwitchedShunt::LinkValidString() const {
  return LinkValid == 2 ? std::string("No Shunt with ID") : TBCPSElement::LinkValidString();
}

KS_BC_ROWS_IMPL(TBCSwitchedShunt, TBCPSShuntObject, kShuntRows)

#define KS_BC_GROUP_IMPL(Cls, Present, Missing, NumberFld, NameFld)                                           \
  TKsObjectClass Cls::TClass::AssociatedObjectClass() const { return &Present::ClassObject; }                 \
  bool Cls::TClass::FieldCompare(TSGFieldType field, std::int32_t location, TBCCompare& kind) const {         \
    return GroupFieldCompare(NumberFld, NameFld, field, location, kind);                                      \
  }                                                                                                           \
  const char* Cls::MissingText() const { return Missing; }                                                     \
  TSGFieldType Cls::NumberField() const { return NumberFld; }                                                   \
  TSGFieldType Cls::NameField() const { return NameFld; }
KS_BC_GROUP_IMPL(TBCBalancingAuthority, TBalancingAuthority, "No Balancing Authority", ksfield::BANumber,
                 ksfield::BAName)
KS_BC_GROUP_IMPL(TBCSubstation, TSubstation, "No Substation", ksfield::SubNum, ksfield::SubName)
KS_BC_GROUP_IMPL(TBCOwner, TOwnerObject, "No Owner", ksfield::OwnerNum, ksfield::OwnerName)
// Kept by name alone.
KS_BC_GROUP_IMPL(TBCInjectionGroup, TInjectionGroup, "No Injection Group", 0, ksfield::InjGrpName)
KS_BC_GROUP_IMPL(TBCVSCDCLine, TVSCDCLine, "No VSC DC Line", 0, ksfield::DCName)
KS_BC_GROUP_IMPL(TBCLimitSet, TLimitSet, "No Limit Set", 0, ksfield::LSName)
KS_BC_GROUP_IMPL(TBCNomogram, TNomogram, "No Nomogram", 0, 0)
KS_BC_GROUP_IMPL(TBCXFCorrection, TXFCorrection, "No XF Correction Table", ksfield::XFCorTableNum,
                 ksfield::XFCorTableName)
#undef KS_BC_GROUP_IMPL

// ---- Interfaces
TKsObjectClass TBCInterface::TClass::AssociatedObjectClass() const { return &TInterface::ClassObject; }
bool TBCInterface::TClass::FieldCompare(TSGFieldType field, std::int32_t location, TBCCompare& kind) const {
  if (field != ksfield::FGName || location != 0) return false;
  kind = TBCCompare::KeyText;
  return true;
}
std::string TBCInterface::LinkValidString() const {
  switch (LinkValid) {
    case 0: return "valid";
    case 1: return "No Interface";
    default: return {};
  }
}
std::string TBCInterface::SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const {
  if (field == ksfield::FGName && location == 0) return name;
  return TBCPSElement::SGGetFieldObj(field, location, digits, rod);
}

// ---- Two-terminal DC lines
namespace {
using D = TBCDCLine;
std::string DCEndText(const D& d, TSGFieldType field, std::int32_t loc, int digits, int rod) {
  const TBCBus* bus = d.End(loc);
  return bus ? bus->SGGetFieldObj(field, 0, digits, rod) : std::string();
}
constexpr TBCFieldRow<D> kDCLineRows[] = {
    {ksfield::BusNum, 1, TBCCompare::KeyText,
     [](const D& d, std::int32_t loc, bool& v) {
       const TBCBus* bus = d.End(loc);
       v = bus != nullptr;
       return bus ? double(bus->Num) : 0.0;
     },
     [](const D& d, std::int32_t loc, int digits, int rod) { return DCEndText(d, ksfield::BusNum, loc, digits, rod); }},
    {ksfield::BusName_NomVolt, 1, TBCCompare::KeyText, nullptr,
     [](const D& d, std::int32_t loc, int digits, int rod) {
       return DCEndText(d, ksfield::BusName_NomVolt, loc, digits, rod);
     }},
    {ksfield::DCLID, 0, TBCCompare::KeyText, nullptr,
     [](const D& d, std::int32_t, int, int) { return std::string(1, d.TheID); }},
};
}  // namespace

TKsObjectClass TBCDCLine::TClass::AssociatedObjectClass() const { return &TDCLine::ClassObject; }
std::string TBCDCLine::LinkValidString() const {
  switch (LinkValid) {
    case 0: return "valid";
    case 1: return "No Rect Bus";
    case 2: return "No Inv Bus";
    case 3: return "No Rect or Inv Bus";
    case 4: return "No DC Line with ID";
    case 100: return "No Label";
    default: return {};
  }
}
KS_BC_ROWS_IMPL(TBCDCLine, TBCPSElement, kDCLineRows)

// ---- Multi-section lines
namespace {
using M = TBCMSLine;
std::string MSEndText(const M& m, TSGFieldType field, std::int32_t loc, int digits, int rod) {
  const TBCBus* bus = m.End(loc);
  return bus ? bus->SGGetFieldObj(field, 0, digits, rod) : std::string();
}
constexpr TBCFieldRow<M> kMSLineRows[] = {
    {ksfield::BusNum, 1, TBCCompare::KeyText,
     [](const M& m, std::int32_t loc, bool& v) {
       const TBCBus* bus = m.End(loc);
       v = bus != nullptr;
       return bus ? double(bus->Num) : 0.0;
     },
     [](const M& m, std::int32_t loc, int digits, int rod) { return MSEndText(m, ksfield::BusNum, loc, digits, rod); }},
    {ksfield::LineCircuit, 0, TBCCompare::KeyText, nullptr, [](const M& m, std::int32_t, int, int) { return m.id; }},
};
}  // namespace

TKsObjectClass TBCMSLine::TClass::AssociatedObjectClass() const { return &TMSLine::ClassObject; }
std::string TBCMSLine::LinkValidString() const {
  switch (LinkValid) {
    case 0: return "valid";
    case 1: return "No From Bus";
    case 2: return "No To Bus";
    case 3: return "No From or To Bus";
    case 4: return "No Multi-Section Line with ID";
    case 5: return "Different number of sections";
    case 6: return "Different Intermediate Buses";
    case 100: return "No Label";
    default: return {};
  }
}
KS_BC_ROWS_IMPL(TBCMSLine, TBCPSElement, kMSLineRows)
