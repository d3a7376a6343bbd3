// Base-case copies of objects and the present/base comparison. When the present case is
// set as the base case, each present object gets a base-case object that keeps its base
// values; reads in base, difference and change mode go through the base-case class, which
// compares present and base values with a per-field tolerance.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/core/KsObject.h"

struct TSingleValid {
  float Value = 0;
  bool IsValid = false;
};
struct TIntegerValid {
  std::int32_t Value = 0;
  bool IsValid = false;
};

// Base values of the fields a class registers with generic base-case storage, by position.
class TBCKsObjectHandleGeneric {
 public:
  std::vector<TSingleValid> PRIVATE_Values;
  std::vector<TIntegerValid> PRIVATE_Integers;
  std::vector<std::string> PRIVATE_Strings;
  std::vector<bool> PRIVATE_Booleans;

  // Stores the present object's value of a generically stored field (nothing otherwise).
  void StoreGenericFieldValue(const TKsObject& present, TKsObjectClass presentClass, TSGFieldTypeRec field);
  // The stored value of a field of the present class; false when the field is not stored here.
  bool GetGenericFieldValue(TKsObjectClass presentClass, TSGFieldTypeRec field, double& value, bool& valid) const;
  bool GetGenericFieldText(TKsObjectClass presentClass, TSGFieldTypeRec field, int digits, int rod,
                           std::string& text) const;
};

// Base-case classes that a layer above registers for present classes that name none
// themselves, and the lookup of a present object's copy for classes that keep their copy in a
// member of their own (null: none). Main thread, at start-up or when a base case is stored.
void RegisterBaseCaseClass(TKsObjectClass presentClass, TKsObjectClass bcClass);
TKsObjectClass RegisteredBaseCaseClass(TKsObjectClass presentClass);
using TBaseCasePointerLookup = TKsObject* (*)(const TKsObject& present);
void SetBaseCasePointerLookup(TBaseCasePointerLookup lookup);

// Shared comparison rules of present and base values.
namespace ks_basecase {
// True when the two numbers count as unchanged for the field of the present class.
bool ValuesEqualForBaseCase(TKsObjectClass presentClass, TSGFieldType field, std::int32_t location,
                            double present, double base);
bool FieldIsInteger(TKsObjectClass presentClass, TSGFieldType field, std::int32_t location);
// "_same_" when the object accepts blanks for the field, else empty.
std::string UnchangedFieldMarker(const TKsObject& obj, TSGFieldType field, std::int32_t location);
double ChangedOrDiffNumbersValue(TOutputType outputType, double baseValue, bool baseValid, double presentValue,
                                 bool presentValid, bool& valid);
std::string ChangedOrDiffStringsString(bool identifying, TOutputType outputType, const TKsObject& obj,
                                       TSGFieldType field, std::int32_t location, const std::string& base,
                                       bool baseExists, const std::string& present);
// bcClass formats the numbers (FormatBaseCaseNumber); null formats with FloatToStrWidth.
std::string ChangedOrDiffNumbersString(const TKsObjectClassInfo* bcClass, bool identifying, TOutputType outputType,
                                       const TKsObject& obj, TSGFieldType field, std::int32_t location, int digits,
                                       int rod, double baseValue, bool baseValid, double presentValue,
                                       bool presentValid);
// Reads of a field through the base-case object's own protocol.
std::string CompareSGGetFieldValueCommon(bool identifying, const TKsObject& obj, TOutputType outputType,
                                         TSGFieldType field, std::int32_t location, int digits, int rod);
std::string CompareSGGetFieldStringCommon(bool identifying, const TKsObject& obj, TOutputType outputType,
                                          TSGFieldType field, std::int32_t location, int digits, int rod);
double CompareSGGetValueCommon(const TKsObject& obj, TOutputType outputType, TSGFieldType field,
                               std::int32_t location, bool& valid);
}  // namespace ks_basecase

class TBCKsObject : public TKsObject {
 public:
  struct TClass : TKsObject::TClass {
    using TKsObject::TClass::TClass;
    // The present class this base-case class stands for; none at this level.
    virtual TKsObjectClass AssociatedObjectClass() const { return nullptr; }
    virtual std::string FormatBaseCaseNumber(double value, int digits, int rod) const;
    virtual bool GenericPreventStorageInBaseCase(TSGFieldType /*field*/, std::int32_t /*location*/) const {
      return false;
    }

    std::string objectName() const override;
    std::string objectNamePretty() const override;
    std::string objectPathPretty(TKsObjectClass dataModelClass) const override;
    TSGFieldTypeRecArray getKeyFields(int& count) const override;
    TSGFieldTypeRecArray getKeyFieldsSecondary(int& count) const override;
    std::unique_ptr<TSGFieldList> getExtraKeyFields() const override;
    std::string SGGetFieldAvail(TSGFieldType field, std::int32_t location, std::int32_t& MaxBusLoc,
                                IKsDataModel* dataModel) const override;
    std::string SGGetColHeader(TSGFieldType field, std::int32_t location) const override;
    // obj is the present object; its base-case object holds the base values.
    std::string CompareSGGetField(const TKsObject& obj, TOutputType outputType, TSGFieldType field,
                                  std::int32_t location, int digits, int rod) const override;
    double CompareSGGetValue(const TKsObject& obj, TOutputType outputType, TSGFieldType field,
                             std::int32_t location, bool& valid) const override;
    std::string ChangedOrDiffStringsString(const std::string& present, const std::string& base,
                                           TOutputType outputType, TSGFieldType field,
                                           bool basePresent) const override;

   protected:
    const TKsObjectClassInfo* Present() const {
      return static_cast<const TKsObjectClassInfo*>(AssociatedObjectClass());
    }
  };
  KS_CLASS(TBCKsObject, TKsObject)

 public:
  TBCKsObject();
  ~TBCKsObject() override;

  std::string fDataMaintainerStringSpec;
  std::string fDataMaintainerString;
  TBCKsObject* fBCDataMaintainer = nullptr;
  TBCKsObjectHandleGeneric BCKsObjectHandleGeneric;
  std::uint8_t LinkValid = 0;

  virtual std::string LinkValidString() const = 0;
  // Copies the present object's base values.
  virtual void UpdateCustom(const TKsObject& present, IKsDataModel* dataModel);
  virtual std::string GetPrimaryLabel() const { return {}; }
  virtual bool ObjectHasAtLeastOneLabel() const { return false; }
  // The present object a base-case copy stands for, when it keeps one (data maintainers do).
  virtual TKsObject* PresentObject() const { return nullptr; }

  std::string DataMaintainerString(bool showIfInherited) const {
    return showIfInherited ? fDataMaintainerString : fDataMaintainerStringSpec;
  }
  TKsObject* GetDataMaintainerUsed(std::string& theDescription) const override;
  bool CheckDataMaintainerDisplayFilter() const override;
  std::string getPrimaryLabelForObjectAsString(const std::string& encloser) const;
  std::string WhoAmIByKeyFieldStatusOriginalClass(TAuxDataKeyTypes how) const;

  std::string SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const override;
  double SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType,
                       bool& valid) const override;
  void ObjectNotify(TKsObject* notifier, TNotificationType notification) override;

 protected:
  const TBCKsObject::TClass& BCClass() const { return static_cast<const TBCKsObject::TClass&>(KsClass()); }
};
