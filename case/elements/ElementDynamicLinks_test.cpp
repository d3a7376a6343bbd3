// Links of elements to transient results and dynamic models, and the transformer's identity.
#include <gtest/gtest.h>

#include <memory>

#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/ElementTestOptions.h"
#include "case/elements/SwitchedShunt.h"
#include "case/testing/CaseBuilder.h"

namespace {
class TCounted : public TKsObject {
 public:
  explicit TCounted(int& freed) : freed_(freed) {}
  ~TCounted() override { ++freed_; }

 private:
  int& freed_;
};
}  // namespace

TEST(ElementLinks, ResultInputIsReplacedAndOutageStateKeptInRange) {
  TBus bus;
  int freed = 0;
  bus.SetTransientResultInput(TKsOwned<TKsObject>(new TCounted(freed)));
  EXPECT_NE(bus.GetTransientResultInput(), nullptr);
  bus.SetTransientResultInput(TKsOwned<TKsObject>(new TCounted(freed)));
  EXPECT_EQ(freed, 1) << "the old input is freed";
  bus.SetTransientResultInput(nullptr);
  EXPECT_EQ(freed, 2);
  EXPECT_FALSE(bus.TSRI_HasSomeDataSaved());
  bus.SetInOutage(3);
  bus.SetInOutage(5);
  EXPECT_EQ(bus.InOutage(), 3);
}

TEST(ElementLinks, ShuntModelAndTransformerIdentity) {
  TFactoryOptions options;
  TPowerSystem ps{"links"};
  TCaseBuilder b{ps};
  b.Bus(1).Bus(2).Shunt(1, "1", 10).Transformer(1, 2, "1", 0, 0.1, 1.0, 0);
  EXPECT_EQ(b.LastShunt()->GetTSGenericObjectByFieldState(0), nullptr) << "no models";
  TTRLine* line = ps.PSFindBus(1)->FindLine(ps.PSFindBus(2), "1");
  ASSERT_NE(line, nullptr);
  if (!line->pxf) {
    line->pxf = std::make_unique<TXFormer>();
    line->pxf->TheLine = line;
  }
  EXPECT_EQ(line->pxf->asLine(), line);
  EXPECT_EQ(line->pxf->whoAmI(idNum, 0), line->whoAmI(idNum, 0));
  EXPECT_EQ(line->pxf->GetTXObject(), nullptr);
}
