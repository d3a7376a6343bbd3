#include "case/groups/OPFReference.h"

#include <array>
#include <cctype>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/Area.h"
#include "case/groups/SuperArea.h"
#include "foundation/captions/CaptionLookup.h"
#include "objects/options/ApplicationOptions.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"

namespace {
constexpr std::array<const char*, 4> kRefTypeTexts{"Existing", "Load", "Injection Group", "Bus"};
constexpr std::uint8_t kRefExisting = 0, kRefLoad = 1, kRefInjectionGroup = 2, kRefBus = 3;

// The question to switch the type; under automation the default answer Yes is taken.
bool AskSwitch(const char* key, const std::string& what) {
  return ShowMessageDialog(GetMSGCaption("GlobalsGroup", key) + what + "?", mtConfirmation, mbYes | mbNo, 0, mrYes,
                           false) == mrYes;
}
void NotFound(const std::string& text) {
  ShowMessageDialog(GetMSGCaption("GlobalsGroup", "KsT_Msg_BusorInjectionGroupwasnotfound:1") + text +
                        GetMSGCaption("GlobalsGroup", "KsT_Msg_BusorInjectionGroupwasnotfound:2"),
                    mtInformation, mbOK, 0, mrOk, false);
}
}  // namespace

std::string OPFReferenceTypeToString(std::uint8_t refType) {
  return refType < kRefTypeTexts.size() ? kRefTypeTexts[refType] : kRefTypeTexts[kRefExisting];
}

void OPFReferenceTypeFromString(const std::string& text, std::uint8_t& refType) {
  const std::string t = UpperCase(Trim(text));
  if (t.empty()) return;
  switch (t[0]) {
    case 'B': refType = kRefBus; break;
    case 'E': refType = kRefExisting; break;
    case 'I': refType = kRefInjectionGroup; break;
    case 'L': refType = kRefLoad; break;
    default: break;
  }
}

bool ValidateOPFReferenceObject(TPowerSystem& ps, const std::string& text, std::uint8_t& refType,
                                std::string& refObject) {
  const std::string trimmed = Trim(text);
  if (!InteractiveDataEntry()) {
    refObject = trimmed;
    return true;
  }
  const bool groupExists = ps.FindInjectionGroupByName(trimmed) != nullptr;
  TBus* bus = ps.FindBusByNumOrName(trimmed);
  auto acceptBus = [&]() {
    const std::string id = bus->whoAmI(idNameNum, 0);
    if (refType != kRefBus && !AskSwitch("KsT_Msg_WouldyouliketochangetoreferencetypeBusatbus", id)) return false;
    refType = kRefBus;
    refObject = Trim(id);
    return true;
  };
  if (refType == kRefInjectionGroup) {
    if (groupExists) {
      refObject = trimmed;
      return true;
    }
    if (bus != nullptr) return acceptBus();
  } else {
    if (bus != nullptr) return acceptBus();
    if (groupExists) {
      if (refType != kRefInjectionGroup &&
          !AskSwitch("KsT_Msg_WouldyouliketochangetoreferencetypeInjectionGroupa", trimmed))
        return false;
      refType = kRefInjectionGroup;
      refObject = trimmed;
      return true;
    }
  }
  NotFound(text);
  return false;
}

int CompareSuperAreaAreasByNumber(const TSuperAreaArea* item1, const TSuperAreaArea* item2) {
  if (item1 == nullptr || item2 == nullptr || item1->Area == nullptr || item2->Area == nullptr) return 0;
  const std::int32_t a = item1->Area->fnum, b = item2->Area->fnum;
  return a == b ? 0 : (a > b ? 1 : -1);
}
