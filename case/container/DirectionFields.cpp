// The transfer direction's fields, identification, terminals and case-file record, and the
// seller/buyer lookups of a transfer.
#include <string_view>

#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/Direction.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/Area.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/SuperArea.h"
#include "case/groups/Zone.h"
#include "objects/core/KsObjectSettings.h"
#include "objects/core/KsRecordStream.h"
#include "objects/options/ATCOptions.h"
#include "objects/options/SolutionOptions.h"
#include "platform/StrUtils.h"

namespace {
using TItem = TDirection;

constexpr int kOther = 0, kArea = 1, kZone = 2, kSuperArea = 3, kSlack = 4, kInjectionGroup = 5, kBus = 6;

void Modified(TItem& d) {
  if (d.ThePS) d.ThePS->SetTimeModified();
}

std::string TerminalText(const TKsObject* t, TIDType style) { return t ? t->whoAmI(style, 1) : "Slack"; }
std::string SourceNum(const TItem& d) { return TerminalText(d.Source, idNumName); }
std::string SourceName(const TItem& d) { return TerminalText(d.Source, idNameNum); }
std::string SinkNum(const TItem& d) { return TerminalText(d.Sink, idNumName); }
std::string SinkName(const TItem& d) { return TerminalText(d.Sink, idNameNum); }

std::string KeyText(const TKsObject* t) {
  return t ? t->WhoAmIByKeyFieldStatus(KsSettings().KeyIdentifierTypeForWriting) : "Slack";
}
// "Slack" (any case, blanks around) clears the terminal; otherwise the identification text,
// then the simple string, names the object (none found clears it too).
TKsObject* FindTerminal(TItem& d, const std::string& text) {
  if (UpperCase(Trim(text)) == "SLACK" || !d.ThePS) return nullptr;
  if (TKsObject* o = d.ThePS->FindObjectFromWhoAmI(text)) return o;
  return d.ThePS->FindObjectFromSimpleString(Trim(text));
}
std::string SourceKey(const TItem& d) { return KeyText(d.Source); }
bool PutSource(TItem& d, const std::string& text) {
  d.Source = FindTerminal(d, text);
  Modified(d);
  return true;
}
std::string SinkKey(const TItem& d) { return KeyText(d.Sink); }
bool PutSink(TItem& d, const std::string& text) {
  d.Sink = FindTerminal(d, text);
  Modified(d);
  return true;
}
const std::string& NameOf(const TItem& d) { return d.Name; }
void SetNameOf(TItem& d, const std::string& name) {
  d.Name = name;
  Modified(d);
}
std::int32_t IncludeOf(const TItem& d) { return d.Include ? 1 : 0; }
void SetIncludeOf(TItem& d, std::int32_t v) {
  d.Include = v != 0;
  Modified(d);
}
std::int32_t ProcessedOf(const TItem& d) { return d.Processed ? 1 : 0; }
std::int32_t NumberOf(const TItem& d) { return d.Number; }
void SetNumberOf(TItem& d, std::int32_t v) {
  d.Number = v;
  Modified(d);
}

constexpr TKsFieldRow kDirectionRows[] = {
    KsProperty<&NameOf, &SetNameOf>(ksfield::DirName, "DirName").Auth(1000),
    KsProperty<&SourceNum>(ksfield::DirSourceNum, "DirSourceNum"),
    KsProperty<&SourceName>(ksfield::DirSourceName, "DirSourceName"),
    KsProperty<&SinkNum>(ksfield::DirSinkNum, "DirSinkNum"),
    KsProperty<&SinkName>(ksfield::DirSinkName, "DirSinkName"),
    KsProperty<&SourceKey, &PutSource>(ksfield::DirSource, "DirSource").Auth(10),
    KsProperty<&SinkKey, &PutSink>(ksfield::DirSink, "DirSink").Auth(10),
    KsProperty<&IncludeOf, &SetIncludeOf>(ksfield::DirInclude, "DirInclude").YesNo().Auth(1000),
    KsProperty<&ProcessedOf>(ksfield::DirProcessed, "DirProcessed").YesNo(),
    KsProperty<&NumberOf, &SetNumberOf>(ksfield::DirNum, "DirNum").PresentOnBadText().Auth(1000),
};
}  // namespace

KS_CLASS_IMPL(TDirection, .Name = "Direction", .PrettyName = "Direction", .Path = "Aggregations",
              .Fields = kDirectionRows, .Keys = KsKeys({ksfield::DirName, 0}), .RowsOnly = true)

std::unique_ptr<TSGFieldList> TDirection::TClass::RequiredFieldsThatAreNotKeys() const {
  std::unique_ptr<TSGFieldList> list = TPSElement::TClass::RequiredFieldsThatAreNotKeys();
  if (!list) list = std::make_unique<TSGFieldList>();
  list->addfield(ksfield::DirSource, 0);
  list->addfield(ksfield::DirSink, 0);
  return list;
}

void TDirection::TClass::addFileFormatFields(TSGFieldList& list) const {
  for (TSGFieldType f : {ksfield::DirName, ksfield::DirNum, ksfield::DirSource, ksfield::DirSink, ksfield::DirInclude})
    list.addfield(f, 0);
}

IKsDataModel* TDirection::getDataModel() const { return ThePS; }

std::string TDirection::whoAmI(TIDType idBy, int option) const {
  std::string num = std::to_string(Number);
  if (option > 0 && static_cast<int>(num.size()) < option) num.insert(0, static_cast<std::size_t>(option) - num.size(), ' ');
  switch (idBy) {
    case idName: return Name;
    case idNum: return num;
    case idNameNum: return Name + " (" + num + ")";
    case idNumName: return num + " (" + Name + ")";
    default: return {};
  }
}

// ---- Terminals

int TDirection::TerminalType(int which) const {
  const TKsObject* t = Terminal(which);
  if (!t) return kSlack;
  int type = kOther;
  if (KsDynCast<const TArea>(t)) type = kArea;
  if (KsDynCast<const TZone>(t)) type = kZone;
  if (KsDynCast<const TSuperArea>(t)) type = kSuperArea;
  if (KsDynCast<const TBus>(t)) type = kBus;
  if (KsDynCast<const TInjectionGroup>(t)) type = kInjectionGroup;
  return type;
}

std::int32_t TDirection::TerminalNumber(int which) const {
  const TKsObject* t = Terminal(which);
  if (const auto* g = KsDynCast<const TBusGroup>(t)) return g->fnum;
  if (const auto* b = KsDynCast<const TBus>(t)) return b->fnum;
  return 0;
}

std::string TDirection::TerminalName(int which) const {
  const TKsObject* t = Terminal(which);
  if (const auto* g = KsDynCast<const TBusGroup>(t)) return g->fname;
  if (const auto* s = KsDynCast<const TSuperArea>(t)) return s->fname;
  if (const auto* ig = KsDynCast<const TInjectionGroup>(t)) return ig->fName;
  if (const auto* b = KsDynCast<const TBus>(t)) return b->fname;
  return {};
}

std::string TDirection::TerminalNumberAsString(int which) const {
  switch (TerminalType(which)) {
    case kSuperArea:
    case kInjectionGroup: return TerminalName(which);
    case kOther: return {};
    default: return std::to_string(TerminalNumber(which));
  }
}

// ---- Case-file record

void TDirection::Store(TKsRecordWriter& w) const {
  TPSElement::Store(w);
  w.WriteInteger(Number);
  w.WriteString(Name);
  for (int which : {1, 2}) {
    const int type = TerminalType(which);
    w.WriteByte(static_cast<std::uint8_t>(type));
    if (type == kArea || type == kZone || type == kSlack || type == kBus)
      w.WriteInteger(TerminalNumber(which));
    else if (type == kSuperArea || type == kInjectionGroup)
      w.WriteString(TerminalName(which));
  }
  w.WriteByte(static_cast<std::uint8_t>((Include ? 1 : 0) + 2 * ActiveDir));
}

TDirection::TDirection(TKsRecordReader& r, TPowerSystem* ps) : TPSElement(r), ThePS(ps) {
  Number = r.ReadInteger();
  Name = r.ReadString();
  for (int which : {1, 2}) {
    TKsObject* found = nullptr;
    switch (r.ReadByte()) {
      case kArea: {
        const std::int32_t n = r.ReadInteger();
        found = ps ? ps->FindArea(n) : nullptr;
        break;
      }
      case kZone: {
        const std::int32_t n = r.ReadInteger();
        found = ps ? ps->FindZone(n) : nullptr;
        break;
      }
      case kSlack: r.ReadInteger(); break;
      case kBus: {
        const std::int32_t n = r.ReadInteger();
        found = ps ? ps->PSFindBus(n) : nullptr;
        break;
      }
      case kSuperArea: {
        const std::string name = r.ReadString();
        found = ps ? ps->SuperAreaFind(name) : nullptr;
        break;
      }
      case kInjectionGroup: {
        const std::string name = r.ReadString();
        found = ps ? ps->FindInjectionGroupByName(name) : nullptr;
        break;
      }
      default: break;
    }
    (which == 1 ? Source : Sink) = found;
  }
  const std::uint8_t flags = r.ReadByte();
  Include = (flags & 1) != 0;
  ActiveDir = static_cast<std::uint8_t>(flags / 2);
}

// ---- Transfers

void TGenericTransferDefinition::InitFromDirection(const TDirection& direction) {
  SetSeller(direction.Source);
  SetBuyer(direction.Sink);
}

int TGenericTransferDefinition::TransferType(const TKsObject* o) {
  if (KsDynCast<const TArea>(o)) return 0;
  if (KsDynCast<const TZone>(o)) return 1;
  if (KsDynCast<const TSuperArea>(o)) return 2;
  if (KsDynCast<const TInjectionGroup>(o)) return 4;
  if (KsDynCast<const TBus>(o)) return 5;
  return 3;
}

TKsObject* TGenericTransferDefinition::SetBuyerSeller(const TPowerSystem& ps, std::int32_t number, int type) {
  if (number < 0) return nullptr;
  const auto i = static_cast<std::size_t>(number);
  switch (type) {
    case 0: return ps.FindArea(number);
    case 1: return ps.FindZone(number);
    case 2: return i < ps.SuperAreas.size() ? ps.SuperAreas[i].get() : nullptr;
    case 4: return i < ps.PartGroups.size() ? ps.PartGroups[i].get() : nullptr;
    case 5: return ps.Bus(number);
    default: return nullptr;  // bus hubs join once the case keeps them
  }
}

std::int32_t TGenericTransferDefinition::SellerBuyerNum(const TPowerSystem& ps, int type, const TKsObject* o) {
  switch (type) {
    case 0:
    case 1:
      if (const auto* g = KsDynCast<const TBusGroup>(o)) return g->fnum;
      return 0;
    case 2:
      for (std::size_t i = 0; i < ps.SuperAreas.size(); ++i)
        if (ps.SuperAreas[i].get() == o) return static_cast<std::int32_t>(i);
      return 0;
    case 4:
      for (std::size_t i = 0; i < ps.PartGroups.size(); ++i)
        if (ps.PartGroups[i].get() == o) return static_cast<std::int32_t>(i);
      return 0;
    case 5:
      if (const auto* b = KsDynCast<const TBus>(o)) return b->fybspos;
      return 0;
    default: return 0;
  }
}

void TTransactionDistributionFactor::SetSeller(TKsObject* seller) {
  fSeller = seller;
  TATCOptions::SetATCSeller(seller ? seller->whoAmI(idName, 0) : std::string());
}

void TTransactionDistributionFactor::SetBuyer(TKsObject* buyer) {
  fBuyer = buyer;
  TATCOptions::SetATCBuyer(buyer ? buyer->whoAmI(idName, 0) : std::string());
}

bool TTransactionDistributionFactor::UseFullAC() { return TATCOptions::GetLinearCalcMethod() == 0; }
bool TTransactionDistributionFactor::IncludePS() { return TATCOptions::GetLinearCalcMethod() == 2; }
bool TTransactionDistributionFactor::IncludePSPostCont() {
  return IncludePS() && TATCOptions::R::Live.IncludePSPostContingency;
}

std::uint32_t TTransactionDistributionFactor::PhaseShifterCode(const TPowerSystem& ps) {
  if (!IncludePS() || !TTavSolutionOptions::getEnablePSControl()) return 0;
  std::uint32_t code = 0;
  int counter = 0;
  for (const TTRLine* l = ps.Lines; l; l = l->next) {
    if (l->btype != 4 || !l->pxf) continue;
    counter = counter >= 31 ? 1 : counter + 1;
    if (l->pxf->ActiveForControl(false)) code |= 1u << (counter - 1);
  }
  return code;
}
