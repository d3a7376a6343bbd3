// Conditions: one test of one field of an object (or of its membership in another filter)
// against one or two values, with the text forms in which they are typed and stored.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "objects/core/KsObject.h"
#include "objects/criteria/CtgIteratedLinear.h"

class TFilter;
class TStream;
class TCircularListBoxGeneric;

enum TConditionType : std::uint8_t {
  condBetween, condNotBetween, condEqual, condNotEqual, condGreater, condLess, condGreaterEqual,
  condLessEqual, condStringContain, condStringStart, condIntegerRange, condAscending, condDescending,
  condNotStringContain, condNotStringStart, condNotIntegerRange, condMeetsFilter, condNotMeetsFilter,
  condIsBlank, condIsNotBlank, condAboutEqual, condNotAboutEqual, condBefore, condAfter, condBeforeOn,
  condAfterOn, condBetweenDateTimes, condNotBetweenDateTimes, condNone
};
constexpr int kConditionTypeCount = condNone + 1;

enum TConditionValueType : std::uint8_t { condvaluetypeConstant, condvaluetypeVariable, condvaluetypeExpression };

// A set of condition kinds, one bit per kind.
using TConditionTypes = std::uint32_t;
constexpr TConditionTypes CondBit(TConditionType t) { return 1u << t; }
constexpr bool InSet(TConditionTypes set, TConditionType t) { return (set & CondBit(t)) != 0; }
constexpr TConditionTypes CondRange(int first, int last) {
  TConditionTypes s = 0;
  for (int k = first; k <= last; ++k) s |= 1u << k;
  return s;
}
inline constexpr TConditionTypes NumericConditionTypes = CondRange(0, 9) | CondRange(13, 14) | CondRange(18, 21);
inline constexpr TConditionTypes IntegerConditionTypes = CondRange(0, 10) | CondRange(13, 15) | CondRange(18, 21);
inline constexpr TConditionTypes StringConditionTypes = CondRange(0, 9) | CondRange(13, 14) | CondRange(18, 19);
inline constexpr TConditionTypes DateConditionTypes = CondRange(22, 27);
inline constexpr TConditionTypes FilterConditionTypes = CondRange(16, 17);
inline constexpr TConditionTypes RangeConditionTypes = CondBit(condIntegerRange) | CondBit(condNotIntegerRange);
inline constexpr TConditionTypes NoValueConditionTypes = CondRange(11, 12) | CondRange(18, 19);
inline constexpr TConditionTypes StringOpConditionTypes = CondRange(8, 9) | CondRange(13, 14);
inline constexpr TConditionTypes TwoValueConditionTypes = CondRange(0, 1) | CondRange(20, 21) | CondRange(26, 27);
inline constexpr TConditionTypes TextValueConditionTypes = CondRange(8, 10) | CondRange(13, 15);

// The blank date-time (1 January of year 1).
inline constexpr double kBlankConditionDate = -693594.0;

extern const char* const ConditionTypeCaptions[kConditionTypeCount];
extern const char* const ConditionValueTypeCaptions[3];
extern const char* const MetaTypeNames[6];
std::string SecondValueSeparatorWord(TConditionType t);
std::string ConditionTypeToKeyword(TConditionType t);
// Also accepts the older spellings; false when the text names no kind.
bool KeywordToConditionType(const std::string& text, TConditionType& t);

// The values a condition is made of (the arguments of its constructors, in their order).
struct TConditionValues {
  TSGFieldType field = 0;
  std::int32_t location = 0;
  TConditionType kind = condBetween;
  float value = 0;
  float othervalue = 0;
  std::string str;
  std::string otherstr;
  bool useAbsolute = false;
  std::int32_t intvalue = 0;
  std::int32_t intothervalue = 0;
  double datetime = kBlankConditionDate;
  double otherdatetime = kBlankConditionDate;
};

// A sort value: missing, a number or a text.
using TSortValue = std::variant<std::monostate, double, std::string>;

class TCondition : public TCriteria, public ICTGIteratedLinearValidation {
 public:
  struct TClass : TCriteria::TClass {
    using TCriteria::TClass::TClass;
    std::unique_ptr<TSGFieldList> RequiredFieldsThatAreNotKeys() const override;
    std::unique_ptr<TSGFieldList> PriorityFields(const TSGFieldList& pasteFields,
                                                 TAuxDataKeyTypes keyType) const override;
    void addFileFormatFields(TSGFieldList& fieldList) const override;
    void SecondaryFilterClasses(std::vector<TKsObjectClass>& list) const override;
    bool HasSomeSecondaryFilterClasses() const override;
    TKsObjectClass AutomaticSuppDataContainmentFrom() const override;
  };
  KS_CLASS(TCondition, TCriteria)
 public:
  TCondition() = default;
  ~TCondition() override;

  // A new condition of class cls (null: TCondition) holding the values. With a filter it is
  // numbered (a number below 1 takes the smallest free one) and handed to the filter, which
  // owns it; without, the caller owns it (TKsOwned).
  static TCondition* Create(TFilter* filter, std::int32_t number, const TConditionValues& values,
                            TKsObjectClass cls = nullptr);
  static TCondition* CreateBlank(TFilter* filter, std::int32_t number, TKsObjectClass cls = nullptr);

  std::int32_t fMyConditionNumber = 0;
  TFilter* fMyFilter = nullptr;
  TSGFieldType condsgFieldType = 0;
  std::int32_t condBusLoc = 0;
  TConditionType condtype = condBetween;
  float value = 0;
  float othervalue = 0;
  std::int32_t intvalue = 0;
  std::int32_t intothervalue = 0;
  mutable std::string str;  // a field name is replaced by its canonical name once resolved
  mutable std::string otherstr;
  double datetime = kBlankConditionDate;
  double otherdatetime = kBlankConditionDate;
  mutable bool TriedSavedStrLookup = false;
  mutable bool TriedSavedOtherStrLookup = false;
  mutable TSGFieldType SavedstrSGFieldType = 0;
  mutable TSGFieldType SavedotherstrSGFieldType = 0;
  mutable std::int32_t SavedstrBusLoc = 0;
  mutable std::int32_t SavedotherstrBusLoc = 0;
  bool UseMetaData = false;
  TMetaType SavedMetaType = mtNone;
  std::uint8_t fieldopt = 0;
  mutable const TCriteria* ConditionFilter = nullptr;

  // ---- Option bits
  bool GetUseAbsolute() const { return (fieldopt & 0x01) != 0; }
  void SetUseAbsolute(bool v) { SetBit(0x01, v); }
  TConditionValueType GetValueType() const { return GetPair(1); }
  void SetValueType(TConditionValueType v) { SetPair(1, v); }
  TConditionValueType GetOtherValueType() const { return GetPair(3); }
  void SetOtherValueType(TConditionValueType v) { SetPair(3, v); }
  bool UseAnotherFilter() const { return (fieldopt & 0x20) != 0; }
  void SetUseAnotherFilter(bool v) { SetBit(0x20, v); }
  bool GetEvaluateInRef() const { return (fieldopt & 0x40) != 0; }
  void SetEvaluateInRef(bool v) { SetBit(0x40, v); }
  // Value texts changed: field resolutions are looked up again.
  void ClearSavedLookups() const;

  // ---- Criteria
  bool MeetsCriteria(const TKsObject& obj) const override;
  TKsCriteriaKind CriteriaKind() const override { return ckCondition; }
  bool ConditionTypeAllowed(TConditionType kind) const;
  bool GetSortDir(std::uint8_t& SortDir) const;
  TSortValue ReturnValueForSort(const TKsObject& obj) const;
  TKsObjectClass GetMyFilterObjectClass() const;
  std::string GetSGFieldOrMetaData(const TKsObject& obj, TSGFieldType field, std::int32_t location,
                                   TMetaType metaType) const;
  void PopulateDictionaryIfEvaluateInRef(const TKsObject& obj, TVariableObjectKeyValueDictionary& dict) const;
  void SetupConditionFilter(TKsObjectClass theobjecttype) const;
  const TCriteria* GetFilterIfConditionIsFilter() const { return ConditionFilter; }
  void SetConditionAsFilter(const TCriteria* tempfilter, bool MakeMeetFilter);
  void RenamingFilter(const TFilter& theFilter);
  void DoingRenameOfCustomExpressionObject(const std::string& oldname, const std::string& newname);
  std::string ProcessVariableNamesInFilterConditions(TKsObjectClass filterObjectClass,
                                                     IKsDataModel* DataModelObject) const;
  bool SameAsOther(const TCondition& Other) const;
  void Assign(const TCondition& Source);
  void GetFieldsFromCondition(std::vector<std::pair<TSGFieldTypeRec, TKsObjectClass>>& fldList) const;
  void GetDependencies(std::vector<TKsObject*>& list, IKsDataModel* dataModel) const override;
  TCTGIteratedLinearSearchedObjectType ValidForCTGIteratedLinear(
      const TKsObject* FieldAppliesToThisObject, IKsDataModel* TheDataModel, TCTGSearchedObjectDict& SearchedObjectDict,
      const TCTGIteratedLinearValidFieldFunc& ValidFieldFunc, std::vector<TKsObject*>* ExtraMonitorList,
      TCTGFoundFieldList& FoundFieldList) const override;

  // Resolves the first / second value as a field name of the class (cached).
  bool ResolveValueVariable(TKsObjectClass cls, IKsDataModel* dataModel) const;
  bool ResolveOtherValueVariable(TKsObjectClass cls, IKsDataModel* dataModel) const;

  // ---- Field protocol (the condition as a row of grids and files)
  // Stores a value text (which 0 or 1), with an optional "<Field>"-style prefix; always true.
  bool PutConditionValueString(int whichOne, const std::string& DataString);
  bool SetObjectFieldText(const std::string& text);
  bool SetConditionTypeText(const std::string& text);
  bool ToggleAllow(TSGFieldType field, std::int32_t location) const override;
  void ToggleChoices(TSGFieldType field, std::int32_t location, std::vector<std::string>& list) const override;
  void ToggleToNext(TSGFieldType field, std::int32_t location) override;
  bool MeetsFilter(const TKsObject* filter) const override;
  using TKsObject::MeetsFilter;
  TKsObject* GetDataMaintainerUsed(std::string& theDescription) const override;
  void SecondaryFilterClassObjects(TKsObjectClass filterClass, const TKsObject* filter, std::vector<TKsObject*>& W,
                                   int& n) const override;

  // ---- Text forms
  std::string GetStringForSUBDATASection(const std::string& delim) const;
  std::string GetStringForStandAlone(TKsObjectClass UseThisForMyFilterObjectClass) const;
  // The value text (without quotes) of location 0 or 1; standAlone adds the value-type prefix.
  std::string GetConditionValueString(int which, TKsObjectClass cls, bool standAlone) const;
  std::string GetSortFilterStringFromFilter() const;
  // Readers: null when the line is no condition (with a warning in themesslist). An option
  // token that is no option raises EConvertError.
  static TCondition* ReadFromStringForSUBDATASection(TFilter* theMyFilter, std::int32_t theCondNumber,
                                                     const std::string& fileline, char32_t delim,
                                                     TCircularListBoxGeneric* themesslist);
  static TKsOwned<TCondition> ReadFromStringForStandAlone(TKsObjectClass UseThisfilterObjectClass,
                                                         const std::string& fileline);

  // ---- Binary record inside a filter's record of the case file
  void WriteInfo(TStream& S, int theVersion) const;
  void ReadInfo(TStream& S, int theversion, TKsObjectClass filterObjectClass);
  std::int32_t WriteInfoMemoryRequired(int theVersion) const;

 private:
  void SetBit(std::uint8_t mask, bool v) { fieldopt = v ? (fieldopt | mask) : (fieldopt & ~mask); }
  TConditionValueType GetPair(int shift) const;
  void SetPair(int shift, TConditionValueType v);
  void Store(TFilter* filter, std::int32_t number, const TConditionValues& v);
  bool Resolve(const std::string& text, TConditionValueType type, TKsObjectClass cls, IKsDataModel* dataModel,
               bool& tried, TSGFieldType& field, std::int32_t& location, std::string* rename) const;
  bool MeetsFilterCondition(const TKsObject& obj) const;
  bool MeetsDate(const TKsObject& obj, IKsDataModel* dataModel) const;
  bool MeetsNumeric(const TKsObject& obj, TSGFieldTypeType kind, const std::string& A, const std::string& B,
                    IKsDataModel* dataModel) const;
  bool MeetsString(const TKsObject& obj, std::string A, std::string B) const;
  std::string GetConditionString(const std::string& delim, char quote, TKsObjectClass cls, bool standAlone) const;
};

// The value kind of a field for a class (registered kind, else the field table's).
TSGFieldTypeType ConditionFieldKind(TKsObjectClass cls, TSGFieldType field, std::int32_t location);
