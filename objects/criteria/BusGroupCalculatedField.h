// Bus-group calculated fields: one numeric field aggregated (minimum ... count) over the
// objects of a class that a grouping object holds, shown as field 1436 of every class.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "objects/core/KsObject.h"
#include "objects/criteria/Filter.h"

class TKsGenericDataModel;
class TStream;

enum TBGCalculatedFieldOperation : std::uint8_t {
  bgcfoMinimum, bgcfoMaximum, bgcfoSum, bgcfoAverage, bgcfoMedian, bgcfoVariance, bgcfoStdDev, bgcfoCount
};
enum TBGCalculatedFieldBlankEntries : std::uint8_t { bgcfbeAsZeros, bgcfbeIgnore };

// The aggregate of the values in their order (the median sorts them); 0 for none.
double AggregateCalculatedFieldValues(TBGCalculatedFieldOperation op, std::vector<double>& values);

class TBGCalculatedFieldCondition : public TCondition {
  KS_CLASS(TBGCalculatedFieldCondition, TCondition)
};

class TBGCalculatedField : public TKsObject, public IKsCalculatedField {
 public:
  struct TClass : TKsObject::TClass {
    using TKsObject::TClass::TClass;
    std::unique_ptr<TSGFieldList> PriorityFields(const TSGFieldList& pasteFields,
                                                 TAuxDataKeyTypes keyType) const override;
    bool PromptRegardingRequiredFieldsThatAreNotKeysWhenWriting() const override { return true; }
    std::vector<TKsObjectClass> SubObjectClasses() const override;
    TSubObjectClassKind SubObjectClassKind(TKsObjectClass cls) const override;
  };
  KS_CLASS(TBGCalculatedField, TKsObject)
 public:
  TBGCalculatedField() : TBGCalculatedField("", nullptr, nullptr) {}
  TBGCalculatedField(const std::string& name, TKsGenericDataModel* model, TKsObjectClass cls);
  ~TBGCalculatedField() override;

  std::string Name;
  TKsGenericDataModel* DataModel = nullptr;
  TKsObjectClass KsObjectClass = nullptr;
  std::vector<TKsObject*> CachedObjectVector;
  std::vector<double> CachedValueVector;
  bool UseTheFilter = true;
  std::unique_ptr<TFilter> Filter;
  TSGFieldType UseSGFieldType = 0;
  std::int32_t UseBusLoc = 0;
  bool UseAbsoluteValue = false;
  TBGCalculatedFieldOperation Operation = bgcfoMinimum;
  TBGCalculatedFieldBlankEntries TreatBlankEntries = bgcfbeAsZeros;
  bool FEvaluating = false;
  bool CircularReferenceFound = false;

  void SetName(const std::string& text);
  void SetKsObjectClass(TKsObjectClass cls) { KsObjectClass = cls; }
  TKsObjectClass FindCalculatedFieldClass(const std::string& name) const;
  static TKsObjectClass DefaultCalculatedFieldClass(const TKsGenericDataModel* model);
  double CalculateValue(const TKsObject* obj, bool& isInteger, bool& valid);
  double GetTheValue(const TKsObject& obj);
  bool SetOperationText(const std::string& text);

  // IKsCalculatedField
  std::string GetName() const override { return Name; }
  TKsObjectClass GetKsObjectClass() const override { return KsObjectClass; }
  bool Evaluating() const override { return FEvaluating; }
  void SetCircularReferenceFound(bool value) override { CircularReferenceFound = value; }
  std::string GetTheValueAsString(const TKsObject& obj, int width, int decimals) override;
  bool GetTheValue(const TKsObject& obj, double& value) override;

  IKsDataModel* getDataModel() const override;
  void GetDependencies(std::vector<TKsObject*>& list, IKsDataModel* dataModel) const override;
  bool ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass subClass) override;
  void WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass subClass,
                       int indent) const override;
  void WriteInfo(TStream& S, int version) const;
  void ReadInfo(TStream& S, int version);
};

class TBGCalculatedFieldList : public IKsCalculatedFieldList {
 public:
  TBGCalculatedFieldList() = default;
  virtual ~TBGCalculatedFieldList();
  TBGCalculatedFieldList(const TBGCalculatedFieldList&) = delete;
  TBGCalculatedFieldList& operator=(const TBGCalculatedFieldList&) = delete;

  int Count() const override { return static_cast<int>(items_.size()); }
  TBGCalculatedField* Item(int index) override;
  TBGCalculatedField* Add(TKsOwned<TBGCalculatedField> field);
  int RemoveIt(TBGCalculatedField* field);
  void ClearAll() { items_.clear(); }
  TBGCalculatedField* FindCalculatedField(const std::string& name) const;
  int FindCalculatedFieldIndex(const std::string& name) const;
  void WriteInfo(TStream& S, int version) const;
  void ReadInfo(TKsGenericDataModel* model, TStream& S, int version);

 private:
  std::vector<TKsOwned<TBGCalculatedField>> items_;
};

TBGCalculatedFieldList& GlobalCalculatedFieldList();
