#include "ui/core/KsShortCuts.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <vector>

#include "foundation/captions/CaptionLookup.h"
#include "objects/core/ObjectsCore.h"
#include "platform/Settings.h"
#include "platform/SysUtils.h"

namespace {
namespace fs = std::filesystem;

TKsOwned<TKsShortCutAction> NewAction(TShortCut code, const char* type, std::vector<std::string> args = {}) {
  return TKsOwned<TKsShortCutAction>(new TKsShortCutAction(code, type, &args));
}

std::vector<TShortCut> Codes(const TKsShortCutActionList& list) {
  std::vector<TShortCut> codes;
  for (int i = 0; i < list.Count(); ++i) codes.push_back(list.Item(i)->ShortCut());
  return codes;
}

class ShortCutFieldsTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterObjectsCore(); }
};

// A main form that records the shortcut codes it is asked to run.
class TRecordingMainForm {
 public:
  TRecordingMainForm() {
    wnd = AllocateHWnd([this](TMessage& m) {
      if (m.Msg == WM_KS_RUN_SHORTCUT) {
        codes.push_back(static_cast<TShortCut>(m.WParam));
        EXPECT_EQ(m.LParam, 0);
      }
    });
  }
  ~TRecordingMainForm() { DeallocateHWnd(wnd); }
  std::vector<TShortCut> Rotate(TKsShortCutActionList& list, int ticks) {
    codes.clear();
    for (int i = 0; i < ticks; ++i) list.RotateToNextOnelineShortCut();
    ProcessMainQueue();
    return codes;
  }
  HWND wnd = 0;
  std::vector<TShortCut> codes;
};

class ShortCutSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ks-shortcuts-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    store = std::make_unique<TSettingsStore>((dir / "settings.ini").string());
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  std::unique_ptr<TSettingsStore> store;
  const std::string path = "\\Software\\Kestrom\\Vequor 20\\ShortCuts";
};

constexpr TShortCut kCtrlF1 = scCtrl | vk::F1;
constexpr TShortCut kCtrlF2 = scCtrl | (vk::F1 + 1);
constexpr TShortCut kF5 = vk::F1 + 4;
}  // namespace

TEST_F(ShortCutFieldsTest, FieldsReadAndWriteKeyTypeAndArguments) {
  TKsShortCutAction a(kCtrlF1, "ONELINEVIEW", nullptr);
  for (TSGFieldType f : {ksfield::KeyBoardShortCut, ksfield::KeyBoardShortCutType, ksfield::KeyBoardShortCutArg})
    EXPECT_EQ(a.EnterAuthorityLevel(f, 0), 10) << f;
  EXPECT_EQ(a.SGGetField(ksfield::KeyBoardShortCut, 0, -1000, -1000), "Ctrl+F1");

  EXPECT_TRUE(a.PutData(ksfield::KeyBoardShortCut, "shift+f5", "", 0));
  EXPECT_EQ(a.ShortCut(), scShift | kF5);
  EXPECT_TRUE(a.PutData(ksfield::KeyBoardShortCut, "no such key", "", 0));
  EXPECT_EQ(a.ShortCut(), 0);
  EXPECT_TRUE(a.PutData(ksfield::KeyBoardShortCutType, " scriptexec ", "", 0));
  EXPECT_EQ(a.TypeOfShortCut, " scriptexec ");

  a.Arguments = {"a.ksb", "view"};
  EXPECT_TRUE(a.PutData(ksfield::KeyBoardShortCutArg, "CLOSE", "", 5));
  EXPECT_EQ(a.Arguments, (std::vector<std::string>{"a.ksb", "view", "", "", "", "CLOSE"}));
  EXPECT_EQ(a.SGGetField(ksfield::KeyBoardShortCutArg, 1, -1000, -1000), "view");
  EXPECT_EQ(a.SGGetField(ksfield::KeyBoardShortCutArg, 7, -1000, -1000), "");
  EXPECT_FALSE(a.PutData(ksfield::KeyBoardShortCutArg, "x", "", 9));
  EXPECT_EQ(a.Arguments.size(), 6u);
}

TEST_F(ShortCutFieldsTest, ClassNamesKeysAndArgumentCaptions) {
  const auto& cls = TKsShortCutAction::ClassObject;
  TKsShortCutAction a;
  EXPECT_EQ(a.objectName(), "ShortCut");
  EXPECT_EQ(cls.objectPathPretty(nullptr), "Options");
  int count = 0;
  const TSGFieldTypeRecArray keys = cls.getKeyFields(count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(keys[0], (TSGFieldTypeRec{ksfield::KeyBoardShortCut, 0}));

  const std::string caption0 = GetObjectFieldCaption(&cls, ksfield::KeyBoardShortCutArg, 0);
  ASSERT_FALSE(caption0.empty());
  std::int32_t maxLoc = -1;
  EXPECT_EQ(cls.SGGetFieldAvail(ksfield::KeyBoardShortCutArg, 3, maxLoc, nullptr), caption0 + "3");
  EXPECT_EQ(maxLoc, 8);
  EXPECT_EQ(cls.SGGetFieldAvail(ksfield::KeyBoardShortCutArg, 9, maxLoc, nullptr), "");
  EXPECT_EQ(cls.SGGetColHeader(ksfield::KeyBoardShortCutArg, 8), caption0 + "8");
  EXPECT_EQ(cls.sgGetFieldDescription(ksfield::KeyBoardShortCutArg, 2),
            GetObjectFieldDescription(&cls, ksfield::KeyBoardShortCutArg, 0) + "2" +
                GetObjectFieldDescription(&cls, ksfield::KeyBoardShortCutArg, 1));
  EXPECT_EQ(cls.SGGetColHeader(ksfield::KeyBoardShortCut, 0),
            GetObjectFieldHeader(&cls, ksfield::KeyBoardShortCut, 0));
}

TEST(ShortCutAction, ArgumentsFallBackToTheirDefaults) {
  const TKsShortCutAction a(kCtrlF1, "ONELINEVIEW", nullptr);
  const char* defaults[] = {"", "", "CLOSE", "80.0", "80.0", "10.0", "10.0", "NEW", "NO", ""};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.GetArgument(i), defaults[i]) << i;
  EXPECT_EQ(a.GetArgument(-1), "");
  const std::vector<std::string> three = {"x", "y", "z"};
  const TKsShortCutAction b(kCtrlF1, "ONELINEVIEW", &three);
  EXPECT_EQ(b.GetArgument(2), "z");
  EXPECT_EQ(b.GetArgument(3), "80.0");
}

TEST(ShortCutAction, InformationTextByType) {
  const struct {
    const char* type;
    std::vector<std::string> args;
    const char* info;
  } cases[] = {
      {"ONELINEVIEW", {"/cases/north/main.ksd"}, "Ctrl+F1: Oneline : main.ksd : /cases/north/"},
      {"SCRIPTEXEC", {"C:\\scripts\\run.aux"}, "Ctrl+F1: Script : run.aux : C:\\scripts\\"},
      {"COMPANIONCONTROL", {"start", "fast"}, "Ctrl+F1: Companion program : start : fast"},
      {"oneLineView", {"/cases/a.ksd"}, "Ctrl+F1:"},  // compared exactly here
      {"", {}, "Ctrl+F1:"},
  };
  for (const auto& c : cases) {
    const TKsShortCutAction a(kCtrlF1, c.type, &c.args);
    EXPECT_EQ(a.getInfoString(), c.info) << c.type;
  }
}

TEST(ShortCutList, StaysSortedByCodeAndFindsByCodeOrText) {
  TKsShortCutActionList list;
  int changes = 0;
  list.OnChange = [&] { ++changes; };
  list.Add(NewAction(scCtrl | kF5, "SCRIPTEXEC"));
  list.Add(NewAction(kCtrlF2, "ONELINEVIEW"));
  list.Add(NewAction(kF5, "ONELINEVIEW"));  // lower than all others: first
  list.Add(NewAction(scAlt | vk::F1, "ONELINEVIEW"));  // high bit set: compared unsigned, last
  EXPECT_EQ(Codes(list), (std::vector<TShortCut>{kF5, kCtrlF2, scCtrl | kF5, scAlt | vk::F1}));
  EXPECT_EQ(list.FindShortCut(kCtrlF2), list.Item(1));
  EXPECT_EQ(list.FindShortCut(kCtrlF1), nullptr);

  EXPECT_EQ(list.FindOrCreateByText("ctrl+f2", true), list.Item(1));
  EXPECT_EQ(list.FindOrCreateByText("Ctrl+F1", false), nullptr);
  TKsShortCutAction* created = list.FindOrCreateByText("Ctrl+F1", true);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->TypeOfShortCut, "");
  EXPECT_TRUE(created->Arguments.empty());
  EXPECT_EQ(list.Item(1), created);
  EXPECT_EQ(list.FindOrCreateByText("not a key", true), nullptr);
  EXPECT_EQ(list.Count(), 5);

  list.Delete(0);
  EXPECT_EQ(list.Item(0), created);
  EXPECT_THROW(list.Item(4), EListError);
  EXPECT_THROW(list.Delete(-1), EListError);
  EXPECT_EQ(changes, 6);
}

TEST(ShortCutList, RotationWalksTheOnelineActionsAfterTheLastShown) {
  TRecordingMainForm main;
  TKsShortCutActionList list;
  EXPECT_EQ(main.Rotate(list, 1), std::vector<TShortCut>{});  // empty list
  list.Add(NewAction(kCtrlF1, "ONELINEVIEW"));
  list.SetMainForm(main.wnd);
  EXPECT_EQ(main.Rotate(list, 3), std::vector<TShortCut>{});  // one alone never moves

  list.Add(NewAction(kCtrlF2, "SCRIPTEXEC"));
  list.Add(NewAction(scCtrl | kF5, " onelineview "));
  list.Add(NewAction(scShift | kF5, "COMPANIONCONTROL"));
  // Sorted: Shift+F5 (companion), Ctrl+F1, Ctrl+F2 (script), Ctrl+F5; the walk starts after entry 0.
  EXPECT_EQ(main.Rotate(list, 4), (std::vector<TShortCut>{kCtrlF1, scCtrl | kF5, kCtrlF1, scCtrl | kF5}));
  EXPECT_EQ(list.LastShortCut, 3);

  list.SetMainForm(0);  // no main form: nothing is sent, nothing moves
  EXPECT_EQ(main.Rotate(list, 1), std::vector<TShortCut>{});
  EXPECT_EQ(list.LastShortCut, 3);

  // Deletions can leave the last shown index beyond the end: the walk still ends.
  list.SetMainForm(main.wnd);
  list.LastShortCut = 10;
  EXPECT_EQ(main.Rotate(list, 1), (std::vector<TShortCut>{kCtrlF1}));
  list.Clear();
  list.Add(NewAction(kCtrlF2, "SCRIPTEXEC"));
  list.LastShortCut = 3;
  EXPECT_EQ(main.Rotate(list, 1), std::vector<TShortCut>{});
}

TEST(ShortCutList, TimerDelayIsKeptInWholeSeconds) {
  TKsShortCutActionList list;
  EXPECT_EQ(list.TimerDelay(), 1);  // the timer's own interval until a delay is set
  EXPECT_FALSE(list.TimerEnabled());
  list.SetTimerDelay(45);
  EXPECT_EQ(list.RotationTimer().Interval(), 45000);
  list.RotationTimer().SetInterval(1999);
  EXPECT_EQ(list.TimerDelay(), 1);
  list.SetTimerDelay(12);
  list.SetTimerEnabled(true);

  // A new timer takes over the settings of the old one.
  struct TFake : IKsRotationTimer {
    int interval = 0;
    bool enabled = false;
    int Interval() const override { return interval; }
    void SetInterval(int ms) override { interval = ms; }
    bool Enabled() const override { return enabled; }
    void SetEnabled(bool v) override { enabled = v; }
  };
  auto fake = std::make_unique<TFake>();
  TFake* raw = fake.get();
  list.SetRotationTimer(std::move(fake));
  EXPECT_EQ(&list.RotationTimer(), raw);
  EXPECT_EQ(raw->interval, 12000);
  EXPECT_TRUE(raw->enabled);
}

TEST_F(ShortCutSettingsTest, ActionsAndRotationSurviveTheSettingsFile) {
  std::vector<std::string> eleven;
  for (int i = 0; i <= 10; ++i) eleven.push_back("arg " + std::to_string(i));
  {
    TKsShortCutActionList list;
    list.SetTimerDelay(20);
    list.SetTimerEnabled(true);
    list.Add(NewAction(kCtrlF1, "ONELINEVIEW", eleven));
    list.Add(NewAction(kF5, "SCRIPTEXEC", {"run.aux"}));
    list.Add(NewAction(kCtrlF2, "COMPANIONCONTROL"));
    ASSERT_TRUE(list.WriteToRegistry(path, *store));
  }
  std::vector<std::string> names = store->ValueNames(path + "\\Ctrl+F1");
  EXPECT_EQ(names.front(), "Type");
  EXPECT_EQ(names[1], "ARG00");
  EXPECT_EQ(names.back(), "ARG10");
  EXPECT_EQ(store->ValueNames(path + "\\F5"), (std::vector<std::string>{"Type", "ARG0"}));

  TSettingsStore reopened(store->FileName());
  TKsShortCutActionList list;
  list.ReadFromRegistry(path, reopened);
  EXPECT_EQ(list.TimerDelay(), 20);
  EXPECT_TRUE(list.TimerEnabled());
  ASSERT_EQ(Codes(list), (std::vector<TShortCut>{kF5, kCtrlF1, kCtrlF2}));
  EXPECT_EQ(list.Item(1)->Arguments, eleven);
  EXPECT_EQ(list.Item(0)->TypeOfShortCut, "SCRIPTEXEC");
  EXPECT_EQ(list.Item(0)->Arguments, std::vector<std::string>{"run.aux"});
  EXPECT_TRUE(list.Item(2)->Arguments.empty());
}

TEST_F(ShortCutSettingsTest, ReadingTakesDefaultsSkipsKeysWithoutTypeAndEmptiesTheList) {
  store->CreateKey(path + "\\Ctrl+F1");
  store->WriteString(path + "\\Ctrl+F1", "Note", "no type here");
  store->WriteString(path + "\\F5", "Type", "SCRIPTEXEC");
  store->WriteString(path + "\\F5", "xarg1", "second");
  store->WriteString(path + "\\F5", "Comment", "not an argument");
  store->WriteString(path + "\\F5", "Arg0", "first");
  TKsShortCutActionList list;
  list.Add(NewAction(kCtrlF2, "ONELINEVIEW"));
  list.SetTimerEnabled(true);
  list.ReadFromRegistry(path, *store);
  EXPECT_EQ(list.TimerDelay(), 30);
  EXPECT_FALSE(list.TimerEnabled());
  ASSERT_EQ(Codes(list), std::vector<TShortCut>{kF5});
  // Value names sorted without regard to case; every name holding "ARG" is an argument.
  EXPECT_EQ(list.Item(0)->Arguments, (std::vector<std::string>{"first", "second"}));

  TKsShortCutActionList fromNothing;
  fromNothing.ReadFromRegistry("\\No\\Such\\Key", *store);
  EXPECT_EQ(fromNothing.Count(), 0);
  EXPECT_EQ(fromNothing.TimerDelay(), 30);
}

TEST_F(ShortCutSettingsTest, WritingReplacesTheKeyAndSkipsKeysThatCannotBeReadBack) {
  store->WriteString(path + "\\Alt+F9", "Type", "ONELINEVIEW");
  TKsShortCutActionList list;
  list.Add(NewAction(0, "ONELINEVIEW", {"nameless"}));
  list.Add(NewAction(kCtrlF1, "ONELINEVIEW", {"a", "b", "c"}));
  list.Add(NewAction(kCtrlF1, "SCRIPTEXEC", {"z"}));
  ASSERT_TRUE(list.WriteToRegistry(path, *store));
  EXPECT_EQ(store->SubKeyNames(path), std::vector<std::string>{"Ctrl+F1"});
  EXPECT_EQ(store->ValueNames(path),
            (std::vector<std::string>{"ONELINEROTATIONTIMERDELAY", "ONELINEROTATIONTIMERENABLED"}));
  std::string type;
  EXPECT_TRUE(store->ReadString(path + "\\Ctrl+F1", "Type", type));
  EXPECT_EQ(type, "ONELINEVIEW");  // the first action of a key is the one FindShortCut answers
  EXPECT_EQ(store->ValueNames(path + "\\Ctrl+F1").size(), 4u);
}

TEST(ShortCutRunner, ActionsGoToTheInstalledRunnerByType) {
  struct TRunner : IKsShortCutRunner {
    std::vector<std::string> log;
    void OpenOneline(const TKsShortCutAction& a) override { log.push_back("oneline " + a.GetArgument(0)); }
    void RunScript(const std::string& file) override { log.push_back("script " + file); }
    void ControlCompanion(const TKsShortCutAction& a) override { log.push_back("companion " + a.GetArgument(0)); }
  } runner;
  const std::vector<std::string> args = {"x.aux"};
  EXPECT_FALSE(RunShortCutAction(TKsShortCutAction(kCtrlF1, "SCRIPTEXEC", &args)));  // nobody installed
  SetShortCutRunner(&runner);
  EXPECT_TRUE(RunShortCutAction(TKsShortCutAction(kCtrlF1, " scriptexec", &args)));
  EXPECT_TRUE(RunShortCutAction(TKsShortCutAction(kCtrlF1, "ONELINEVIEW", &args)));
  EXPECT_TRUE(RunShortCutAction(TKsShortCutAction(kCtrlF1, "CompanionControl", &args)));
  EXPECT_FALSE(RunShortCutAction(TKsShortCutAction(kCtrlF1, "OTHER", &args)));
  TKsShortCutActionList list;
  list.Add(NewAction(kF5, "SCRIPTEXEC", {"by code.aux"}));
  EXPECT_TRUE(list.RunShortCut(kF5));
  EXPECT_FALSE(list.RunShortCut(kCtrlF1));
  SetShortCutRunner(nullptr);
  EXPECT_EQ(runner.log,
            (std::vector<std::string>{"script x.aux", "oneline x.aux", "companion x.aux", "script by code.aux"}));
}
