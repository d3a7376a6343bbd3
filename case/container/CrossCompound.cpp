#include "case/container/CrossCompound.h"

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "foundation/captions/CaptionLookup.h"
#include "objects/options/EnvironmentOptions.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"

TCrossCompoundID::TCrossCompoundID(const std::string& id1, const std::string& id2) {
  std::string a = Trim(id1), b = Trim(id2);
  if (b < a) std::swap(a, b);
  ID1 = a.empty() ? 0 : a[0];
  ID2 = b.empty() ? 0 : b[0];
}

std::string TCrossCompoundID::AsAString() const { return std::string(1, ID1) + " & " + std::string(1, ID2); }

std::string TCrossCompoundIDList::Describe(const std::string& id1, const std::string& id2) {
  if (Trim(id1).empty() || Trim(id2).empty()) return {};
  return TCrossCompoundID(id1, id2).AsAString();
}

// A pair with an empty identifier has no first character to keep: it is refused.
int TCrossCompoundIDList::AddIDPair(const std::string& id1, const std::string& id2, std::string& description) {
  description = Describe(id1, id2);
  if (description.empty() || FindByDescription(description)) return -1;
  items_.emplace_back(id1, id2);
  return Count() - 1;
}

bool TCrossCompoundIDList::DeleteIDPair(const std::string& description) {
  for (auto it = items_.begin(); it != items_.end(); ++it)
    if (it->AsAString() == description) {
      items_.erase(it);
      return true;
    }
  return false;
}

const TCrossCompoundID* TCrossCompoundIDList::Item(int index) const {
  return index >= 0 && index < Count() ? &items_[static_cast<std::size_t>(index)] : nullptr;
}

const TCrossCompoundID* TCrossCompoundIDList::FindByDescription(const std::string& description) const {
  for (const TCrossCompoundID& pair : items_)
    if (pair.AsAString() == description) return &pair;
  return nullptr;
}

bool TCrossCompoundIDList::IsACandidate(const std::string& testID,
                                        std::unique_ptr<TCrossCompoundIDList>& possibilities) const {
  possibilities.reset();
  const std::string id = Trim(testID);
  for (const TCrossCompoundID& pair : items_)
    if (id.size() == 1 && pair.ID1 == id[0]) {
      if (!possibilities) possibilities = std::make_unique<TCrossCompoundIDList>();
      possibilities->items_.push_back(pair);
    }
  return possibilities != nullptr;
}

bool SetLineLengthsAccordingToMeasurementSystem(TPowerSystem& ps) {
  if (TTavEnvironmentOptions::getMeasurementSystem() != 1) return false;
  bool someLength = false;
  for (const TTRLine* line = ps.Lines; line && !someLength; line = line->next) someLength = line->length != 0;
  if (!someLength) return false;
  auto line = [](int n) {
    return GetMSGCaption("PwrSys", "KsT_Msg_PreviousversionsofTavrinsKSBformatdidnotspecify:" + std::to_string(n));
  };
  const std::string text = line(1) + "\n" + line(2) + "\n\n" + line(3) + "\n" + line(4) + "\n\n" + line(5) +
                           "\n" + line(6) + "\n\n" + line(7);
  if (ShowMessageDialog(text, mtConfirmation, mbYes | mbNo, 0, mrYes, false) != mrYes) return false;
  for (TTRLine* l = ps.Lines; l; l = l->next) l->length = static_cast<float>(l->length / 1.609344);
  return true;
}

TCrossCompoundIDList& CrossCompoundIDs() {
  static TCrossCompoundIDList pairs;
  return pairs;
}
