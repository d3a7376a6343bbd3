// Variables of expressions, conditions and filters: a field (or a named expression) read from
// the object an expression is evaluated for, optionally from values recorded before a
// contingency was applied; value histories of network elements; "<FIELD>" and
// "<EXPRESSION>" reference texts; and unique label texts of objects.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "objects/core/KsObject.h"

class TKsDVector;

// One field (type and location) and how its value is read.
class TVariable {
 public:
  TVariable(TSGFieldType field, std::int32_t location, bool blankIsZero, bool evaluateInRef)
      : fsgFieldType(field), fBusLoc(location), BlankIsZero(blankIsZero), EvaluateInRef(evaluateInRef) {}
  virtual ~TVariable() = default;

  // Setting the field or the location forgets the looked-up value type.
  TSGFieldType sgFieldType() const { return fsgFieldType; }
  void setSgFieldType(TSGFieldType field) {
    fsgFieldType = field;
    FieldTypeType = sgFieldTypeUseDefault;
  }
  std::int32_t BusLoc() const { return fBusLoc; }
  void setBusLoc(std::int32_t location) {
    fBusLoc = location;
    FieldTypeType = sgFieldTypeUseDefault;
  }

 private:
  TSGFieldType fsgFieldType;
  std::int32_t fBusLoc;

 public:
  bool BlankIsZero;                 // a blank value reads as 0
  TMetaType MetaType = mtNone;      // mtNone: the value itself
  bool EvaluateInRef;               // read in the reference (base-case) state
  TSGFieldTypeType FieldTypeType = sgFieldTypeUseDefault;
};

// A variable bound to one object or standing for a named expression.
class TVariableObject : public TVariable {
 public:
  TVariableObject(TKsObject* obj, std::string expressionName, TSGFieldType field, std::int32_t location,
                  bool blankIsZero, bool evaluateInRef)
      : TVariable(field, location, blankIsZero, evaluateInRef), ExpressionName(std::move(expressionName)),
        ksobject(obj) {}

  // "object : field description", the expression name, or "ERROR: in Object".
  std::string StringDescription() const;

  std::string SaveUnlinkedStringForRecheckDuringReadInfo;  // kept while the variable is not linked yet
  std::string ExpressionName;
  TKsObject* ksobject;  // not owned
};

// Values of fields over a sequence of indices (time points and the like).
struct THistoryRecord {
  std::int32_t index;
  std::uint16_t field;
  float value;
};
class THistory {
 public:
  void Add(std::int32_t index, TSGFieldType field, float value) {
    records_.push_back({index, static_cast<std::uint16_t>(field), value});
    sorted_ = records_.size() < 2 || (sorted_ && records_[records_.size() - 2].index <= index);
  }
  int Count() const { return static_cast<int>(records_.size()); }
  // The value stored for the index and field type; 0 and not found when there is none.
  float RetrieveValueAtIndex(std::int32_t index, TSGFieldType field, bool& found);
  // The field type's records in ascending index order; null when there are none.
  std::unique_ptr<std::vector<THistoryRecord>> RetrieveAllValues(TSGFieldType field) const;

 private:
  std::vector<THistoryRecord> records_;
  bool sorted_ = true;  // records_ ascending by index
};

// ---- Values recorded before a contingency, keyed by object, field and location
class TVariableObjectKeyValueDictionary {
 public:
  void ResetDictionary() {
    entries_.clear();
    ReferenceValuesHaveBeenPopulated = false;
  }
  // The first value recorded for a key stays.
  void AddOne(const TKsObject* obj, TSGFieldType field, std::int32_t location, double value, const std::string& text);
  bool FindValue(const TKsObject* obj, TSGFieldType field, std::int32_t location, double& value,
                 std::string& text) const;
  std::size_t Count() const { return entries_.size(); }

  bool ReferenceValuesHaveBeenPopulated = false;

 private:
  struct TKey {
    const TKsObject* KsObject;
    TSGFieldType SGFieldType;
    std::int32_t BusLoc;
    bool operator==(const TKey&) const = default;
  };
  struct THash {
    std::size_t operator()(const TKey& k) const noexcept;
  };
  struct TValue {
    double ValDouble;
    std::string ValString;
  };
  std::unordered_map<TKey, TValue, THash> entries_;
};

// Variables of an expression at positions 1 to 8 (index 0 is position 1); empty positions null.
using TVariableList = std::array<TVariable*, 8>;

// Reads every present variable for the object: numeric values into theVector at the position,
// texts into theStringList at position - 1 (grown as needed). False when a value is invalid.
bool GetExpressionVariables(const TKsObject& obj, TVariableList& theVariables, TKsDVector& theVector,
                            std::vector<std::string>& theStringList);

// ---- "<FIELD>name" and "<EXPRESSION>name" references
enum TKsReferenceKind : std::uint8_t { rkNone = 0, rkExpression = 1, rkField = 2 };
// Reads a reference text for an object (null: the root class); the text is rewritten with
// its canonical prefix when something is found.
void ParseFieldOrExpressionReference(const TKsObject* obj, IKsDataModel* dataModel, std::string& text,
                                     TKsReferenceKind& kind, TSGFieldType& field, std::int32_t& location,
                                     bool& found, TKsObject*& expression);
// The reference's value: the expression's, the field's present value, else 0.
double EvaluateFieldOrExpressionReference(const TKsObject& obj, IKsDataModel* dataModel, std::string& text);

// The calculated field (1436) or named expression (436, 3354) a field type and index stand for.
struct TKsCalculatedFieldRef {
  IKsCalculatedField* CalcField = nullptr;
  TKsObject* Expression = nullptr;
};
TKsCalculatedFieldRef GetCalculatedFieldObjectByIndex(TSGFieldType field, std::int32_t index, TKsObjectClass cls);

// ---- Unique labels
std::string generateUniqueLabel(const TKsObject& obj);
// "OBJECTNAME 'label'" for an object with a primary label; otherwise a generated label that
// is registered as its primary label. Empty without a data model or label manager.
std::string assignUniqueLabel(TKsObject& obj);
