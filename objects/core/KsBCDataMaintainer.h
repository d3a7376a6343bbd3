// The base-case copy of a data maintainer: its name and contact texts when the base case was
// stored, and a reference to the maintainer it stands for, so that base-case objects can
// reach the present maintainer (display filter) and grids compare the contact texts.
#pragma once

#include <string>
#include <vector>

#include "objects/core/KsBCDataObject.h"

class TDataMaintainer;

class TBCDataMaintainer : public TBCKsDataObject {
 public:
  struct TClass : TBCKsDataObject::TClass {
    using TBCKsDataObject::TClass::TClass;
    TKsObjectClass AssociatedObjectClass() const override;
    std::string CompareSGGetField(const TKsObject& obj, TOutputType outputType, TSGFieldType field,
                                  std::int32_t location, int digits, int rod) const override;
  };
  KS_CLASS(TBCDataMaintainer, TBCKsDataObject)

 public:
  TBCDataMaintainer() = default;
  // Copies the name and contact texts and becomes the maintainer's base-case copy.
  explicit TBCDataMaintainer(TDataMaintainer& maintainer);
  ~TBCDataMaintainer() override;

  std::string fName;
  std::vector<std::string> fStringProperties;

  TKsObject* PresentObject() const override;
  // Becomes the base-case copy of that maintainer, or of none (the copy is then marked as
  // having no present maintainer).
  void LinkToPresent(TDataMaintainer* maintainer);
  std::string LinkValidString() const override;
  void UpdateCustom(const TKsObject& present, IKsDataModel* dataModel) override;
  std::string SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const override;
  void ObjectNotify(TKsObject* notifier, TNotificationType notification) override;

 private:
  TDataMaintainer* fMaintainer = nullptr;
};
