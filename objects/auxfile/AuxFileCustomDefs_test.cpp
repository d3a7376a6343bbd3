#include "objects/auxfile/AuxFileCustomDefs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;

namespace {
struct TParsed {
  bool ok = true;
  std::string error;
  // keyword followed by its arguments, joined by "|"; one entry per statement
  std::vector<std::string> statements;
  bool ended = false;
};

// Parses statements of a SCRIPT body given as lines until "}" or the first error.
TParsed ParseBody(const std::string& body) {
  auto source = TAuxStringsLineSource::FromText(body);
  TParsed r;
  std::string text;
  for (int guard = 0; guard < 100; ++guard) {
    std::string keyword, statement;
    std::vector<std::string> args;
    if (!ParseScriptStatement(source.get(), text, keyword, args, r.error, r.ended, statement)) {
      r.ok = false;
      return r;
    }
    if (r.ended) return r;
    std::string joined = keyword;
    for (const auto& a : args) joined += "|" + a;
    r.statements.push_back(joined);
  }
  return r;
}

struct TStatementCase {
  const char* body;
  std::vector<std::string> statements;  // when the body parses
  const char* errorKey;                 // else a part of the error text
};

const TStatementCase kCases[] = {
    {"ExitProgram;\n}", {"ExitProgram"}, nullptr},
    {"ExitProgram();\n}", {"ExitProgram|"}, nullptr},
    {"ExitProgram ;}", {"ExitProgram"}, nullptr},
    {"A(1); B(x,y);\n}", {"A|1", "B|x|y"}, nullptr},
    {"Load(\"a.aux\",\n  b,\n  c);\n}", {"Load|\"a.aux\"| b| c"}, nullptr},
    {"Save(\"a,b)//c\", x);}", {"Save|\"a,b)//c\"| x"}, nullptr},
    {"Say(\"he said \"\"hi\"\"\");}", {"Say|\"he said \"\"hi\"\"\""}, nullptr},
    {"Set(Bus, [Num, \"Name\", Lim:1], [1\t, 2]);}", {"Set|Bus| [Num, \"Name\", Lim:1]| [1\t, 2]"}, nullptr},
    {"// a comment line\nX(1); // trailing\n}", {"X|1"}, nullptr},
    {"X\n(\n1\n)\n;\n}", {"X|1 "}, nullptr},
    {"Last(1);}", {"Last|1"}, nullptr},
    {"  Spaced ( a ) ;\n}", {"Spaced|a "}, nullptr},
    {"Tab(1,\t2);}", {}, "KsT_Log_Errorinvalididentifiercharacterfound"},
    {"Path(C:\\x);}", {}, "KsT_Log_Errorinvalididentifiercharacterfound"},
    {"Eq(a=b);}", {}, "KsT_Log_Errorinvalididentifiercharacterfound"},
    {"Star(*.aux);}", {}, "KsT_Log_Errorinvalididentifiercharacterfound"},
    {"Ok(\"C:\\x=*.aux\");}", {"Ok|\"C:\\x=*.aux\""}, nullptr},
    {"Word more;}", {}, "KsT_Log_Errororwereexpectedbutwasfound:1"},
    {"Q(\"abc\"d);}", {}, "KsT_Log_Errordelimiterorargumentendwasexpectedbutwasfound:1"},
    {"Q(\"abc\" \"d\");}", {}, "KsT_Log_Errordelimiterorargumentendwasexpectedbutwasfound:1"},
    {"Q(\"never ends", {}, "KsT_Log_Errorendoffilereachedbeforethestringwasterminated"},
    {"Q(a, b", {}, "KsT_Log_Errorendoffilereachedbeforetheendofthearguments"},
    {"Q(a, [b", {}, "KsT_Log_Errorendoffilereachedbeforetheendofthearguments"},
    {"Q(a) x;}", {}, "KsT_Log_ErrorExpectingthecharacterbutwasfound:1"},
    {"Q(a)", {}, "KsT_Log_Errorendoffilereachedbeforethecharacterwasfound:1"},
    {"Q(a, [b [c]]);}", {}, "KsT_Log_Errorinvalididentifiercharacterfound"},
    {"Q(a, [\"b\"c]);}", {}, "KsT_Log_Errordelimiterwasexpectedbutwasfound:1"},
    {"$bad;}", {}, "KsT_Log_ErrorIdentifierExpectedButFound:1"},
    {"Bad/x;}", {}, "KsT_Log_Errorinvalididentifiercharacterfound"},
    {"Unended", {}, "KsT_Log_Errornostatementwasfound"},
    {"", {}, "KsT_Log_Errornostatementwasfoundandnoscriptendfound"},
};

TEST(AuxStatementParser, StatementCases) {
  for (const TStatementCase& c : kCases) {
    SCOPED_TRACE(c.body);
    const TParsed r = ParseBody(c.body);
    if (c.errorKey == nullptr) {
      ASSERT_TRUE(r.ok) << r.error;
      EXPECT_TRUE(r.ended);
      EXPECT_EQ(r.statements, c.statements);
    } else {
      EXPECT_FALSE(r.ok);
      EXPECT_THAT(r.error, HasSubstr(c.errorKey));
    }
  }
}

TEST(AuxStatementParser, StatementTextIsTheTextWhereParsingBegan) {
  auto source = TAuxStringsLineSource::FromText("  Second(2);\n}");
  std::string text = "First(1); ";
  std::string keyword, statement, error;
  std::vector<std::string> args;
  bool ended = false;
  ASSERT_TRUE(ParseScriptStatement(source.get(), text, keyword, args, error, ended, statement));
  EXPECT_EQ(statement, "First(1);");
  args.clear();
  ASSERT_TRUE(ParseScriptStatement(source.get(), text, keyword, args, error, ended, statement));
  EXPECT_EQ(statement, "Second(2);");
  EXPECT_EQ(keyword, "Second");
}

TEST(AuxStatementParser, ColonsOnlyWhereAllowed) {
  std::vector<std::string> args;
  std::string error;
  std::string text = "Bus:1, [a:2])";
  EXPECT_TRUE(ParseStatementArguments(nullptr, text, args, error, true));
  EXPECT_EQ(args, (std::vector<std::string>{"Bus:1", " [a:2]"}));
  args.clear();
  text = "Bus:1)";
  EXPECT_FALSE(ParseStatementArguments(nullptr, text, args, error, false));
  EXPECT_THAT(error, HasSubstr("KsT_Log_Errorinvalididentifiercharacterfound"));
}

TEST(AuxStatementParser, WithoutASourceRunningOutOfTextIsAnError) {
  std::string text = "Foo(1,";
  std::string keyword, statement, error;
  std::vector<std::string> args;
  bool ended = false;
  EXPECT_FALSE(ParseScriptStatement(nullptr, text, keyword, args, error, ended, statement));
  EXPECT_THAT(error, HasSubstr("KsT_Log_Errorendoffilereachedbeforetheendofthearguments"));
}

struct THeaderCase {
  TAuxSectionHeaderKind kind;
  const char* text;  // the header after its first word, then further lines
  const char* name;
  const char* rest;
  const char* error;  // exact error text, or null
};

const THeaderCase kHeaderCases[] = {
    {TAuxSectionHeaderKind::Script, "\n{", "", "", nullptr},
    {TAuxSectionHeaderKind::Script, "MyScript { Go;", "MyScript", " Go;", nullptr},
    {TAuxSectionHeaderKind::Script, "MyScript // note\n{", "MyScript", "", nullptr},
    {TAuxSectionHeaderKind::Script, "Two Words {", "", "",
     "Error: \"{\" was expected but \"W\" was found."},
    {TAuxSectionHeaderKind::Script, "Bad-Name {", "", "", "Error: invalid identifier character found: \"-\"."},
    {TAuxSectionHeaderKind::Script, "Name", "", "", "Error: end of file reached before the start of the script."},
    {TAuxSectionHeaderKind::Data, "MyData (Bus, [A])", "MyData", "Bus, [A])", nullptr},
    {TAuxSectionHeaderKind::Data, "(Bus, [A])", "", "Bus, [A])", nullptr},
    {TAuxSectionHeaderKind::Data, "A B (", "", "", "Error: \"(\" was expected but \"B\" was found."},
    {TAuxSectionHeaderKind::Data, "Name", "", "", "Error: end of file reached before the end of the arguments."},
    {TAuxSectionHeaderKind::Data, "", "", "", "Error: no statement was found, and no script end found."},
};

TEST(AuxStatementParser, SectionHeaderNames) {
  for (const THeaderCase& c : kHeaderCases) {
    SCOPED_TRACE(c.text);
    const std::string all = c.text;
    const auto cut = all.find('\n');
    std::string text = all.substr(0, cut);
    auto source = TAuxStringsLineSource::FromText(cut == std::string::npos ? "" : all.substr(cut + 1));
    std::string name, error;
    const bool ok = ParseSectionHeaderName(source.get(), text, name, error, c.kind);
    if (c.error == nullptr) {
      ASSERT_TRUE(ok) << error;
      EXPECT_EQ(name, c.name);
      EXPECT_EQ(text, c.rest);
    } else {
      EXPECT_FALSE(ok);
      EXPECT_EQ(error, c.error);
    }
  }
}
}  // namespace
