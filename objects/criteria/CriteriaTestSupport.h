// A small class family for the tests of conditions and filters: items with an integer that
// may be blank, a text, a real, a date-time and a vector of reals; areas as their secondary
// filter class.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/core/KsClassLookup.h"
#include "objects/core/KsObjectContext.h"
#include "objects/core/ObjectsCore.h"
#include "objects/criteria/Filter.h"
#include "objects/expressions/MathParserFunctions.h"

class TCritArea : public TKsObject {
  KS_CLASS(TCritArea, TKsObject)
 public:
  std::int32_t FNumber = 0;
  std::string FName;
};
inline constexpr TKsFieldRow kCritAreaRows[] = {
    KsField<&TCritArea::FNumber>(ksfield::AreaNum, "AreaNum").Auth(1000),
    KsField<&TCritArea::FName>(ksfield::AreaName, "AreaName").Auth(1000),
};
inline KS_CLASS_IMPL(TCritArea, .Name = "CritArea", .Fields = kCritAreaRows, .Keys = KsKeys({ksfield::AreaNum, 0}))

class TCritItem : public TKsObject {
 public:
  struct TClass : TKsObject::TClass {
    using TKsObject::TClass::TClass;
    void SecondaryFilterClasses(std::vector<TKsObjectClass>& list) const override {
      list.push_back(&TCritArea::ClassObject);
    }
    bool isDateTimeField(TSGFieldType field, std::int32_t) const override { return field == ksfield::Date; }
  };
  KS_CLASS(TCritItem, TKsObject)
 public:
  std::int32_t FNumber = 0;
  bool FHasNumber = true;
  std::string FName;
  double FVolt = 0;
  double FDate = kBlankConditionDate;
  std::vector<double> FLevels;

  bool HasNumber() const { return FHasNumber; }
  std::int32_t Number() const { return FNumber; }
  void SetNumber(std::int32_t v) { FNumber = v; }
  bool sgGetValueVector(TSGFieldType field, std::int32_t, std::vector<double>& v) const override {
    if (field != ksfield::BGNominalkvRange) return false;
    v = FLevels;
    return true;
  }
};
inline constexpr TKsFieldRow kCritItemRows[] = {
    KsProperty<&TCritItem::Number, &TCritItem::SetNumber>(ksfield::BusNum, "BusNum")
        .Valid<&TCritItem::HasNumber>()
        .Auth(1000),
    KsField<&TCritItem::FName>(ksfield::BusName, "BusName").Auth(1000),
    KsField<&TCritItem::FVolt>(ksfield::BusPUVolt, "BusPUVolt").Auth(1000),
    KsField<&TCritItem::FDate>(ksfield::Date, "Date").Auth(1000),
    KsField<&TCritItem::FLevels>(ksfield::BGNominalkvRange, "BGNominalkvRange").WithKind(sgFieldTypeVector),
};
inline KS_CLASS_IMPL(TCritItem, .Name = "CritItem", .Fields = kCritItemRows, .Keys = KsKeys({ksfield::BusNum, 0}))

// Registers the object model once and empties the filter list around each test.
class TCriteriaTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static const bool once = [] {
      RegisterObjectsCore();
      RegisterExpressionFunctions();
      RegisterCriteria();
      KsObjectContext().Classes.Add(&TCritItem::ClassObject);
      KsObjectContext().Classes.Add(&TCritArea::ClassObject);
      return true;
    }();
    (void)once;
  }
  void SetUp() override { GlobalFilterList().ClearAll(); }
  void TearDown() override { GlobalFilterList().ClearAll(); }

  static TKsOwned<TCritItem> Item(std::int32_t number, const std::string& name = "", double volt = 0) {
    TKsOwned<TCritItem> item(new TCritItem());
    item->FNumber = number;
    item->FName = name;
    item->FVolt = volt;
    return item;
  }
  TFilter* AddFilter(const std::string& name, TFilterType logic = filtAnd,
                     TKsObjectClass cls = &TCritItem::ClassObject) {
    return GlobalFilterList().Add(std::make_unique<TFilter>(cls, name, logic));
  }
  // Adds a condition read from its stand-alone text; fails the test when it does not read.
  static TCondition* AddCondition(TFilter* filter, const std::string& text) {
    auto c = TCondition::ReadFromStringForStandAlone(filter->fKsObjectType, text);
    EXPECT_TRUE(c) << text;
    if (!c) return nullptr;
    TCondition* raw = TCondition::CreateBlank(filter, 0, filter->ConditionClassToCreate);
    raw->Assign(*c);
    return raw;
  }
};
