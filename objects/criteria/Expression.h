// Custom expressions: formulas over up to eight variables (x1..x8), attached to one object
// class and shown as extra fields of its objects (436 numeric, 3354 text).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "objects/core/KsExpressionVariables.h"
#include "objects/core/KsObject.h"
#include "objects/expressions/ExpressionProgram.h"

class TStream;

class TCustomExpression : public TKsObject {
 public:
  struct TClass : TKsObject::TClass {
    using TKsObject::TClass::TClass;
    std::unique_ptr<TSGFieldList> RequiredFieldsThatAreNotKeys() const override;
    bool PromptRegardingRequiredFieldsThatAreNotKeysWhenWriting() const override { return true; }
    std::unique_ptr<TSGFieldList> PriorityFields(const TSGFieldList& pasteFields,
                                                 TAuxDataKeyTypes keyType) const override;
    bool PutDataAllowBlanksClass(TSGFieldType field) const override;
    bool sgBusLocIncreasesDynamically(TSGFieldType field) const override;
  };
  KS_CLASS(TCustomExpression, TKsObject)
 public:
  static constexpr int kVariableCount = 8;
  TCustomExpression() = default;
  explicit TCustomExpression(TKsObjectClass cls) : KsObjectClass(cls) {}
  // Takes the variables over.
  TCustomExpression(const std::string& text, std::array<std::unique_ptr<TVariable>, kVariableCount> variables,
                    TKsObjectClass cls);
  ~TCustomExpression() override;

  bool CircularReferenceFound = false;
  bool Evaluating = false;
  IExpressionPtr ExpressionPtr;
  std::array<double, kVariableCount> VariableValuesDbl{};
  std::array<std::string, kVariableCount> VariableValuesUStr;
  std::string MyExpName;
  TKsObjectClass KsObjectClass = nullptr;
  std::string Expression;
  std::array<std::unique_ptr<TVariable>, kVariableCount> Variables;

  // Error text of the compilation; empty when it compiled.
  std::string CompileExpression();
  bool LoadVariableValues(const TKsObject& obj);
  double EvaluateForObject(const TKsObject& obj, bool& valid);
  std::string EvaluateStringForObject(const TKsObject& obj, bool& valid);
  bool GetCircularReferenceFound() const { return CircularReferenceFound; }
  void SetCircularReferenceFound() { CircularReferenceFound = true; }
  bool HasCircularReference(bool /*check*/) const override { return CircularReferenceFound; }
  int NumUsedVariables() const;
  virtual void CopyToAnotherSystem(const TKsObject& source, IKsDataModel* targetModel);
  void GetDependencies(std::vector<TKsObject*>& list, IKsDataModel* dataModel) const override;
  int EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const override;

  // Field helpers of the rows.
  std::string VariableText(std::int32_t k) const;
  void SetVariableText(std::int32_t k, const std::string& text);
  std::string FlagText(std::int32_t k, bool evalInRef) const;
  void SetFlag(std::int32_t k, bool evalInRef, const std::string& text);
  bool IsTextExpression() const;
};

class TCustomExpressionStr : public TCustomExpression {
  KS_CLASS(TCustomExpressionStr, TCustomExpression)
 public:
  using TCustomExpression::TCustomExpression;
};

// The expressions of one kind for every class, in order of creation; owns them.
class TCustomExpressionList : public IKsCustomExpressionList {
 public:
  explicit TCustomExpressionList(bool storesStrings) : storesStrings_(storesStrings) {}
  virtual ~TCustomExpressionList();
  TCustomExpressionList(const TCustomExpressionList&) = delete;
  TCustomExpressionList& operator=(const TCustomExpressionList&) = delete;

  bool ListStoresStringExpressions() const { return storesStrings_; }
  int Count() const { return static_cast<int>(items_.size()); }
  TCustomExpression* Item(int index) const;
  TCustomExpression* AddIt(TKsOwned<TCustomExpression> expression);
  void Delete(int index);
  int RemoveIt(TCustomExpression* expression);
  void ClearAll();
  int NumUsedVariables() const;
  void Reparse();
  int CountOfClass(TKsObjectClass cls) const;
  TCustomExpression* GetKthInstanceOfObject(TKsObjectClass cls, int k) const;
  std::string GetObjectTypeFor(int index) const;
  // "Type:n"; with create, the missing expressions of the class up to n are appended.
  TCustomExpression* FindExpression(const std::string& descriptor, bool create, bool& created);
  std::string EvaluateStrExp(const TKsObject& obj, std::int32_t location, bool& valid);
  void WriteInfo(TStream& S, int version) const;
  void ReadInfo(TStream& S, int version);

  // IKsCustomExpressionList: the fields 436 / 3354 of every object.
  std::string GetFieldAvail(TKsObjectClass cls, std::int32_t location, std::int32_t& maxBusLoc) override;
  std::string GetColHeader(TKsObjectClass cls, std::int32_t location) override;
  std::string GetDescription(TKsObjectClass cls, std::int32_t location) override;
  std::string EvaluateString(const TKsObject& obj, std::int32_t location, int width, int decimals) override;
  double Evaluate(const TKsObject& obj, std::int32_t location, bool& valid) override;
  std::int32_t GetBusLocFromName(TKsObjectClass cls, const std::string& name) override;
  TKsObject* GetKthInstanceOfObjectType(TKsObjectClass cls, int k) override { return GetKthInstanceOfObject(cls, k); }

 private:
  bool storesStrings_;
  std::vector<TKsOwned<TCustomExpression>> items_;
};

TCustomExpressionList& GlobalCustomExpressionList();
TCustomExpressionList& GlobalCustomExpressionStrList();
// Compiles every expression of both lists (not while a list is being read).
void ReparseAllCustomExpressions();
