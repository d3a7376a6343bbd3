// Interface element texts: resolving, writing, the SUBDATA block and relinking.
#include <gtest/gtest.h>

#include <memory>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/ElementTestOptions.h"
#include "case/elements/Gen.h"
#include "case/interfaces/Interface.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/KsObjectServices.h"

namespace {
struct TLines : IKsAuxLineWriter, IKsAuxLineReader {
  std::vector<std::string> lines;
  std::size_t next = 0;
  void WriteLine(const std::string& line) override { lines.push_back(line); }
  bool ReadNextNonCommentLine(std::string& line) override {
    while (next < lines.size()) {
      line = lines[next++];
      const auto b = line.find_first_not_of(' ');
      if (b != std::string::npos && line.compare(b, 2, "//") != 0) return true;
    }
    return false;
  }
};

struct TElementText : ::testing::Test {
  TFactoryOptions options;
  std::unique_ptr<TPowerSystem> ps = std::make_unique<TPowerSystem>("texts");
  TCaseBuilder b{*ps};
  std::unique_ptr<TInterface> in;
  TTRLine* line = nullptr;
  void SetUp() override {
    b.Bus(1).Bus(2).Bus(3, "3", 138, 2, 2).Line(1, 2, "1", 0.01, 0.1, 0);
    line = b.LastLine();
    b.Gen(2, "1", 40, 100);
    in = std::make_unique<TInterface>(ps.get(), 1, "Path", BranchLimitArray{});
  }
  std::vector<std::string> Written() {
    TLines out;
    in->WriteSubObjects(out, ',', &TInterfaceElement::ClassObject, 0);
    return out.lines;
  }
  bool Read(std::vector<std::string> body) {
    TLines src;
    src.lines = std::move(body);
    src.lines.push_back("</SUBDATA>");
    return in->ReadSubObjects(src, ',', &TInterfaceElement::ClassObject);
  }
};
}  // namespace

TEST_F(TElementText, BranchLineReadsAndWritesBack) {
  ASSERT_TRUE(Read({"  \"BRANCH 1 2 1\",YES,0.5"}));
  ASSERT_EQ(in->ElementList.size(), 1u);
  const TInterfaceElement& e = *in->ElementList[0];
  EXPECT_EQ(e.data_ElementType, iekBranch);
  EXPECT_EQ(e.data_Element, line);
  EXPECT_TRUE(e.data_FromIsFrom);
  EXPECT_TRUE(e.data_MeasureFarEnd);
  EXPECT_FLOAT_EQ(e.data_Multiplier, 0.5f);
  EXPECT_EQ(Written(), (std::vector<std::string>{"<SUBDATA InterfaceElement>", "  \"BRANCH 1 2 1\",YES,0.500000",
                                                  "</SUBDATA>"}));
  // Named from the to bus: near end to.
  ASSERT_TRUE(Read({"\"BRANCH 2 1 1\""}));
  EXPECT_FALSE(in->ElementList[0]->data_FromIsFrom);
  EXPECT_FALSE(in->ElementList[0]->data_MeasureFarEnd);
  EXPECT_FLOAT_EQ(in->ElementList[0]->data_Multiplier, 1.0f);
  // An empty block leaves no elements; a block without its end answers false.
  EXPECT_TRUE(Read({}));
  EXPECT_TRUE(in->ElementList.empty());
  TLines cut;
  cut.lines = {"\"BRANCH 1 2 1\""};
  EXPECT_FALSE(in->ReadSubObjects(cut, ',', &TInterfaceElement::ClassObject));
  EXPECT_EQ(in->ElementList.size(), 1u) << "what was read stays";
  EXPECT_FALSE(in->ReadSubObjects(cut, ',', &TInterface::ClassObject)) << "not an element class";
}

TEST_F(TElementText, OtherKindsAndTheirTexts) {
  ASSERT_TRUE(Read({"\"AREA 1 0\"", "\"GEN 2 1\"", "\"AREA 1 2\",2", "\"UNKNOWN 1 2\""}));
  ASSERT_EQ(in->ElementList.size(), 3u) << "unknown keywords are skipped";
  EXPECT_EQ(in->ElementList[0]->data_ElementType, iekArea);
  EXPECT_EQ(in->ElementList[0]->data_Element2, nullptr);
  EXPECT_EQ(in->ElementList[1]->data_ElementType, iekGen);
  EXPECT_FLOAT_EQ(in->ElementList[2]->data_Multiplier, 2.0f);
  const std::vector<std::string> w = Written();
  EXPECT_EQ(w[1], "  \"AREA 1  0\"") << "two blanks before the 0";
  EXPECT_EQ(w[2], "  \"GEN 2 1\"") << "a weight of 1 is not written";
  EXPECT_EQ(w[3], "  \"AREA 1 2\",2.000000");
  // Written lines read back as the same elements.
  TLines back;
  back.lines.assign(w.begin() + 1, w.end());
  auto copy = std::make_unique<TInterface>(ps.get(), 2, "Copy", BranchLimitArray{});
  ASSERT_TRUE(copy->ReadSubObjects(back, ',', &TInterfaceElement::ClassObject));
  ASSERT_EQ(copy->ElementList.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(copy->ElementList[k]->data_Element, in->ElementList[k]->data_Element) << k;
    EXPECT_EQ(copy->ElementList[k]->data_Element2, in->ElementList[k]->data_Element2) << k;
  }
}

TEST_F(TElementText, ErrorsUnlinkedElementsAndRelinking) {
  std::uint8_t kind = 0;
  TKsObject *o1 = nullptr, *o2 = nullptr;
  float w = 0;
  bool far = true, fromIsFrom = true, unlinked = false;
  std::string err;
  EXPECT_FALSE(in->ReadInterfaceElement("GEN", "5", "1", "", "", "", "", nullptr, kind, o1, o2, w, far, fromIsFrom,
                                        unlinked, err));
  EXPECT_EQ(err, "Generator 5 1 not found.");
  EXPECT_EQ(kind, iekUnlinked);
  EXPECT_TRUE(unlinked);
  EXPECT_FALSE(in->ReadInterfaceElement("AREA", "1", "1", "", "", "", "", nullptr, kind, o1, o2, w, far, fromIsFrom,
                                        unlinked, err));
  EXPECT_EQ(err, "From and To Areas can not be the same.");
  EXPECT_FALSE(in->ReadInterfaceElement("ZONE", "7", "1", "", "", "", "", nullptr, kind, o1, o2, w, far, fromIsFrom,
                                        unlinked, err));
  EXPECT_EQ(err, "Tie lines from Zone 7 to Zone 1 not found because From Zone does not exist in case.");

  // A branch not in the case keeps its line and words.
  ASSERT_TRUE(Read({"  \"branch 2 3 1 extra more\",YES,0.25"}));
  ASSERT_EQ(in->ElementList.size(), 1u);
  const TInterfaceElement& u = *in->ElementList[0];
  EXPECT_EQ(u.data_ElementType, iekUnlinked);
  EXPECT_EQ(u.UnlinkedElement[0], "\"branch 2 3 1 extra more\",YES,0.25");
  EXPECT_EQ(u.UnlinkedElement[1], "BRANCH");
  EXPECT_EQ(u.UnlinkedElement[5], "EXTRA") << "five words at most";
  EXPECT_TRUE(in->HasUnlinkedElements());
  EXPECT_EQ(Written().size(), 2u) << "unlinked elements are dropped on write";
  SetWriteUnlinkedInterfaceElements(true);
  EXPECT_EQ(Written()[1], "  \"branch 2 3 1 extra more\",YES,0.25");
  SetWriteUnlinkedInterfaceElements(false);

  // Once the branch exists the element links with the kept far end and weight.
  b.Line(2, 3, "1", 0.01, 0.1, 0);
  in->RestoreLinksOfUnlinkedElement(nullptr);
  ASSERT_EQ(in->ElementList.size(), 1u);
  const TInterfaceElement& l = *in->ElementList[0];
  EXPECT_EQ(l.data_ElementType, iekBranch);
  EXPECT_EQ(l.data_Element, b.LastLine());
  EXPECT_TRUE(l.data_MeasureFarEnd);
  EXPECT_FLOAT_EQ(l.data_Multiplier, 0.25f);
  EXPECT_FALSE(in->HasUnlinkedElements());
  EXPECT_EQ(l.UnlinkedElement[1], "BRANCH") << "the kept texts stay";

  // The one-line form finds and adds elements.
  EXPECT_EQ(in->FindElement("\"BRANCH 2 3 1\"", ','), &l);
  EXPECT_NE(in->AddElement("\"GEN 2 1\",3", ','), nullptr);
  EXPECT_EQ(in->ElementList.size(), 2u);
  EXPECT_EQ(in->AddElement("\"GEN 9 1\"", ','), nullptr);
}
