// The case's own answers for objects named by short texts: class keywords of older files, the
// alternate key forms of line shunts, three-winding transformers and branch sections, and a
// branch named by up to four loose identifiers as interface definitions name them.
#include <string_view>

#include "case/branches/LineShunts.h"
#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/container/KeyLookup.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "objects/core/KsClassLookup.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/core/KsFieldListText.h"
#include "objects/core/KsObject.h"
#include "objects/core/KsObjectContext.h"
#include "platform/StrUtils.h"

namespace {

struct TLegacyClassKeyword {
  std::string_view Keyword;
  std::string_view ClassName;
};

// Keywords of the generator-other-model group are matched within their group only.
constexpr TLegacyClassKeyword kGenOtherKeywords[] = {
    {"GENOTHERMODEL_COMP", "TTSGenOther_Comp"},
    {"GENOTHERMODEL_COMPCC", "TTSGenOther_CompCC"},
    {"GENOTHERMODEL_IEEEVC", "TTSGenOther_IEEEVC"},
    {"GENOTHERMODEL_REMCMP", "TTSGenOther_REMCMP"},
    {"GENOTHERMODEL_GP1", "TTSGenOther_GP1"},
    {"GENOTHERMODEL_LHFRT", "TTSGenOther_LHFRT"},
    {"GENOTHERMODEL_LHVRT", "TTSGenOther_LHVRT"},
    {"GENOTHERMODEL_LCFB1", "TTSGenOther_LCFB1"},
    {"GENOTHERMODEL_LCFB1_PTI", "TTSGenother_LCFB1_PTI"},
    {"GENOTHERMODEL_MAXEX1", "TTSGenOther_MAXEX1"},
    {"GENOTHERMODEL_MAXEX2", "TTSGenOther_MAXEX2"},
    {"GENOTHERMODEL_OEL1", "TTSGenOther_OEL1"},
    {"GENOTHERMODEL_MNLEX1", "TTSGenOther_MNLEX1"},
    {"GENOTHERMODEL_MNLEX2", "TTSGenOther_MNLEX2"},
    {"GENOTHERMODEL_MNLEX3", "TTSGenOther_MNLEX3"},
    {"GENOTHERMODEL_PLAYINREF", "TRefPlayIn"},
};
constexpr TLegacyClassKeyword kOtherKeywords[] = {
    {"LOADCHARACTERISTIC_MOTORWCL", "TMOTORWLoadCharacteristicModel"},
    {"DFACTSOBJECT", "TDFactsObject"},
    {"DISTRIBUTIONEQUIVALENTTYPE_DISTRIBUTION", "TTSFeederType"},
};

// The registered class of that class name; none while its subsystem is not built.
TKsObjectClass ClassNamed(std::string_view name) {
  for (const TKsObjectClassInfo* cls : KsObjectContext().Classes.Classes())
    if (const TKsClassInfo* info = cls; std::string_view(info->ClassName()) == name) return info;
  return nullptr;
}

template <std::size_t N>
TKsObjectClass MatchKeyword(const std::string& key, const TLegacyClassKeyword (&table)[N]) {
  for (const TLegacyClassKeyword& row : table)
    if (key == row.Keyword) return ClassNamed(row.ClassName);
  return nullptr;
}

// A bus of the alternate forms: number, then name_kV, then label.
TBus* AlternateBus(TPowerSystem& ps, const std::string& token) {
  std::int32_t number = 0;
  TBus* bus = nullptr;
  if (KeyTextToInteger(token, number)) bus = ps.PSFindBus(number);
  if (!bus) bus = ps.FindBusByName_KV(token);
  if (!bus) bus = dynamic_cast<TBus*>(ps.getAssociatedKsObjectUsingLabel(token, &TBus::ClassObject));
  return bus;
}

std::string FirstTwo(const std::string& text) { return text.substr(0, std::min<std::size_t>(text.size(), 2)); }

// The winding of a three-winding transformer that starts at the bus.
TTRLine* WindingFrom(const T3WXFormer* xf, const TBus* from) {
  if (!xf) return nullptr;
  for (TTRLine* winding : {xf->PriXF, xf->SecXF, xf->TerXF})
    if (winding && winding->pfbs == from) return winding;
  return nullptr;
}

}  // namespace

TKsObjectClass TPowerSystem::TClass::findKsObjectClassLegacy(const std::string& name) const {
  const std::string key = UpperCase(Trim(name));
  if (key.compare(0, 13, "GENOTHERMODEL") == 0) return MatchKeyword(key, kGenOtherKeywords);
  return MatchKeyword(key, kOtherKeywords);
}

TKsObject* TPowerSystem::AlternateFindObjectFromSimpleString(TKsObjectClass cls,
                                                             const std::vector<std::string>& tokens,
                                                             TSGFieldType& field, std::int32_t& location,
                                                             int& digits, int& decimals) {
  TKsObject* found = nullptr;
  std::size_t fieldToken = 0;
  if (cls == &TLineShunts::ClassObject && tokens.size() >= 6) {
    TBus* from = AlternateBus(*this, tokens[0]);
    TBus* to = AlternateBus(*this, tokens[1]);
    TBus* at = AlternateBus(*this, tokens[2]);
    std::int32_t section = 0;
    if (!from || !to || (at != from && at != to) || !KeyTextToInteger(tokens[5], section)) return nullptr;
    TTRLine* segment = from->FindMSSegment(to, Trim(tokens[3]), section);
    if (!segment || !segment->TheMSLine) return nullptr;
    const TBus* end = segment->TheMSLine->ReturnFromToClosestToThisBus(segment, segment->pfbs);
    found = segment->GetLineShunt(FirstTwo(Trim(tokens[4])), end == at);
    fieldToken = 6;
  } else if (cls == &T3WXFormer::ClassObject && tokens.size() >= 3) {
    std::vector<std::string> words;
    for (std::size_t i = 0; i < tokens[0].size();) {
      while (i < tokens[0].size() && tokens[0][i] == ' ') ++i;
      if (i >= tokens[0].size()) break;
      const std::size_t end = std::min(tokens[0].find(' ', i), tokens[0].size());
      words.push_back(tokens[0].substr(i, end - i));
      i = end;
    }
    TBus* primary = words.size() > 0 ? AlternateBus(*this, words[0]) : nullptr;
    TBus* secondary = words.size() > 1 ? AlternateBus(*this, words[1]) : nullptr;
    if (!primary || !secondary) return nullptr;
    TBus* tertiary = words.size() > 2 ? AlternateBus(*this, words[2]) : nullptr;
    found = Find3WXF(primary->fnum, secondary->fnum, tertiary ? tertiary->fnum : 0, Trim(tokens[2]));
    fieldToken = 3;
  } else if (cls == &TTRLine::ClassObject && tokens.size() >= 4) {
    TBus* from = AlternateBus(*this, tokens[0]);
    TBus* to = AlternateBus(*this, tokens[1]);
    if (!from || !to) return nullptr;
    std::int32_t section = 0;
    if (KeyTextToInteger(tokens[3], section)) found = from->FindMSSegment(to, FirstTwo(tokens[2]), section);
    if (!found) {
      const std::string third = Trim(tokens[2]);
      TBus* thirdBus = third == "0" ? nullptr : AlternateBus(*this, third);
      if (third == "0" || thirdBus)
        found = WindingFrom(from->Find3WXF(to, thirdBus, FirstTwo(tokens[3])), from);
    }
    fieldToken = 4;
  } else {
    return nullptr;
  }
  if (found && fieldToken < tokens.size()) {
    TSGFieldType f = 0;
    std::int32_t loc = 0;
    int d = -1, r = -1;
    if (ParseFieldVariableNameForClassFull(found->ClassType(), tokens[fieldToken], f, loc, d, r, false, found)) {
      field = f;
      location = loc;
      digits = d;
      decimals = r;
    }
  }
  return found;
}

namespace {

// The buses a loose identifier may name, for FindBranchInManyWays: one resolved bus, or
// several candidates sharing a name_kV.
struct TLooseBus {
  TBus* bus = nullptr;
  std::vector<TBus*> candidates;
};

TLooseBus ResolveLooseBus(TPowerSystem& ps, const std::string& text, const TTRLine* hint) {
  TLooseBus r;
  if (auto* labelled = dynamic_cast<TBus*>(ps.getAssociatedKsObjectUsingLabel(text, &TBus::ClassObject))) {
    if (!hint || labelled == hint->pfbs || labelled == hint->ptbs) {
      r.bus = labelled;
      return r;
    }
  }
  std::int32_t number = 0;
  if (KeyTextToInteger(text, number)) {
    if (!hint)
      r.bus = ps.PSFindBus(number);
    else if (hint->pfbs && hint->pfbs->fnum == number)
      r.bus = hint->pfbs;
    else if (hint->ptbs && hint->ptbs->fnum == number)
      r.bus = hint->ptbs;
    return r;
  }
  if (hint) {
    const std::size_t us = text.rfind('_');
    if (us == std::string::npos) return r;
    bool ok = false;
    const double kv = StrToFloatDefOk(Trim(text.substr(us + 1)), 0, ok);
    if (!ok) return r;
    const std::string name = UpperCase(Trim(text.substr(0, us)));
    for (TBus* end : {hint->pfbs, hint->ptbs})
      if (end && UpperCase(Trim(end->fname)) == name && NomkVTreatSame(end->fnomvoltage, static_cast<float>(kv)))
        r.bus = end;  // the to bus wins when both match
    return r;
  }
  ps.FindAllBusesByName_KV(text, r.candidates);
  if (r.candidates.size() == 1) {
    r.bus = r.candidates.front();
    r.candidates.clear();
  }
  return r;
}

// The candidate lists of a stage: a list with no candidates takes its resolved bus.
std::vector<TBus*> CandidatesOf(const TLooseBus& b) {
  if (!b.candidates.empty()) return b.candidates;
  if (b.bus) return {b.bus};
  return {};
}

}  // namespace

TTRLine* TPowerSystem::FindBranchInManyWays(const std::string& id1, const std::string& id2,
                                            const std::string& id3, const std::string& id4,
                                            TKsObject* hintObject, TBus*& nearBus) {
  const auto* hint = dynamic_cast<const TTRLine*>(hintObject);
  const TLooseBus first = ResolveLooseBus(*this, id1, hint);
  const TLooseBus second = ResolveLooseBus(*this, id2, hint);
  nearBus = first.bus;
  TBus* to = second.bus;
  const bool anyCandidates = !first.candidates.empty() || !second.candidates.empty();

  // A plain branch between the two.
  if (anyCandidates) {
    for (TBus* a : CandidatesOf(first))
      for (TBus* b : CandidatesOf(second))
        if (TTRLine* line = a->FindLine(b, id3)) {
          nearBus = a;
          return line;
        }
  } else if (nearBus && to) {
    if (!hint) {
      if (TTRLine* line = nearBus->FindLine(to, id3)) return line;
    } else if (nearBus != to && UpperCase(Trim(hint->circuit)) == Trim(id3)) {
      return const_cast<TTRLine*>(hint);
    }
  }

  // A branch carrying the first identifier as its label.
  if (auto* labelled = dynamic_cast<TTRLine*>(getAssociatedKsObjectUsingLabel(id1, &TTRLine::ClassObject));
      labelled && (!hint || labelled == hint)) {
    nearBus = labelled->pfbs;
    return labelled;
  }

  // A section of a multi-section line.
  std::int32_t section = 0;
  if (!hint && nearBus && to && KeyTextToInteger(id4, section))
    if (TMSLine* ms = nearBus->FindMSLine(to, id3))
      if (TTRLine* segment = nearBus->FindMSSegment(to, id3, section)) {
        nearBus = ms->ReturnTerminalClosestToThisNearEnd(segment, nearBus);
        return segment;
      }

  // A winding of a three-winding transformer.
  if (Trim(id4).empty()) return nullptr;
  const bool noThird = Trim(id3) == "0";
  const TLooseBus third = noThird ? TLooseBus{} : ResolveLooseBus(*this, id3, nullptr);
  if (anyCandidates || !third.candidates.empty()) {
    std::vector<TBus*> thirds = CandidatesOf(third);
    if (noThird) thirds = {nullptr};
    for (TBus* a : CandidatesOf(first))
      for (TBus* b : CandidatesOf(second))
        for (TBus* c : thirds)
          if (TTRLine* winding = WindingFrom(a->Find3WXF(b, c, id4), a)) {
            nearBus = a;
            return winding;
          }
    return nullptr;
  }
  if (!nearBus || !to || (!noThird && !third.bus)) return nullptr;
  if (!hint) return WindingFrom(nearBus->Find3WXF(to, third.bus, id4), nearBus);
  if (nearBus != to && hint->xf3w && UpperCase(Trim(hint->xf3w->ID)) == Trim(id4))
    return WindingFrom(hint->xf3w, nearBus);
  return nullptr;
}
