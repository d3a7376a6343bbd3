#include "objects/core/KsBCDataMaintainer.h"

#include <gtest/gtest.h>

#include "objects/core/KsDataMaintainers.h"
#include "objects/core/KsObjectSettings.h"

namespace {
struct TModeModel : IKsDataModel {
  TOutputType mode = otPresent;
  TOutputType OutputType() const override { return mode; }
};
struct TBaseCaseServices : IKsDataMaintainerServices {
  TKsObjectClass BaseCaseClass() override { return &TBCDataMaintainer::ClassObject; }
};
}  // namespace

TEST(BCDataMaintainer, KeepsContactsForComparisonAndLeadsToThePresentMaintainer) {
  TBaseCaseServices services;
  SetDataMaintainerServices(&services);
  TModeModel model;
  TDataMaintainerList list;
  TDataMaintainer* m = list.CreateDataMaintainer("Ops", &model);
  m->SetStringProperty(0, "Ann");
  {
    TBCDataMaintainer copy(*m);
    EXPECT_EQ(m->getBCasePointer(), &copy);
    EXPECT_EQ(copy.PresentObject(), m);
    m->SetStringProperty(0, "Bob");
    model.mode = otBase;
    EXPECT_EQ(m->SGGetField(ksfield::String, 1, 0, 0), "Ann");
    model.mode = otDiff;
    EXPECT_EQ(m->SGGetField(ksfield::String, 1, 0, 0), "Bob|Ann");
    model.mode = otChange;
    EXPECT_EQ(m->SGGetField(ksfield::String, 0, 0, 0), "Ops");
    model.mode = otPresent;

    // A base-case object whose maintainer copy is this one reaches the present maintainer.
    TBCKsDataObject other;
    other.fBCDataMaintainer = &copy;
    std::string description;
    EXPECT_EQ(other.GetDataMaintainerUsed(description), m);
    other.fBCDataMaintainer = nullptr;
  }
  EXPECT_EQ(m->getBCasePointer(), nullptr);
  TBCDataMaintainer orphan(*m);
  list.RemoveDataMaintainer(m);
  EXPECT_EQ(orphan.PresentObject(), nullptr);
  SetDataMaintainerServices(nullptr);
}
