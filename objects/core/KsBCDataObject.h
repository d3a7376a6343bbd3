// The base-case copy of a data object: besides what every base-case copy keeps, the object's
// labels, memo and custom values at the time the base case was stored.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "objects/core/KsBaseCase.h"
#include "objects/core/KsDataObject.h"

class TBCKsDataObject : public TBCKsObject {
 public:
  struct TClass : TBCKsObject::TClass {
    using TBCKsObject::TClass::TClass;
    std::string SGGetFieldAvail(TSGFieldType field, std::int32_t location, std::int32_t& MaxBusLoc,
                                IKsDataModel* dataModel) const override;
    std::string SGGetColHeader(TSGFieldType field, std::int32_t location) const override;
    std::string sgGetFieldDescription(TSGFieldType field, std::int32_t location) const override;
    std::string CompareSGGetField(const TKsObject& obj, TOutputType outputType, TSGFieldType field,
                                  std::int32_t location, int digits, int rod) const override;
  };
  KS_CLASS(TBCKsDataObject, TBCKsObject)

 public:
  std::unique_ptr<std::vector<std::string>> MyBCObjectLabels;  // primary first; absent: none
  std::unique_ptr<TCustomField> CustomFields;
  std::string TheMemo;

  std::string LinkValidString() const override { return {}; }
  void UpdateCustom(const TKsObject& present, IKsDataModel* dataModel) override;
  std::string GetPrimaryLabel() const override;
  bool ObjectHasAtLeastOneLabel() const override { return MyBCObjectLabels != nullptr; }

  double GetCustomValue(int i, bool& isdefined) const;
  std::int32_t GetCustomInteger(int i, bool& isdefined) const;
  std::string GetCustomString(int i) const;
  std::string GetCustomFloatText(int i, int width, int decimals) const;
  std::string GetCustomIntegerText(int i) const;

  std::string SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const override;
  double SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType,
                       bool& valid) const override;
};
