// Named model expressions: objects of the case that compute one value from up to eight fields
// of other objects, by an expression text over x1 to x8 or by a lookup table indexed by x1 and
// x2. The numeric kind ("ModelExpression") gives a number, the text kind
// ("ModelStringExpression") a text. Each data model keeps one list of each kind, sorted by
// name without regard to case. Evaluation never raises: it answers a valid flag and an error
// text beginning "ERROR: ".
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/core/KsExpressionVariables.h"
#include "objects/core/KsObject.h"
#include "objects/core/KsObjectServices.h"
#include "objects/expressions/ExpressionProgram.h"
#include "objects/modelcriteria/KsLookupTable.h"

class TKsDataModel;
class TKsRecordReader;
class TKsRecordWriter;

enum TCustomExpressionObjectStyle : std::uint8_t { ceosExpression, ceosLookup };

constexpr int kModelExpressionVariables = 8;
using TModelExpressionVariables = std::array<std::unique_ptr<TVariableObject>, kModelExpressionVariables>;

class TCustomExpressionObject : public TKsObject {
 public:
  struct TClass : TKsObject::TClass {
    using TKsObject::TClass::TClass;
    std::vector<TKsObjectClass> SubObjectClasses() const override;
    TSubObjectClassKind SubObjectClassKind(TKsObjectClass cls) const override;
  };
  KS_CLASS(TCustomExpressionObject, TKsObject)
 public:
  TCustomExpressionObject(const std::string& expression = {}, TModelExpressionVariables variables = {},
                          const std::string& name = {}, TKsDataModel* model = nullptr);
  ~TCustomExpressionObject() override;
  TCustomExpressionObject(const TCustomExpressionObject&) = delete;
  TCustomExpressionObject& operator=(const TCustomExpressionObject&) = delete;

  virtual bool IsTextKind() const { return false; }
  const std::string& GetName() const { return MyExpName; }
  // Numeric kind: an enabled override, the reference value, else the expression or the table.
  double Evaluate(bool& valid, bool returnReferenceStateValue, std::string& error);
  // Text kind.
  std::string EvaluateToString(bool& valid, std::string& error);
  // Binds x1 to x8 to the value slots by their fields' kinds and compiles the text; a text
  // that does not compile leaves no program and a line in the message log.
  void Compile();
  void ClearVariables();
  void SetVariable(int slot, std::unique_ptr<TVariableObject> variable);  // slot from 0
  // Frees the variables that read the object (it is going); true when there were any.
  bool RemoveObjectReferences(const TKsObject* obj);
  bool FoundObjectReference(const TKsObject* obj) const;

  using TKsObject::GetFieldEnabled;
  std::int8_t GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                              std::string& explanation) const override;
  void CheckForCircularReferences() override;
  bool HasCircularReference(bool check) const override;
  std::string whoAmI(TIDType, bool) const override { return MyExpName; }
  std::string whoAmI(TIDType, int) const override { return MyExpName; }
  IKsDataModel* getDataModel() const override;
  void GetDependencies(std::vector<TKsObject*>& list, IKsDataModel* dataModel) const override;
  bool ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass subClass) override;
  void WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass subClass,
                       int indent) const override;
  bool IsOverridden() const;

  // Field entry (the rows call these).
  bool RenameFromField(const std::string& text);
  bool SetObjectFromText(int slot, const std::string& text);
  bool SetVariableFromText(int slot, const std::string& text);
  void SetExpressionText(const std::string& text);

  std::string MyExpName;
  std::string Expression;
  TModelExpressionVariables Variables;
  IExpressionPtr ExpressionPtr;
  std::array<double, kModelExpressionVariables> VariableValuesDbl{};
  std::array<std::string, kModelExpressionVariables> VariableValuesUStr;
  bool Evaluating = false;
  mutable bool CircularReferenceFound = false;
  TCustomExpressionObjectStyle Style = ceosExpression;
  TLookupTable Lookup;
  double ReferenceStateValue = 0;
  bool ReferenceStateValueValid = false;
  std::string ReferenceStateError;
  std::string fTheMemo;
  TKsDataModel* dm = nullptr;

 protected:
  bool GatherVariableValues(std::string& error);
  double LookupValue(bool& valid, std::string& error) const;
};

class TCustomExpressionObjectStr : public TCustomExpressionObject {
 public:
  struct TClass : TCustomExpressionObject::TClass {
    using TCustomExpressionObject::TClass::TClass;
    std::vector<TKsObjectClass> SubObjectClasses() const override { return {}; }
  };
  KS_CLASS(TCustomExpressionObjectStr, TCustomExpressionObject)
 public:
  using TCustomExpressionObject::TCustomExpressionObject;
  bool IsTextKind() const override { return true; }
};

// One kind's list, kept in name order (trimmed, upper-cased comparison).
class TCustomExpressionObjectList {
 public:
  TCustomExpressionObjectList(TKsDataModel* model, bool textKind) : theDataModel(model), TextKind(textKind) {}
  TCustomExpressionObjectList(const TCustomExpressionObjectList&) = delete;
  TCustomExpressionObjectList& operator=(const TCustomExpressionObjectList&) = delete;

  int Count() const { return static_cast<int>(Items.size()); }
  TCustomExpressionObject* Item(int index) const { return Items[static_cast<std::size_t>(index)].get(); }
  TCustomExpressionObject* FindSortedCustomExpressionObject(const std::string& name, int& insertPosition) const;
  // Takes the expression unless its name is in the list (the caller keeps it then).
  bool AddIt(TKsOwned<TCustomExpressionObject>& expression);
  TCustomExpressionObject* FindExpression(const std::string& name) const {
    int position = 0;
    return FindSortedCustomExpressionObject(name, position);
  }
  TCustomExpressionObject* FindExpression(const std::string& name, bool createIfNotFound, bool& newOneCreated);
  double Evaluate(const std::string& name, bool& valid, bool returnReferenceStateValue);
  std::string EvaluateString(const std::string& name, int digits, int rod);
  std::string EvaluateStrExp(const std::string& name, bool& valid);
  void TryRelinkingVariablesUsingSaveUnlinkedStringForRecheckDuringReadInfo();
  void RemoveObjectReferences(const TKsObject* obj);
  bool FoundObjectReference(const TKsObject* obj) const;
  void EvaluateAllInReferenceState();
  void SortByName();
  void RecompileAll();
  bool Remove(const TCustomExpressionObject* expression);
  void ClearAll() { Items.clear(); }

  TKsDataModel* theDataModel;
  const bool TextKind;

 private:
  std::vector<TKsOwned<TCustomExpressionObject>> Items;
};

// The block of model expressions in the binary case file.
void WriteCustomExpressionObjectsToStream(TKsRecordWriter& s, const TCustomExpressionObjectList& numeric,
                                          const TCustomExpressionObjectList& text);
void ReadCustomExpressionObjectsFromStream(TKsRecordReader& s, TKsDataModel* model,
                                           TCustomExpressionObjectList& numeric, TCustomExpressionObjectList& text);
