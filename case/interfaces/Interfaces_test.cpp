// Interfaces, their elements and the nomogram boundary check.
#include <gtest/gtest.h>

#include "case/interfaces/Nomogram.h"
#include "objects/core/KsRecordStream.h"
#include "platform/Streams.h"

namespace {
BranchLimitArray Limits(float first) {
  BranchLimitArray l{};
  for (std::size_t i = 0; i < l.size(); ++i) l[i] = first + static_cast<float>(i);
  return l;
}
}  // namespace

TEST(Interfaces, LimitsByRateSetAndNegativeDirection) {
  TInterface in(nullptr, 3, "Path", Limits(1));
  EXPECT_FLOAT_EQ(in.GetLimit(1), 1);
  EXPECT_FLOAT_EQ(in.GetLimit(15), 15);
  EXPECT_FLOAT_EQ(in.GetLimitNeg(2), -2);
  EXPECT_FLOAT_EQ(in.GetLimit(0), 0);
  EXPECT_FLOAT_EQ(in.GetLimit(16), 0);
  EXPECT_TRUE(in.CheckForViolation(1.5f, 1, -1));
  EXPECT_FALSE(in.CheckForViolation(-1.5f, 1, -1));  // one direction: negative flows are not monitored
  in.SetMonitoringBothDirections(true);
  EXPECT_TRUE(in.CheckForViolation(-1.5f, 1, -1));
  EXPECT_FALSE(in.CheckForViolation(5, 0, 0));  // zero limits are not monitored
}

TEST(Interfaces, ElementsAndNestedInterfaces) {
  TKsObject line, gen;
  TInterface a(nullptr, 1, "A", Limits(1)), b(nullptr, 2, "B", Limits(1));
  a.AddElement(iekBranch, &line, nullptr, false, true, 1);
  a.AddElement(iekGenOpen, &gen, nullptr, false, true, 1);
  EXPECT_TRUE(a.ContainsObject(&gen));
  EXPECT_FALSE(a.JustBranches());
  EXPECT_EQ(a.FindElement(iekGenOpen, &gen, nullptr)->getElementType(), iekGenOpen);
  EXPECT_EQ(a.FindElement(iekGen, &gen, nullptr), nullptr);
  EXPECT_TRUE(a.ElementList[1]->InheritsFrom(&TInterfaceGenOpenElement::ClassObject));
  b.AddElement(iekInterface, &a, nullptr, false, true, 1);
  EXPECT_EQ(b.NumberOfContingentElements(false, true), 1);
  EXPECT_EQ(b.NumberOfContingentElements(false, false), 0);
  TInterfaceElement* back = a.AddElement(iekInterface, &b, nullptr, false, true, 1);
  EXPECT_TRUE(a.CircularReferenceFound);
  EXPECT_EQ(b.NumberOfContingentElements(false, true), 1);  // the loop is walked once
  EXPECT_TRUE(a.DeleteElement(back));
  EXPECT_FALSE(a.CircularReferenceFound);
  EXPECT_TRUE(a.DeleteElementWithObject(&gen));
  EXPECT_TRUE(a.JustBranches());
  std::string message;
  EXPECT_FALSE(a.ReadInterfaceElement("branchopen", {"1", "2", " 3", "1"}, message));
  EXPECT_EQ(message, "Branch 1 2 3 1 not found.");
}

TEST(Nomograms, BreakPointCheck) {
  struct TCase {
    std::vector<std::pair<float, float>> points;
    int errInt;
    const char* message;
  };
  const TCase cases[] = {
      {{}, -1, ""},
      {{{0, 1}}, -1, ""},
      {{{0, 1}, {1, 0}}, -1, ""},
      {{{0, 0}, {1, 0}, {0, -1}}, -1, ""},
      {{{0, 0}, {1, 0}, {0, 1}}, 3, "Error in breakpoint number 3.  Curve non-convex."},
      {{{0, 0}, {1, 0}, {2, 0}}, 3, "Error in breakpoint number 3.  Curve non-convex."},
      {{{0, 0}, {1, 0}, {0, -1}, {0, 0}}, -1, ""},
      {{{0, 0}, {1, 0}, {0, -1}, {0, 0}, {1, 1}}, 5, "Error in breakpoint number 5.  Area is already closed."},
      {{{0, 0}, {1, 0}, {0, 0}}, 3, "Error in breakpoint number 3.  Area can not be closed with only three breakpoints."},
      {{{1, 1}, {1, 1}, {2, 0}}, 2, "Error in breakpoint number 2.  Two breakpoints are equal."},
  };
  for (const TCase& c : cases) {
    TNomogram n("N", nullptr);
    for (auto [a, b] : c.points) n.AppendBreakPoint(a / 100.0f, b / 100.0f);
    int errInt = 0;
    std::string msg;
    EXPECT_EQ(TNomogram::CheckNomogramBreakPoints(&n.NomogramBreakPoints, 100, errInt, msg), c.errInt < 0)
        << c.points.size();
    EXPECT_EQ(errInt, c.errInt);
    EXPECT_EQ(msg, c.message);
  }
  int errInt = 0;
  std::string msg;
  EXPECT_FALSE(TNomogram::CheckNomogramBreakPoints(nullptr, 1, errInt, msg));
  EXPECT_EQ(msg, "No breakpoints specified");
}

TEST(Nomograms, ListFindsByNameIgnoringCaseButNotBlanks) {
  TNomogramList list;
  list.Add(std::make_unique<TNomogram>("WEST ", nullptr));
  EXPECT_NE(list.FindNomogram("west "), nullptr);
  EXPECT_EQ(list.FindNomogram("west"), nullptr);
  TNomogram* n = list.Item(0);
  EXPECT_EQ(n->InterfaceA->name, "Nomogram A WEST ");
  EXPECT_EQ(n->BreakPointByIndex(0), nullptr);
  n->AppendBreakPoint(1, 2);
  n->ChangePUValuesForNewSBase(100, 200);
  EXPECT_FLOAT_EQ(n->BreakPointByIndex(0)->LimIntB, 1);
}

namespace {
std::unique_ptr<TInterface> RoundTrip(const TInterface& in, std::int32_t v, std::string* bytesOut = nullptr) {
  TMemoryStream out;
  TKsRecordWriter w(out, v);
  in.Store(w);
  const std::string bytes(reinterpret_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size()));
  if (bytesOut != nullptr) *bytesOut = bytes;
  TMemoryStream s;
  s.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  s.SetPosition(0);
  TKsRecordReader r(s, v);
  auto back = std::make_unique<TInterface>(r, nullptr, false);
  EXPECT_EQ(r.Remaining(), 0) << v;
  return back;
}
}  // namespace

TEST(InterfaceRecords, RoundTripAcrossVersionGates) {
  TInterface in(nullptr, 12, "Path 15", Limits(1));
  in.UseNames = true;
  in.LimNeg->SetNegLimit(2, -7);
  in.LimNeg->SetNegLimitUse(2, true);
  in.MonitorDirection = 2;
  in.MonEle = 3;
  in.MWFlowOffset = 0.25f;
  in.MWMarginalCost = 12;
  in.fInterfaceEMSType = "INTF";
  TInterfaceElement* e = in.AddElement(iekBranchOpen, nullptr, nullptr, true, false, 0.5f);
  e->KeyA = 1;
  e->KeyB = 2;
  e->KeyC = "1";
  e->CalculatedPostCTGMW = 0.75f;
  e->ParFacString = "<FIELD>MW";
  e->ParFac = 2;
  TInterfaceElement* group = in.AddElement(iekInjGroup, nullptr, nullptr, false, true, 1);
  group->KeyName = "Sellers";
  TInterfaceElement* openGen = in.AddElement(iekGenOpen, nullptr, nullptr, false, true, 1);
  openGen->KeyA = 7;
  TInterfaceElement* lost = in.AddElement(iekUnlinked, nullptr, nullptr, false, false, 1);
  lost->UnlinkedElement[0] = "INTERFACE Gone 0.4";
  for (std::int32_t v : {12, 13, 24, 25, 27, 28, 62, 64, 79, 80, 94, 95, 112, 161, 162, 388, 389, 412, 413, 435, 436,
                         463, 464, 480, 481, 483}) {
    std::string bytes;
    auto back = RoundTrip(in, v, &bytes);
    EXPECT_EQ(back->name, v >= 13 ? "Path 15" : "Path 15") << v;
    EXPECT_EQ(back->Num, v >= 13 ? 12 : 0) << v;
    EXPECT_EQ(back->UseNames, v >= 13) << v;
    EXPECT_FLOAT_EQ(back->GetLimit(3), 3);
    EXPECT_FLOAT_EQ(back->GetLimit(15), v >= 95 ? 15.0f : 0.0f) << v;
    EXPECT_FLOAT_EQ(back->GetLimitNeg(2), v >= 436 ? -7.0f : -2.0f) << v;
    EXPECT_EQ(back->MonEle, v >= 28 ? 3 : 1) << v;
    EXPECT_FLOAT_EQ(back->MWFlowOffset, v >= 112 ? 0.25f : 0.0f) << v;
    const std::size_t expected = 2 + (v >= 161 ? 1 : 0) + (v >= 481 ? 1 : 0);
    ASSERT_EQ(back->ElementList.size(), expected) << v;
    const TInterfaceElement& b = *back->ElementList[0];
    EXPECT_EQ(b.getElementType(), iekBranchOpen);
    EXPECT_EQ(b.KeyA, 1);
    EXPECT_EQ(b.KeyC, "1");
    EXPECT_FLOAT_EQ(b.data_Multiplier, v >= 80 ? 0.5f : 1.0f) << v;
    EXPECT_EQ(b.data_MeasureFarEnd, v >= 25) << v;
    EXPECT_FALSE(b.data_FromIsFrom);
    EXPECT_FLOAT_EQ(b.CalculatedPostCTGMW, v >= 62 ? 0.75f : 0.0f) << v;
    EXPECT_EQ(b.ParFacString, v >= 413 ? "<FIELD>MW" : "") << v;
    EXPECT_EQ(back->ElementList[1]->KeyName, v >= 79 ? "Sellers" : "") << v;
    if (v >= 161) {
      const TInterfaceElement& u = *back->ElementList.back();
      EXPECT_EQ(u.UnlinkedElement[0], "INTERFACE Gone 0.4");
      EXPECT_FLOAT_EQ(u.data_Multiplier, 0.4f);  // the third item is the weight
    }
    EXPECT_EQ(back->fInterfaceEMSType, v >= 389 ? "INTF" : "") << v;
    if (v >= 80) {
      std::string again;
      RoundTrip(*back, v, &again);
      EXPECT_EQ(again, bytes) << v;
    }
  }
}

TEST(InterfaceRecords, OldLimitSetChoiceTakesItsSignFromTheMonitorFlag) {
  for (auto [monEle, expected] : {std::pair{3, 3}, {-3, -3}, {300, 1}, {-300, -1}}) {
    TInterface in(nullptr, 1, "I", Limits(1));
    in.MonEle = monEle;
    EXPECT_EQ(RoundTrip(in, 200)->MonEle, expected) << monEle;
  }
}

TEST(InterfaceRecords, NomogramRoundTripsWithBreakPointsAndBothInterfaces) {
  TNomogram n("West", nullptr);
  n.AppendBreakPoint(0, 1);
  n.AppendBreakPoint(1, 0);
  n.MonEle = 200;
  TInterfaceElement* e = n.InterfaceA->AddElement(iekBranch, nullptr, nullptr, false, true, 1);
  e->KeyA = 5;
  for (std::int32_t v : {388, 389, 483}) {
    TMemoryStream out;
    TKsRecordWriter w(out, v);
    n.Store(w);
    TMemoryStream in;
    in.WriteBuffer(out.Memory(), out.Size());
    in.SetPosition(0);
    TKsRecordReader r(in, v);
    TNomogram back(r, nullptr);
    EXPECT_EQ(r.Remaining(), 0) << v;
    EXPECT_EQ(back.Name, "West");
    EXPECT_EQ(back.MonEle, v >= 389 ? 200 : 1) << v;
    ASSERT_EQ(back.BreakPointCount(), 2);
    EXPECT_FLOAT_EQ(back.BreakPointByIndex(1)->LimIntA, 1);
    ASSERT_EQ(back.InterfaceA->ElementList.size(), 1u);
    EXPECT_EQ(back.InterfaceA->ElementList[0]->KeyA, 5);
    EXPECT_EQ(back.InterfaceB->name, "Nomogram B West");
  }
}
