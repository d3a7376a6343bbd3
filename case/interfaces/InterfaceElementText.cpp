// The element text of interface elements ("BRANCH 1 2 1", "AREA 1  0", ...): resolving a text
// into an element kind and objects, writing an element as text, the SUBDATA block of an
// interface's elements in auxiliary files, and linking unlinked elements again.
#include <algorithm>
#include <cmath>

#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/Zone.h"
#include "case/hvdc/DCLine.h"
#include "case/interfaces/Interface.h"
#include "foundation/fields/FieldNames.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "foundation/text/StringClassUnit.h"
#include "objects/core/KsFieldListText.h"
#include "objects/core/KsObjectServices.h"

namespace {
TAuxDataKeyTypes gWriteKeyType = adktPrimary;
bool gWriteUnlinked = false;

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}
bool IsInteger(const std::string& s, std::int32_t& value) {
  if (s.empty()) return false;
  std::size_t i = s[0] == '-' || s[0] == '+' ? 1 : 0;
  if (i == s.size()) return false;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
    if (v > 2147483647LL) return false;
  }
  value = static_cast<std::int32_t>(s[0] == '-' ? -v : v);
  return true;
}
// Text enclosed in "'" with the encloser (and double quotes) doubled inside.
std::string Enclose(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'' || c == '"') out += c;
    out += c;
  }
  return out + "'";
}
std::string Delim(char32_t d) { return std::string(1, static_cast<char>(d)); }

// The keyword group of a line: far end and weight in fields 2 and 3, or the weight in field 2.
bool HasFarEndField(const std::string& keyword) {
  return keyword == "BRANCH" || keyword == "BRANCHOPEN" || keyword == "BRANCHCLOSE" || keyword == "DCLINE" ||
         keyword == "MSLINE";
}
bool HasWeightOnly(const std::string& keyword) {
  return keyword == "AREA" || keyword == "ZONE" || keyword == "INJECTIONGROUP" || keyword == "GEN" ||
         keyword == "GENOPEN" || keyword == "LOAD" || keyword == "LOADOPEN" || keyword == "INTERFACE";
}

// The first field split into its words (upper-cased; "'" encloses, "//" ends the text): the
// keyword and four identifiers.
std::array<std::string, 5> ElementWords(const std::string& text) {
  std::array<std::string, 5> words{};
  StringClass::TStringsPtr list = StringClass::tokenize(Upper(text), " ", '\'', "//");
  if (!list) return words;
  StringClass::ListStringRemoveDoubleEncloser(list.get(), '\'');
  for (std::size_t k = 0; k < words.size() && k < list->size(); ++k) words[k] = Trim((*list)[k]);
  return words;
}

// The far-end and weight texts of a split line.
void TrailingTexts(const std::string& keyword, const std::vector<std::string>& fields, std::string& farEnd,
                   std::string& weight) {
  farEnd.clear();
  weight.clear();
  if (HasFarEndField(keyword)) {
    if (fields.size() >= 2) farEnd = fields[1];
    if (fields.size() >= 3) weight = fields[2];
  } else if (fields.size() >= 2) {
    weight = fields[1];
  }
}

TBus* FindBusByText(TPowerSystem& ps, const std::string& text) {
  std::int32_t n = 0;
  if (IsInteger(text, n)) return ps.PSFindBus(n);
  return text.empty() ? nullptr : ps.FindBusByName_KV(text);
}
template <class G>
G* FindGroup(TPowerSystem& ps, const std::string& text, bool area) {
  std::int32_t n = 0;
  if (IsInteger(text, n)) return static_cast<G*>(area ? static_cast<TBusGroup*>(ps.FindArea(n)) : ps.FindZone(n));
  return static_cast<G*>(area ? static_cast<TBusGroup*>(ps.FindAreaByName(text)) : ps.FindZoneByName(text));
}

std::string BusText(const TBus* b, TAuxDataKeyTypes how) {
  if (!b) return "0";
  if (how == adktSecondary) return Enclose(b->SGGetFieldObj(ksfield::BusName_NomVolt, 0, 0, 0));
  return std::to_string(b->fnum);
}
std::string GroupText(const TBusGroup* g, TAuxDataKeyTypes how) {
  if (!g) return "0";
  if (how == adktSecondary) return Enclose(g->fname);
  return std::to_string(g->fnum);
}
}  // namespace

TAuxDataKeyTypes InterfaceElementWriteKeyType() { return gWriteKeyType; }
void SetInterfaceElementWriteKeyType(TAuxDataKeyTypes how) { gWriteKeyType = how; }
bool WriteUnlinkedInterfaceElements() { return gWriteUnlinked; }
void SetWriteUnlinkedInterfaceElements(bool value) { gWriteUnlinked = value; }

// ---- Resolving a text

bool TInterface::ReadInterfaceElement(const std::string& tstype, const std::string& tspar1, const std::string& tspar2,
                                      const std::string& tspar3, const std::string& tspar4,
                                      const std::string& tsMeasureFarEnd, const std::string& tsMultiplier,
                                      TKsObject* hint, std::uint8_t& kind, TKsObject*& device, TKsObject*& device2,
                                      float& multiplier, bool& measureFarEnd, bool& fromIsFrom, bool& isUnlinked,
                                      std::string& errMsg) const {
  kind = iekUnlinked;
  device = device2 = nullptr;
  multiplier = 1;
  measureFarEnd = fromIsFrom = false;
  isUnlinked = true;
  const std::string type = Upper(Trim(tstype)), id1 = Upper(Trim(tspar1)), id2 = Upper(Trim(tspar2)),
                    id3 = Upper(Trim(tspar3)), id4 = Upper(Trim(tspar4)), far = Upper(Trim(tsMeasureFarEnd)),
                    weight = Upper(Trim(tsMultiplier));
  if (!ThePS) return false;
  TPowerSystem& ps = *ThePS;
  const auto accept = [&](std::uint8_t k, TKsObject* obj, TKsObject* obj2, bool nearIsFrom, bool farEndKind) {
    // With a hint only that object links.
    if (hint && obj != hint) return false;
    kind = k;
    device = obj;
    device2 = obj2;
    fromIsFrom = nearIsFrom;
    multiplier = static_cast<float>(weight.empty() ? 1.0 : StrToFloatDefault(weight, 1.0));
    if (!std::isfinite(multiplier)) multiplier = 1;
    if (farEndKind) measureFarEnd = !far.empty() && TextToBoolean(far);
    isUnlinked = false;
    return true;
  };

  if (type == "BRANCH" || type == "BRANCHOPEN" || type == "BRANCHCLOSE") {
    TBus* nearBus = nullptr;
    TTRLine* line = ps.FindBranchInManyWays(id1, id2, id3, id4, hint, nearBus);
    const std::uint8_t k = type == "BRANCH" ? iekBranch : type == "BRANCHOPEN" ? iekBranchOpen : iekBranchClose;
    if (line && accept(k, line, nullptr, nearBus == line->pfbs, true)) return true;
    errMsg = "Branch " + id1 + " " + id2 + " " + id3 + " " + id4 + " not found.";
    return false;
  }
  if (type == "AREA" || type == "ZONE") {
    const bool area = type == "AREA";
    TBusGroup* first = area ? static_cast<TBusGroup*>(FindGroup<TArea>(ps, id1, true))
                            : static_cast<TBusGroup*>(FindGroup<TZone>(ps, id1, false));
    const bool noSecond = id2 == "0";
    TBusGroup* second = noSecond ? nullptr
                                 : area ? static_cast<TBusGroup*>(FindGroup<TArea>(ps, id2, true))
                                        : static_cast<TBusGroup*>(FindGroup<TZone>(ps, id2, false));
    if (first && (noSecond || (second && second != first)) &&
        accept(area ? iekArea : iekZone, first, second, true, false))
      return true;
    const std::string word = area ? "Area" : "Zone";
    if (first && second == first) {
      errMsg = "From and To " + word + "s can not be the same.";
    } else {
      errMsg = "Tie lines from " + word + " " + id1 + " to " + word + " " + id2 + " not found because ";
      if (!first && !second && !noSecond)
        errMsg += "From and To " + word + "s do not exist in case.";
      else if (!first)
        errMsg += "From " + word + " does not exist in case.";
      else
        errMsg += "To " + word + "s does not exist in case.";
    }
    return false;
  }
  if (type == "DCLINE" || type == "MSLINE") {
    TBus* from = FindBusByText(ps, id1);
    TBus* to = FindBusByText(ps, id2);
    if (type == "DCLINE") {
      TDCLine* dc = from && to ? from->findDCLine(to, id3.empty() ? " " : id3.substr(0, 1)) : nullptr;
      if (dc && accept(iekDCLine, dc, nullptr, from == dc->pRBus, true)) return true;
      errMsg = "DC Line " + id1 + " " + id2 + " " + id3 + " not found.";
    } else {
      TMSLine* ms = from && to ? from->FindMSLine(to, KsString2(id3)) : nullptr;
      if (ms && accept(iekMSLine, ms, nullptr, from == ms->pfbs, true)) return true;
      errMsg = "Multi-Section Line " + id1 + " " + id2 + " " + id3 + " not found.";
    }
    return false;
  }
  if (type == "GEN" || type == "GENOPEN" || type == "LOAD" || type == "LOADOPEN") {
    TBus* bus = FindBusByText(ps, id1);
    const bool gen = type == "GEN" || type == "GENOPEN";
    TKsObject* device = nullptr;
    if (bus) device = gen ? static_cast<TKsObject*>(ps.FindGen(bus->fnum, KsString2(id2)))
                          : static_cast<TKsObject*>(bus->BLFind(KsString2(id2)));
    const std::uint8_t k = type == "GEN" ? iekGen : type == "GENOPEN" ? iekGenOpen : type == "LOAD" ? iekLoad : iekLoadOpen;
    if (device && accept(k, device, nullptr, true, false)) return true;
    errMsg = (gen ? "Generator " : "Load ") + id1 + " " + id2 + " not found.";
    return false;
  }
  if (type == "INJECTIONGROUP") {
    TInjectionGroup* g = ps.FindInjectionGroupByName(id1);
    if (g && accept(iekInjGroup, g, nullptr, true, false)) return true;
    errMsg = "Injection Group " + id1 + " not found.";
    return false;
  }
  if (type == "INTERFACE") {
    TInterface* in = ps.FindInterface(id1);
    if (in && accept(iekInterface, in, nullptr, true, false)) return true;
    errMsg = "Interface " + id1 + " not found.";
    return false;
  }
  return false;
}

// ---- Writing an element as text

std::string TInterface::GetElementAUXIDString(const TInterfaceElement& e, TAuxDataKeyTypes how, char32_t) {
  const std::uint8_t kind = e.data_ElementType;
  if (kind == iekUnlinked) return gWriteUnlinked ? e.UnlinkedElement[0] : std::string();
  const std::string keyword = TInterfaceElement::KindKeyword(kind);
  if (keyword.empty()) return {};
  std::string ids;
  switch (kind) {
    case iekBranch:
    case iekBranchOpen:
    case iekBranchClose:
      if (const auto* l = dynamic_cast<const TTRLine*>(e.data_Element)) {
        const TBus* nearBus = e.data_FromIsFrom ? l->pfbs : l->ptbs;
        const TBus* farBus = e.data_FromIsFrom ? l->ptbs : l->pfbs;
        ids = BusText(nearBus, how) + " " + BusText(farBus, how) + " " + l->TrimmedCircuit();
      }
      break;
    case iekArea:
    case iekZone:
      ids = GroupText(dynamic_cast<const TBusGroup*>(e.data_Element), how) + " " +
            (e.data_Element2 ? GroupText(dynamic_cast<const TBusGroup*>(e.data_Element2), how) : " 0");
      break;
    case iekDCLine:
      if (const auto* dc = dynamic_cast<const TDCLine*>(e.data_Element))
        ids = BusText(e.data_FromIsFrom ? dc->pRBus : dc->pIBus, how) + " " +
              BusText(e.data_FromIsFrom ? dc->pIBus : dc->pRBus, how) + " " + Trim(std::string(1, dc->TheID));
      break;
    case iekInjGroup:
      if (const auto* g = dynamic_cast<const TInjectionGroup*>(e.data_Element)) ids = g->GetAUXIDString("'");
      break;
    case iekGen:
    case iekGenOpen:
    case iekLoad:
    case iekLoadOpen:
      if (const auto* d = dynamic_cast<const TPSShuntObject*>(e.data_Element))
        ids = BusText(d->TheBus, how) + " " + Trim(d->fID);
      break;
    case iekMSLine:
      if (const auto* ms = dynamic_cast<const TMSLine*>(e.data_Element))
        ids = BusText(e.data_FromIsFrom ? ms->pfbs : ms->ptbs, how) + " " +
              BusText(e.data_FromIsFrom ? ms->ptbs : ms->pfbs, how) + " " + Trim(ms->id);
      break;
    case iekInterface:
      if (const auto* in = dynamic_cast<const TInterface*>(e.data_Element)) ids = Enclose(in->name) + " ";
      break;
    default: return {};
  }
  return keyword + " " + ids;
}

void TInterface::AppendElementAUXValues(const TInterfaceElement& e, TAuxDataKeyTypes, char32_t delimiter,
                                        std::string& text) {
  const float w = e.data_Multiplier;
  if (e.HasMeasuredEnd()) text += Delim(delimiter) + (e.data_MeasureFarEnd ? "YES" : "NO ");
  if (w != 1.0f && e.data_ElementType != iekUnlinked) text += Delim(delimiter) + FloatToStrWidth(w, 8, 6);
}

// ---- The SUBDATA block

namespace {
bool IsElementClass(TKsObjectClass cls) {
  return cls == &TInterfaceElement::ClassObject || cls == &TInterfaceAElement::ClassObject ||
         cls == &TInterfaceBElement::ClassObject;
}
}  // namespace

std::vector<TKsObjectClass> TInterface::TClass::SubObjectClasses() const { return {&TInterfaceElement::ClassObject}; }
TSubObjectClassKind TInterface::TClass::SubObjectClassKind(TKsObjectClass cls) const {
  return cls == &TInterfaceElement::ClassObject ? socRequired : socOptional;
}

void TInterface::WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass cls, int indent) const {
  if (!IsElementClass(cls)) return;
  const std::string p(static_cast<std::size_t>(std::max(indent, 0)), ' ');
  const char* name = cls == &TInterfaceAElement::ClassObject   ? "InterfaceAElement"
                     : cls == &TInterfaceBElement::ClassObject ? "InterfaceBElement"
                                                               : "InterfaceElement";
  writer.WriteLine(p + "<SUBDATA " + name + ">");
  for (const auto& e : ElementList) {
    std::string text = GetElementAUXIDString(*e, gWriteKeyType, delimiter);
    const bool unlinked = e->data_ElementType == iekUnlinked;
    if (!unlinked) text = "\"" + text + "\"";
    AppendElementAUXValues(*e, gWriteKeyType, delimiter, text);
    if (!unlinked || !text.empty()) writer.WriteLine(p + "  " + text);
  }
  writer.WriteLine(p + "</SUBDATA>");
}

bool TInterface::ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass cls) {
  if (!IsElementClass(cls)) return false;
  ElementList.clear();
  ForceRebuildOfCTGMatricesBuilt();
  std::string line;
  while (reader.ReadNextNonCommentLine(line)) {
    const std::string trimmed = Trim(line);
    if (Upper(trimmed.substr(0, 10)) == "</SUBDATA>") return true;
    const auto fields = ReadFieldListString(trimmed, delimiter);
    if (!fields || fields->empty() || Trim((*fields)[0]).empty()) continue;
    const std::array<std::string, 5> words = ElementWords((*fields)[0]);
    if (!HasFarEndField(words[0]) && !HasWeightOnly(words[0])) continue;
    std::string farEnd, weight;
    TrailingTexts(words[0], *fields, farEnd, weight);
    std::uint8_t kind = iekUnlinked;
    TKsObject *obj = nullptr, *obj2 = nullptr;
    float w = 1;
    bool farFlag = false, fromIsFrom = false, unlinked = true;
    std::string err;
    if (ReadInterfaceElement(words[0], words[1], words[2], words[3], words[4], farEnd, weight, nullptr, kind, obj,
                             obj2, w, farFlag, fromIsFrom, unlinked, err)) {
      if (TInterfaceElement* same = FindElement(kind, obj, obj2)) {
        same->data_MeasureFarEnd = farFlag;
        same->data_FromIsFrom = fromIsFrom;
        same->data_Multiplier = w;
      } else {
        AddElement(kind, obj, obj2, farFlag, fromIsFrom, w);
      }
      continue;
    }
    // Kept as read, so that a later relink or a write can use the line.
    TInterfaceElement* e = AddElement(iekUnlinked, nullptr, nullptr, false, false, 1.0f);
    e->UnlinkedElement[0] = trimmed;
    for (std::size_t k = 0; k < words.size(); ++k) e->UnlinkedElement[k + 1] = words[k];
  }
  return false;
}

// ---- Relinking

namespace {
// The delimiter of a kept line: a comma outside quotes, else blanks.
char32_t KeptLineDelimiter(const std::string& line) {
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) return ',';
  }
  return ' ';
}
}  // namespace

void TInterface::RestoreLinksOfUnlinkedElement(TKsObject* hint) {
  bool nested = false;
  const std::size_t count = ElementList.size();
  for (std::size_t i = 0; i < count; ++i) {
    TInterfaceElement& e = *ElementList[i];
    if (e.data_ElementType != iekUnlinked) continue;
    const std::string keyword = e.UnlinkedElement[1];
    if (!HasFarEndField(keyword) && !HasWeightOnly(keyword)) continue;
    const std::string& kept = e.UnlinkedElement[0];
    const auto fields = ReadFieldListString(kept, KeptLineDelimiter(kept));
    std::string farEnd, weight;
    if (fields) TrailingTexts(keyword, *fields, farEnd, weight);
    std::uint8_t kind = iekUnlinked;
    TKsObject *obj = nullptr, *obj2 = nullptr;
    float w = 1;
    bool farFlag = false, fromIsFrom = false, unlinked = true;
    std::string err;
    if (!ReadInterfaceElement(keyword, e.UnlinkedElement[2], e.UnlinkedElement[3], e.UnlinkedElement[4],
                              e.UnlinkedElement[5], farEnd, weight, hint, kind, obj, obj2, w, farFlag, fromIsFrom,
                              unlinked, err))
      continue;
    // The element of the resolved kind takes the unlinked one's place and keeps its texts.
    const auto texts = e.UnlinkedElement;
    TInterfaceElement* fresh = AddElement(kind, obj, obj2, farFlag, fromIsFrom, w);
    fresh->UnlinkedElement = texts;
    std::swap(ElementList[i], ElementList.back());
    ElementList.pop_back();
    nested = nested || kind == iekInterface;
  }
  if (nested) PerformCircularReferenceCheck();
  CTGMatricesBuilt = false;
}

// ---- One element from its line form

namespace {
bool ResolveLine(const TInterface& in, const std::string& description, char delimiter, std::uint8_t& kind,
                 TKsObject*& obj, TKsObject*& obj2, float& w, bool& farFlag, bool& fromIsFrom) {
  const auto fields = ReadFieldListString(Trim(description), static_cast<unsigned char>(delimiter));
  if (!fields || fields->empty()) return false;
  const std::array<std::string, 5> words = ElementWords((*fields)[0]);
  std::string farEnd, weight, err;
  TrailingTexts(words[0], *fields, farEnd, weight);
  bool unlinked = true;
  return in.ReadInterfaceElement(words[0], words[1], words[2], words[3], words[4], farEnd, weight, nullptr, kind, obj,
                                 obj2, w, farFlag, fromIsFrom, unlinked, err);
}
}  // namespace

TInterfaceElement* TInterface::AddElement(const std::string& description, char delimiter) {
  std::uint8_t kind = iekUnlinked;
  TKsObject *obj = nullptr, *obj2 = nullptr;
  float w = 1;
  bool farFlag = false, fromIsFrom = false;
  if (!ResolveLine(*this, description, delimiter, kind, obj, obj2, w, farFlag, fromIsFrom)) return nullptr;
  if (TInterfaceElement* same = FindElement(kind, obj, obj2)) return same;
  return AddElement(kind, obj, obj2, farFlag, fromIsFrom, w);
}
TInterfaceElement* TInterface::FindElement(const std::string& description, char delimiter) const {
  std::uint8_t kind = iekUnlinked;
  TKsObject *obj = nullptr, *obj2 = nullptr;
  float w = 1;
  bool farFlag = false, fromIsFrom = false;
  if (!ResolveLine(*this, description, delimiter, kind, obj, obj2, w, farFlag, fromIsFrom)) return nullptr;
  return FindElement(kind, obj, obj2);
}
