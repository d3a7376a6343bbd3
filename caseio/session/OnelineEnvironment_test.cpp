#include "caseio/session/OnelineEnvironment.h"

#include <gtest/gtest.h>

#include "case/container/PowerSystem.h"
#include "caseio/ksb/FileIO.h"
#include "caseio/session/CaseFormats.h"
#include "caseio/session/CaseSession.h"
#include "objects/core/KsRecordStream.h"
#include "objects/options/OptionSets.h"
#include "platform/Streams.h"
#include "testing/KsTestFolder.h"

namespace {

TEST(OnelineKeys, BuildAndSplit) {
  EXPECT_EQ(BuildFormIdentityKey("ONELINE", "my case-1", " c:\\disp\\Main.ksd "), "ONELINE_my_case_1_MAIN.KSD");
  std::string prefix, name, text;
  SplitFormIdentityKey("ONELINE_my_case_1_MAIN.KSD", prefix, name, text);
  EXPECT_EQ(prefix, "ONELINE");
  EXPECT_EQ(name, "my");  // the name stops at its own first "_"
  EXPECT_EQ(text, "case_1_MAIN.KSD");
  SplitFormIdentityKey("ONLY", prefix, name, text);
  EXPECT_EQ(prefix, "ONLY");
  EXPECT_EQ(name, "");
  EXPECT_EQ(text, "");
}

TOnelineEnvironment RoundTrip(const TOnelineEnvironment& e, std::int32_t version, std::int64_t* size = nullptr) {
  TMemoryStream s;
  TKsRecordWriter w(s, version);
  e.Store(w, version);
  if (size) *size = s.Size();
  s.Seek(0, TSeekOrigin::soBeginning);
  TKsRecordReader r(s, version);
  TOnelineEnvironment back;
  back.Load(r, version);
  EXPECT_EQ(s.Remaining(), 0);
  return back;
}

TEST(OnelineEnvironments, StoreAndLoadAcrossVersions) {
  TOnelineEnvironment e;
  e.onelinename = "/disp/Grid.ksd";
  e.perleft = 10;
  e.pertop = 15;
  e.zoom = 200;
  e.zoomXLeft = 12.5f;
  e.zoomYTop = 40;
  e.Maximized = true;
  for (std::int32_t v : {100, 105, 195, 196, 483}) {
    SCOPED_TRACE(v);
    const TOnelineEnvironment back = RoundTrip(e, v);
    EXPECT_EQ(back.onelinename, "Grid.ksd");
    EXPECT_FLOAT_EQ(back.perleft, 10);
    EXPECT_FLOAT_EQ(back.zoom, 200);
    EXPECT_NEAR(back.zoomXLeft, 12.5, 1e-4);  // below 105 through the old corner form
    EXPECT_NEAR(back.zoomYTop, 40, 1e-4);
    EXPECT_EQ(back.Maximized, v >= 105);
  }
  // A 3D view travels with a negative zoom and comes back positive.
  e.DisplayIn3D = 1;
  e.zobspos = -3.5;
  e.ZAngle = 0.25;
  std::int64_t size = 0;
  const TOnelineEnvironment back = RoundTrip(e, 483, &size);
  EXPECT_EQ(back.DisplayIn3D, 1);
  EXPECT_FLOAT_EQ(back.zoom, 200);
  EXPECT_DOUBLE_EQ(back.zobspos, -3.5);
  EXPECT_DOUBLE_EQ(back.ZAngle, 0.25);
}

TEST(OnelineEnvironments, TravelWithTheBinaryCase) {
  RegisterOptionClasses();
  RegisterCaseFileFormats();
  TTestFolder folder;
  const std::string file = folder.File("env.ksb");
  FreeOnelineEnvironmentList();
  TOnelineEnvironment e;
  e.onelinename = "One.ksd";
  OnelineEnvironmentList().push_back(e);
  e.onelinename = "Two.ksd";
  OnelineEnvironmentList().push_back(e);
  {
    TPowerSystem ps;
    TKsCaseFileData data;
    ASSERT_TRUE(SaveCaseByFormatCode(KsKSB, file, ps, data, 0, 0));
  }
  FreeOnelineEnvironmentList();
  {
    TPowerSystem ps;
    TKsCaseFileData data;
    ASSERT_TRUE(OpenCaseFile(ps, data, false, file, KsKSB, true, true, nullptr)) << data.LastFailure;
  }
  ASSERT_EQ(CountOnelineEnvironments(), 2);
  EXPECT_EQ(OnelineEnvironmentList()[1].onelinename, "Two.ksd");
  // A cut record fails cleanly.
  TMemoryStream s;
  TKsRecordWriter w(s, 483);
  StoreOnelineEnvironments(w, 483);
  s.SetSize(s.Size() - 3);
  s.Seek(0, TSeekOrigin::soBeginning);
  TKsRecordReader r(s, 483);
  EXPECT_ANY_THROW(LoadOnelineEnvironments(r, 483));
  EXPECT_EQ(CountOnelineEnvironments(), 2) << "a failed read keeps the list";
  FreeOnelineEnvironmentList();
}

}  // namespace
