// The OPF reference of areas and super areas: type texts and the check of a reference object.
#include "case/groups/OPFReference.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "case/container/PowerSystem.h"
#include "case/groups/Area.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/SuperArea.h"
#include "case/testing/CaseBuilder.h"
#include "objects/options/ApplicationOptions.h"
#include "platform/UiServices.h"

namespace {
// Answers every dialog with a chosen result and keeps the texts it was shown.
class TAnsweringUi final : public IUiServices {
 public:
  TModalResult Answer = mrYes;
  std::vector<std::string> Shown;
  TModalResult ShowMessageDialog(const std::string& msg, TMsgDlgType, TMsgDlgButtons, int, TModalResult,
                                 bool) override {
    Shown.push_back(msg);
    return Answer;
  }
  void AddToMessageLogWithColors(const std::string&, TColor, TColor, bool) override {}
  std::string GetVersionText(bool) override { return {}; }
  bool AskFileName(bool, const std::string&, const std::string&, const std::string&, std::string&) override {
    return false;
  }
};
}  // namespace

TEST(OPFReference, TypeTexts) {
  struct Case {
    const char* text;
    std::uint8_t before, after;
  };
  for (const Case& c : {Case{"  bus", 0, 3}, Case{"Existing", 3, 0}, Case{"inj", 0, 2}, Case{"load", 0, 1},
                        Case{"", 2, 2}, Case{"xyz", 1, 1}}) {
    std::uint8_t type = c.before;
    OPFReferenceTypeFromString(c.text, type);
    EXPECT_EQ(type, c.after) << c.text;
  }
  EXPECT_EQ(OPFReferenceTypeToString(2), "Injection Group");
  EXPECT_EQ(OPFReferenceTypeToString(3), "Bus");
  EXPECT_EQ(OPFReferenceTypeToString(7), "Existing");
}

TEST(OPFReference, ObjectsTypedByTheUserMaySwitchTheType) {
  auto ps = MakeCase30();
  ps->AddInjectionGroup(new TInjectionGroup("Peakers", ps.get()));
  TAnsweringUi ui;
  IUiServices& before = UiServices();
  SetUiServices(&ui);
  const bool interactive = InteractiveDataEntry();
  SetInteractiveDataEntry(true);
  struct Case {
    const char* text;
    std::uint8_t type;
    TModalResult answer;
    bool accepted;
    std::uint8_t typeAfter;
    std::size_t questions;
  };
  const Case cases[] = {
      {"Peakers", 2, mrNo, true, 2, 0},   // the group it names: no question
      {"Peakers", 3, mrYes, true, 2, 1},  // a group where a bus was meant: switch on Yes
      {"5", 0, mrNo, false, 0, 1},        // a bus where the existing reference was meant: No keeps it
      {"5", 2, mrYes, true, 3, 1},        // not a group, but a bus
      {"nothing", 1, mrYes, false, 1, 1}, // neither: a message, rejected
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ui.Answer = c.answer;
    ui.Shown.clear();
    std::uint8_t type = c.type;
    std::string object = "before";
    EXPECT_EQ(ValidateOPFReferenceObject(*ps, c.text, type, object), c.accepted);
    EXPECT_EQ(type, c.typeAfter);
    EXPECT_EQ(ui.Shown.size(), c.questions);
    if (!c.accepted) {
      EXPECT_EQ(object, "before");
    }
  }
  // From files and scripts the text is taken as typed.
  SetInteractiveDataEntry(false);
  std::uint8_t type = 0;
  std::string object;
  EXPECT_TRUE(ValidateOPFReferenceObject(*ps, " anything ", type, object));
  EXPECT_EQ(object, "anything");
  SetInteractiveDataEntry(interactive);
  SetUiServices(&before);
}

TEST(OPFReference, MemberAreasCompareByNumber) {
  TArea a7, a3;
  a7.fnum = 7;
  a3.fnum = 3;
  TSuperAreaArea r7(&a7, 1), r3(&a3, 1), none;
  EXPECT_EQ(CompareSuperAreaAreasByNumber(&r7, &r3), 1);
  EXPECT_EQ(CompareSuperAreaAreasByNumber(&r3, &r7), -1);
  EXPECT_EQ(CompareSuperAreaAreasByNumber(&r3, &r3), 0);
  EXPECT_EQ(CompareSuperAreaAreasByNumber(&r3, nullptr), 0);
  EXPECT_EQ(CompareSuperAreaAreasByNumber(&r3, &none), 0);
}
