// TKsObject, the root of the object model, and its class object. Every case, display,
// option and script object derives from it and answers one field-access protocol, through
// which grids, auxiliary files, filters, plots and the automation server reach its data.
//
// Declaring a class (objects/README.md has a complete one):
//   header, inside the class body:
//     class TBus : public TKsObject {
//       KS_CLASS(TBus, TKsObject)
//      public:
//       std::int32_t FNumber = 0;
//     };
//   its .cpp, with its field rows, keys and constant class-level answers (all optional):
//     constexpr TKsFieldRow kBusRows[] = {KsField<&TBus::FNumber>(ksfield::BusNum, "BusNum").Auth(1000)};
//     KS_CLASS_IMPL(TBus, .Name = "Bus", .Fields = kBusRows, .Keys = KsKeys({ksfield::BusNum, 0}),
//                   .DataMaintainer = dmsupYes)
//   and one line in its folder's class list (ObjectClasses.def):
//     KS_OBJECT_CLASS(TBus, TKsObject, New)
// A class whose class-level answer is computed declares its own class-object type first:
//     struct TClass : TKsObject::TClass {
//       using TKsObject::TClass::TClass;
//       void SecondaryFilterClasses(std::vector<TKsObjectClass>& list) const override;
//     };
// Class-level operations run on the class object of the actual class, so one that calls
// another reaches the most derived override.
//
// Threads: the field protocol (reads, writes, toggles, availability) and every object of a
// case run on the main thread. Worker threads never call it on live objects; they read
// copies of the values they need, made on the main thread before the work starts.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/events/References.h"
#include "objects/core/KsFieldTable.h"
#include "objects/core/KsObjectServices.h"
#include "platform/Types.h"

class TKsObject;
class TKsGeneralDataList;
class TStream;
class IKsAuxLineReader;
class IKsAuxLineWriter;
class TKsObjectClassInfo;
struct TKsClassFieldIndex;
class TKsStringGrid;

enum TDataMaintainerSupport : std::uint8_t { dmsupNo, dmsupYes, dmsupYesClassAlwaysInherit };
enum TAuxDataKeyTypes : std::uint8_t { adktPrimary, adktSecondary, adktLabel, adktNone, adktObjectID };
enum TSubObjectClassKind : std::uint8_t { socRequired, socOptional, socPromptUser, socRequiredSeparateList };
enum TVectorReturnValue : std::uint8_t { vrvFull, vrvMin, vrvMax };
enum TMetaType : std::uint8_t { mtNone, mtPointName, mtQuality, mtDataSource, mtPreviousValue, mtQualitySource };
enum TEquipmentTransferStatus : std::uint8_t { etsSuccess };
enum TCDFFillColorOverride : std::uint8_t { fcoOverrideNoFill, fcoOverrideColor, fcoOverrideFill };
enum TAssociationType : std::uint8_t { assocNone, assocPhysicallyConnectedTo };

// A set of field value kinds, one bit per TSGFieldTypeType.
using TSGFieldTypeTypes = unsigned;
constexpr TSGFieldTypeTypes FieldTypeTypeBit(TSGFieldTypeType kind) { return 1u << kind; }
constexpr TSGFieldTypeTypes AllFieldTypeTypes = 0x1F;

// "** remove **": the toggle choice and text that clear a data-maintainer assignment.
inline constexpr const char* KsRemoveDataMaintainerText = "** remove **";

// ---------------------------------------------------------------------------------------
// What a class declares besides its name and parent: its field rows and keys, and the
// constant class-level answers. Each answer left unset is the parent class's (the root's
// default at the top); a class whose answer is computed overrides the class object's
// virtual instead. Designated initializers must keep this order.
struct TKsClassDecl {
  const char* Name = nullptr;         // objectName; unset at every level: the class name without its T
  const char* PrettyName = nullptr;   // objectNamePretty: the caption file's for the object name, else this
  const char* PrettyShort = nullptr;  // objectNamePrettyShort; unset: the pretty name
  const char* Path = nullptr;         // objectPathPretty: the caption file's path of the object name, else this
  std::span<const TKsFieldRow> Fields{};
  TKsKeys Keys{};           // primary key fields
  TKsKeys SecondaryKeys{};  // secondary key fields
  TKsKeys ExtraKeys{};      // further fields needed to tell objects apart
  std::optional<TDataMaintainerSupport> DataMaintainer{};  // DataMaintainerSupport
  const char* DataMaintainerHelp = nullptr;                // GetDataMaintainerHelpExplanation
  std::optional<bool> SuppData{};         // AllowContainmentInSupplementalData
  std::optional<bool> SecondaryFilters{};  // HasSomeSecondaryFilterClasses
  std::optional<bool> GeoView{};          // sgCanGeoDataViewForClass
  std::optional<bool> DisplayFiltered{};  // CanBeDisplayFiltered
  std::optional<bool> Dialog{};           // HasObjectDialog
  std::optional<bool> RegisteredNames{};  // AlwaysUseRegisteredVariableNames
  std::optional<bool> CleanUp{};          // AllowBeforeDestructionCleanup
  std::optional<int> AuxFieldWidth{};     // getAuxFileFieldWidth
  std::optional<bool> RowsOnly{};         // its own rows are its fields: no parent's rows, no root field
  // Its rows are captioned under this class in every descendant too (otherwise under the
  // class asked). Not inherited.
  bool OwnCaptions = false;
};

// ---------------------------------------------------------------------------------------
// The class object of TKsObject and, by derivation, of every class of the object model.
class TKsObjectClassInfo : public TKsClassInfo {
 public:
  using TFactory = TKsObject* (*)();
  constexpr TKsObjectClassInfo(const char* name, TKsObjectClass parent, TFactory factory, TKsClassDecl decl)
      : TKsClassInfo(name, parent), factory_(factory), decl_(decl) {}

  // The parent as a class object of this layer (null for TKsObject).
  const TKsObjectClassInfo* Parent() const { return static_cast<const TKsObjectClassInfo*>(ClassParent()); }
  // A new object of the class with default contents; null for a class without a factory.
  std::unique_ptr<TKsObject, struct TKsObjectFree> CreateObject() const;
  // The class's own rows (not merged) and the merged row of a field (own rows win).
  const TKsClassDecl& Decl() const { return decl_; }
  const TKsFieldRow* FindFieldRow(TSGFieldType field) const;
  // The row and the class it is captioned under (see CaptionClassOf), in one search.
  const TKsFieldRow* FindFieldRow(TSGFieldType field, const TKsObjectClassInfo*& captionClass) const;
  // True when the class's fields are its rows alone (the root's own fields are not offered).
  bool RowsOnly() const;
  // The class under which a merged row is captioned (this class unless the row's declaring
  // class keeps its captions), and whether this class offers it at all.
  const TKsObjectClassInfo* CaptionClassOf(TSGFieldType field) const;
  bool OffersRow(const TKsFieldRow& row) const { return row.Available == nullptr || row.Available(*this); }
  // Every merged row, in field-number order.
  std::span<const TKsFieldRow* const> FieldRows() const;

  // --- Names (identity strings)
  virtual std::string objectName() const;
  virtual std::string objectNamePretty() const;
  virtual std::string objectNamePrettyShort() const;
  virtual std::string objectPathPretty(TKsObjectClass dataModelClass) const;

  // --- Field availability, headers and descriptions
  virtual std::string SGGetFieldAvail(TSGFieldType field, std::int32_t location, std::int32_t& MaxBusLoc,
                                      IKsDataModel* dataModel) const;
  virtual std::string SGGetColHeader(TSGFieldType field, std::int32_t location) const;
  virtual std::string sgGetFieldDescription(TSGFieldType field, std::int32_t location) const;
  virtual std::int32_t sgGetFieldDescriptionMaxBusLoc(TSGFieldType /*field*/) const { return -1; }
  virtual std::string sgGetFieldDescriptionFieldList(TSGFieldList& list) const;
  // Rewrites a field that old files name differently (after a variable name is parsed).
  virtual void sgFieldChangeVariableForOldFileSupport(TSGFieldType& /*field*/, std::int32_t& /*location*/) const {}
  virtual bool AlwaysUseRegisteredVariableNames() const;
  void SGRegisterVariableNames() const override;
  bool sgBusLocIncreasesDynamically(TSGFieldType field) const override;
  virtual bool sgExtraSpecialFieldForWhichNotToUseBusLocIncreasesDynamically(TSGFieldType) const { return false; }
  virtual std::int32_t sgGetFieldPadSpacesForAUX(TSGFieldType, std::int32_t) const { return 0; }
  virtual bool HasSomeGraphFieldAvail() const { return false; }
  virtual std::string SGGetGraphFieldAvail(TSGFieldType field, std::int32_t location, std::int32_t& MaxBusLoc,
                                           IKsDataModel* dataModel) const;
  virtual bool SGFindSGFieldType(const std::string& header, TSGFieldType& field, std::int32_t& location,
                                 IKsDataModel* dataModel) const;
  // Rebuilds names with their owned descriptors (upper-case headers).
  virtual void sgBuildListOfValidFields(const TKsObject* anObject, std::vector<std::string>& names,
                                        std::vector<std::unique_ptr<TSGFieldTypeBusLoc>>& fields) const;
  virtual void GetListOfCommonlyUsedFieldTypes(TSGFieldList& list) const { list.Clear(); }
  virtual void addFileFormatFields(TSGFieldList& fieldList) const;
  virtual std::int32_t FillAvailFieldListBusLocIncreasesDynamicallyForceMaxBusLoc() const { return 1000; }

  // --- Field lists and lookups built on availability (not virtual)
  // The availability text of a field offered in a list. With fullText false (lists of fields
  // being built) a class may offer fewer of its many-location fields; the root answers
  // SGGetFieldAvail either way.
  virtual std::string SGGetFieldAvailListed(TSGFieldType field, std::int32_t location, std::int32_t& MaxBusLoc,
                                            IKsDataModel* dataModel, bool /*fullText*/) const {
    return SGGetFieldAvail(field, location, MaxBusLoc, dataModel);
  }
  void FillAvailFieldList(std::vector<std::string>& list, std::vector<std::unique_ptr<TSGFieldTypeBusLoc>>* fields,
                          unsigned dataTypes, IKsDataModel* dataModel, bool fullText = false) const;
  void FillAvailGraphList(std::vector<std::string>& list, std::vector<std::unique_ptr<TSGFieldTypeBusLoc>>* fields,
                          unsigned dataTypes, IKsDataModel* dataModel) const;
  void FindFieldListValue(const std::string& caption, TSGFieldType& field, std::int32_t& location,
                          IKsDataModel* dataModel) const;
  void FindGraphListValue(const std::string& caption, TSGFieldType& field, std::int32_t& location,
                          IKsDataModel* dataModel) const;
  std::string ConvertFieldAvailToVariableName(const std::string& fieldAvail, IKsDataModel* dataModel) const;
  std::string ConvertVariableNameToFieldAvail(const std::string& variableName, IKsDataModel* dataModel) const;
  bool IsCommonlyUsedField(TSGFieldType field, std::int32_t location) const;
  void addAllFields(TSGFieldList& fieldList, IKsDataModel* dataModel, bool fullText = true) const;
  void addAllFieldsExcept(TSGFieldList& fieldList, std::span<const TKsObjectClassInfo* const> classes) const;

  // --- Writing fields
  virtual bool PutDataAllowBlanksClass(TSGFieldType field) const;
  // Fields a paste writes first; empty at the root.
  virtual std::unique_ptr<TSGFieldList> PriorityFields(const TSGFieldList& pasteFields, TAuxDataKeyTypes keyType) const;
  // The write order of a paste (entries: 0-based indices into pasteFields) or empty for list
  // order; blanks the key fields the key type must not write.
  std::vector<int> GetPasteDataPermutationVectorUsingPriorityFieldsAndRemoveSubordinateKeys(
      TSGFieldList& pasteFields, TAuxDataKeyTypes keyType) const;
  std::string ClassCheckForSpecialStringBeforePutData(IKsDataModel* dataModel, const std::string& value,
                                                      TSGFieldType field, std::int32_t location) const;

  // --- Supplemental data, data maintainers and filters
  virtual bool AllowContainmentInSupplementalData() const;
  virtual TDataMaintainerSupport DataMaintainerSupport() const;
  virtual std::string GetDataMaintainerHelpExplanation() const;
  virtual std::string SpecialObjectAlwaysGetDataMaintainerHelpExplanation() const { return {}; }
  virtual bool CanBeDisplayFiltered() const;
  virtual TKsObjectClass MyAppClassClass() const { return nullptr; }
  virtual void SecondaryFilterClasses(std::vector<TKsObjectClass>& list) const;
  virtual bool HasSomeSecondaryFilterClasses() const;
  virtual int ClassLevelForSecondaryFilterClasses() const { return 0; }
  virtual TKsObjectClass AutomaticSuppDataContainmentFrom() const { return nullptr; }
  virtual std::string SecondaryAdvancedFilterClassExplanation(TKsObjectClass filterClass) const;
  virtual std::string SecondaryDeviceFilterClassExplanation(TKsObjectClass filterClass) const;
  bool HasSpecificSecondaryFilterClass(TKsObjectClass cls) const;
  bool CanInheritSuppDataContainmentFrom(TKsObjectClass cls, bool classificationAllows) const;

  // --- Keys and required fields
  virtual TSGFieldTypeRecArray getKeyFields(int& count) const;
  virtual TSGFieldTypeRecArray getKeyFieldsSecondary(int& count) const;
  virtual std::unique_ptr<TSGFieldList> getExtraKeyFields() const;  // null when none
  virtual bool PromptRegardingExtraKeyFieldsWhenWriting() const { return true; }
  virtual std::unique_ptr<TSGFieldList> RequiredFieldsThatAreNotKeys() const;
  virtual bool GetAlternateRequiredField(TSGFieldType field, std::int32_t location, TSGFieldType& altField,
                                         std::int32_t& altLocation) const;
  virtual void OtherFieldsNeededInFindObjectFromKeyFields(TSGFieldList& /*list*/) const {}
  virtual bool PromptRegardingRequiredFieldsThatAreNotKeysWhenWriting() const { return false; }
  virtual bool HandleForcedExistanceOfRequiredFieldsInFindObjectFromKeyFields() const { return false; }
  int FindRequiredFieldInList(const TSGFieldList& list, TSGFieldType field, std::int32_t location) const;
  bool HasRequiredFieldsThatAreNotKeys(const TSGFieldList& list) const;
  void ListOfMissingRequiredFields(const TSGFieldList& list, std::vector<std::string>& missing) const;
  void BuildAllKeysList(TSGFieldList& list) const;
  // Finds an object of the class from a tagged identity string in an owner; the string is
  // upper-cased in place. The root finds nothing.
  virtual TKsObject* DecodeWhoAmI(std::string& whoAmIString, TIDType idBy, int option, TKsObject* owner,
                                  TKsObject*& secondObject) const;

  // --- Sub-objects written as SUBDATA blocks
  virtual std::vector<TKsObjectClass> SubObjectClasses() const { return {}; }
  virtual TSubObjectClassKind SubObjectClassKind(TKsObjectClass /*cls*/) const { return socRequired; }
  // For a sub-object class written in DATA sections of its own: fills the fields and the
  // sub-objects of the owners (and the sub-objects' own sub-object classes). Nothing at the root.
  virtual void SubObjectClassWriteSeparately(const std::vector<TKsObject*>& /*owners*/, TKsObjectClass /*subClass*/,
                                             TSGFieldList& /*fields*/, std::vector<TKsObject*>& /*subObjects*/,
                                             std::vector<TKsObjectClass>& /*subObjectClasses*/) const {}
  TKsObjectClass findSubObjectClass(const std::string& name) const;

  // --- Base case: the class of base-case copies (null: reads always show present values);
  // by default the one registered for this class (RegisterBaseCaseClass).
  virtual TKsObjectClass getBCasePointerClass() const;
  // Answers of a base-case class for reads under otBase, otDiff and otChange.
  virtual std::string CompareSGGetField(const TKsObject& obj, TOutputType outputType, TSGFieldType field,
                                        std::int32_t location, int digits, int rod) const;
  virtual double CompareSGGetValue(const TKsObject& obj, TOutputType outputType, TSGFieldType field,
                                   std::int32_t location, bool& valid) const;
  virtual std::string ChangedOrDiffStringsString(const std::string& present, const std::string& base,
                                                 TOutputType outputType, TSGFieldType field,
                                                 bool basePresent) const;

  // --- Other class-level answers
  virtual bool MightReferToAModelExpression() const { return false; }
  // A real field that holds a date-time (days); conditions test it with the date kinds.
  virtual bool isDateTimeField(TSGFieldType /*field*/, std::int32_t /*location*/) const { return false; }
  virtual bool ContainsObjectsThatCanBeDeleted() const { return false; }
  virtual bool OnlyAllowMonitoringSelfForCustomMonitor() const { return false; }
  // The step after an auxiliary file or a script created the object; false when the class
  // discarded the new object (it is gone then and must not be touched).
  virtual bool DoPostCreation(TKsObject& /*obj*/) const { return true; }
  virtual bool HasObjectDialog() const;
  virtual bool AllowBeforeDestructionCleanup() const;
  virtual bool MyLabelDerivesFromOtherObject() const { return false; }
  virtual int getAuxFileFieldWidth() const;
  virtual int DoExpressionColumnInsertOffset() const { return 0; }
  virtual bool sgCanGeoDataViewForClass() const;

  // --- Real-time mode and XML (KsObjectXml.cpp)
  virtual bool sgCanGetFromExternalVq(TSGFieldType /*field*/, std::int32_t /*location*/, int /*option*/) const {
    return false;
  }
  virtual bool sgCanGetfromInternalDataModel(TSGFieldType field, std::int32_t /*location*/) const {
    return field == ksfield::CalcField;
  }
  bool sgShowInRealTimeMode(TSGFieldType field, std::int32_t location, int option) const;
  // Headers of the available fields read from the internal data model / an external source.
  void loadCanAlwaysGetFromInternalDataModelFields(std::vector<std::string>& theList,
                                                   IKsDataModel* DataModelObject) const;
  void loadCanGetFromExternalVqFields(std::vector<std::string>& theList, IKsDataModel* DataModelObject) const;
  // "<objectName>", or "</objectName>" when returnClosing.
  std::string getXMLIDTag(bool returnClosing) const;

 private:
  const TKsClassFieldIndex& Index() const;

  TFactory factory_;
  TKsClassDecl decl_;
  mutable std::atomic<const TKsClassFieldIndex*> index_{nullptr};
};

template <class C>
TKsObject* KsCreateInstance() {
  if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
    return new C();
  else
    return nullptr;
}

// Declares the class object of a class, inside its body.
#define KS_CLASS(Cls, Parent)                                                     \
 public:                                                                          \
  using inherited = Parent;                                                       \
  static const TClass ClassObject;                                                \
  TKsObjectClass ClassType() const override { return &ClassObject; }              \
                                                                                  \
 private:

// Defines the class object, in the class's .cpp; the arguments fill a TKsClassDecl.
#define KS_CLASS_IMPL(Cls, ...)                                                               \
  constinit const Cls::TClass Cls::ClassObject{#Cls, &Cls::inherited::ClassObject,            \
                                               &KsCreateInstance<Cls>, TKsClassDecl{__VA_ARGS__}};

// ---------------------------------------------------------------------------------------
class TKsObject : public IReferenceNotificationSubscriber,
                  public IReferenceNotificationController,
                  public IReferenceNotificationPublisher,
                  public IReferenceNotificationPublisherEvents {
 public:
  using TClass = TKsObjectClassInfo;
  static const TClass ClassObject;
  virtual TKsObjectClass ClassType() const { return &ClassObject; }
  // The class object of the actual class.
  const TKsObjectClassInfo& KsClass() const { return static_cast<const TKsObjectClassInfo&>(*ClassType()); }
  bool InheritsFrom(TKsObjectClass cls) const { return ClassType()->InheritsFrom(cls); }

  TKsObject();
  // Copies record selection and data-maintainer inheritance; descendants copy their data.
  explicit TKsObject(const TKsObject& source);
  TKsObject& operator=(const TKsObject&) = delete;
  // Releases references and tells subscribers. Owners destroy objects through Free (or a
  // TKsOwned pointer) so that the before-destruction clean-up sees the whole object; a plain
  // delete runs it here with the root's answers.
  ~TKsObject() override;
  // The clean-up before destruction: linked display objects are flagged and unlinked and the
  // data model drops its references (when the class allows it). Runs once.
  void BeforeDestruction();
  static void Free(TKsObject* obj) {
    if (obj != nullptr) {
      obj->BeforeDestruction();
      delete obj;
    }
  }

  // Releases the object's lists. The root's destructor runs the root's part; C++ reaches no
  // override from there, so descendants release their contents in their own destructors
  // (calling their ClearOutAll when they keep one) and overrides call the inherited one.
  virtual void ClearOutAll();
  // Copies this object's data into dest; the root refuses (EConvertError "cannot assign").
  virtual void AssignTo(TKsObject& dest) const;

  // ---- Flags
  bool getRecordSelected() const;
  void setRecordSelected(bool tBool);
  bool GetDataMaintainerInherit() const;
  void SetDataMaintainerInherit(bool value);

  // ---- Reference notification
  TReferenceNotificationPublisher& ReferencePublisher();
  bool HasReferencePublisher() const { return FReferenceNotification_DONTUSE != nullptr; }
  // Moves this object's subscription from the old reference to the new (either may be null).
  void ManageReferences(TKsObject* OldReference, TKsObject* NewReference);
  void ReferenceSubscribe(IReferenceNotificationSubscriber* obj) override;
  void ReferenceUnsubscribe(IReferenceNotificationSubscriber* obj) override;
  // Called by publishers this object subscribed to. Overrides call the inherited one first
  // and then, on ntFree, clear their references equal to the notifier (never call into it).
  virtual void ObjectNotify(TKsObject* notifier, TNotificationType notification);
  void LastSubscriberRemoved() override;

  // ---- Data model and output
  virtual IKsDataModel* getDataModel() const { return nullptr; }
  virtual TOutputType GetOutputType() const;
  // The object's base-case copy; by default what the installed lookup answers (none).
  virtual TKsObject* getBCasePointer() const;

  // ---- Reading fields
  std::string SGGetField(TSGFieldType field, std::int32_t location, int digits, int rod) const;
  double SGGetValue(TSGFieldType field, std::int32_t location, TOutputType outputType, bool& valid) const;
  virtual std::string SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const;
  virtual double SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType, bool& valid) const;
  virtual std::string sgGetFieldNonBlank(TSGFieldType field, std::int32_t location, int digits, int rod) const {
    return SGGetField(field, location, digits, rod);
  }
  virtual std::string SGGetFieldTime(TSGFieldType field, std::int32_t location, int digits, int rod,
                                     double /*time*/) const {
    return SGGetFieldObj(field, location, digits, rod);
  }
  virtual double SGGetValueTime(TSGFieldType field, std::int32_t location, TOutputType outputType, bool& valid,
                                double /*time*/) const {
    return SGGetValueObj(field, location, outputType, valid);
  }
  virtual bool sgGetValueVector(TSGFieldType /*field*/, std::int32_t /*location*/, std::vector<double>& /*v*/) const {
    return false;
  }
  static void sgGetValueVectorModifyReturnValue(std::vector<double>& values, TVectorReturnValue how);
  // True when another object answers this field (it may rewrite the field and location).
  virtual bool sgIsDelegatedField(TSGFieldType& field, std::int32_t& location, const TKsObject*& delegate) const;
  virtual TKsObject* SGGetFieldObject(TSGFieldType field, std::int32_t location, IKsDataModel* dataModel,
                                      TKsObjectClass& objClass) const;
  virtual std::int32_t getBusLocFromObject(const TKsObject* /*obj*/) const { return 0; }
  virtual TKsObject* SGGetKsObject() const { return nullptr; }
  virtual std::string sgGetBusLocAsSpecificString(TSGFieldType field, TIDType idBy, bool includeObjectName) const;
  // Fills (or, with clear, empties) the object's row of a sparse matrix grid; nothing at the root.
  virtual void SGSetSparseRow(TSGFieldType /*field*/, int /*rowType*/, int /*row*/, int /*startColumn*/,
                              int /*exceptColumn*/, int /*digits*/, int /*rod*/, TKsStringGrid* /*grid*/,
                              bool /*clear*/) const {}

  // ---- Writing fields
  virtual int EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const;
  virtual bool PutData(TSGFieldType field, const std::string& value, const std::string& header,
                       std::int32_t location);
  virtual bool PutDataAllowBlanksObject(TSGFieldType field, std::int32_t /*location*/) const {
    return KsClass().PutDataAllowBlanksClass(field);
  }
  virtual std::int8_t GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                                      std::string& explanation) const;
  std::int8_t GetFieldEnabled(int context, TSGFieldType field, std::int32_t location) const;
  void SetFieldControlEnabled(TKsUiControl* control, int context, TSGFieldType field, std::int32_t location) const;
  void SetFieldControlEnabled(TKsUiControl* label, TKsUiControl* edit, int context, TSGFieldType field,
                              std::int32_t location) const;
  virtual bool ToggleAllow(TSGFieldType field, std::int32_t location) const;
  virtual void ToggleChoices(TSGFieldType field, std::int32_t location, std::vector<std::string>& list) const;
  static void ToggleChoicesYESNO(std::vector<std::string>& list);
  virtual void ToggleToNext(TSGFieldType field, std::int32_t location);
  std::string CheckForSpecialStringBeforePutData(const std::string& value, TSGFieldType field,
                                                 std::int32_t location) const;
  static std::string ConvertFloatToIntWhenCopyingFloatToInt(TKsObjectClass sourceClass, TKsObjectClass destClass,
                                                            const std::string& text, TSGFieldTypeRec source,
                                                            TSGFieldTypeRec dest);
  // Writes a row of values; permutation: 0-based indices in write order, or empty.
  bool PasteData(const TSGFieldList& fields, const std::vector<std::string>& values,
                 const std::vector<std::string>* headers, int authorityLevel, bool comingFromExternal,
                 const std::vector<int>& permutation);
  bool PasteData(const TSGFieldList& fields, const std::vector<std::string>& values, int authorityLevel);
  bool PasteData(const TSGFieldList& fields, const std::vector<std::string>& values,
                 const std::vector<std::string>& headers, int authorityLevel);
  bool PasteData(const TSGFieldList& fields, const std::vector<std::string>& values, int authorityLevel,
                 bool comingFromExternal);

  // ---- Data maintainers
  virtual bool AlwaysInheritsDataMaintainer() const;
  // The maintainer in force; descendants that inherit describe where it comes from.
  virtual TKsObject* GetDataMaintainerUsed(std::string& theDescription) const;
  bool HasDirectDataMainainer() const { return fDataMaintainer != nullptr; }
  TKsObject* DirectDataMaintainer() const { return fDataMaintainer; }
  void DereferenceDataMaintainer() { fDataMaintainer = nullptr; }
  void SetDataMaintainer(TKsObject* maintainer);
  void SetDataMaintainerString(const std::string& How);
  std::string GetDataMaintainerString(bool ShowIfInherited) const;

  // ---- Filters
  virtual bool DisplayFilter() const { return true; }
  virtual bool CheckDataMaintainerDisplayFilter() const;
  virtual bool MeetsFilter(const TKsObject* filter) const;
  bool MeetsFilter(const TKsObject* filter, bool UsePreFilter) const;
  virtual void setPreFilter(bool value);
  virtual bool HasCircularReference(bool /*value*/) const { return false; }
  virtual void CheckForCircularReferences() {}
  // Collects the secondary objects of a filter class: the n-th (from 1) goes to W[n - 1];
  // W keeps its size when it is already long enough.
  virtual void SecondaryFilterClassObjects(TKsObjectClass filterClass, const TKsObject* filter,
                                           std::vector<TKsObject*>& W, int& n) const;
  static void CheckSecondaryFilterObject(TKsObject* obj, const TKsObject* filter, std::vector<TKsObject*>& W, int& n);

  // ---- Identity strings
  virtual std::string ObjectNameForWhoAmI() const { return KsClass().objectName(); }
  std::string objectName() const { return KsClass().objectName(); }
  std::string WhoAmI(bool IncludeObjectName = true) const;
  std::string WhoAmISecondary(bool IncludeObjectName = true) const;
  virtual std::string whoAmI(TIDType IDby, bool IncludeObjectName) const;
  std::string whoAmI(TIDType IDby, bool IncludeObjectName, int option) const;
  virtual std::string whoAmI(TIDType IDby, int option) const;
  virtual std::string whoAmI(std::int32_t busLoc, TIDType idBy, int option) const;
  std::string whoAmINoSpaces(TIDType IDBy, bool IncludeObjectName) const;
  virtual int whoAmINumericCompare(const TKsObject& other) const;
  virtual std::string WhoAmISimpleString() const;
  virtual std::string WhoAmISimpleStringSecondary() const;
  std::string WhoAmISimpleStringNoExtraKeys(int excludeExtrapos) const;
  virtual std::string WhoAmISimpleStringNoObjectNameAndUnnecessaryQuotes(bool ForceQuotes) const;
  virtual std::string WhoAmISimpleStringSecondaryNoObjectNameAndUnnecessaryQuotes() const;
  std::string WhoAmIByKeyFieldStatus(TAuxDataKeyTypes how) const;
  std::string WhoAmIByLabel() const;
  static std::string ConvertWhoAmIToWhoAmISimpleString(const std::string& S);
  // The SUBDATA block of a sub-object class; false when the block did not end properly.
  virtual bool ReadSubObjects(IKsAuxLineReader& /*reader*/, char32_t /*delimiter*/, TKsObjectClass /*subClass*/) {
    return true;
  }
  virtual void WriteSubObjects(IKsAuxLineWriter& /*writer*/, char32_t /*delimiter*/, TKsObjectClass /*subClass*/,
                               int /*indent*/) const {}
  virtual int getListPos() const { return 0; }
  virtual int getNumberID() const { return 0; }

  // ---- Field meta data (point names, quality ...), kept per object
  void sgPutMetaData(TSGFieldType field, std::int32_t location, TMetaType kind, const std::string& text);
  std::string sgGetFieldMetaData(TSGFieldType field, std::int32_t location, int width, int decimals,
                                 TMetaType kind) const;
  // Writes this object alone to an auxiliary file the user chooses; false when nothing was written.
  virtual bool SaveIntoAuxFileOnlySelected(TKsObjectClass cls, std::uint8_t SpecialSubObjectType);

  // ---- Other hooks with root defaults
  virtual void GetDependencies(std::vector<TKsObject*>& /*list*/, IKsDataModel* /*dataModel*/) const {}
  virtual void ReturnListForDeleteObjectAndContents(std::vector<TKsObject*>& /*list*/) const {}
  virtual void DoAfterUpdate() {}
  virtual void DoBeforeAuxFileWrite() {}
  virtual bool LimitViol() const { return false; }
  virtual bool Colorable() const { return false; }
  virtual std::string ColorableNoneString() const { return "None"; }
  virtual int FillableColor() const { return -1; }
  virtual bool isDateTime() const { return false; }
  virtual bool DeviceIsEnergized() const { return false; }
  virtual std::string getAllLabels() const { return {}; }
  virtual void AppendLabel(const std::string& /*newLabel*/) {}
  virtual bool isDivisible() const { return false; }
  virtual void listAssociatedObjects(TAssociationType /*associationKind*/, TKsGeneralDataList& /*list*/) const {}
  virtual bool sgCanGeoDataView() const { return false; }
  virtual bool gdvAddObject() { return false; }
  // Centre of the object's geography; the root looks at itself and finds no coordinates.
  virtual bool gdvGetXYCenter(double& x, double& y, int& objectsLookedAt, int& coordinatesFound) const {
    x = y = 0;
    objectsLookedAt = 1;
    coordinatesFound = 0;
    return false;
  }
  virtual bool gdvGetLatLongCenter(double& latitude, double& longitude, int& objectsLookedAt,
                                   int& coordinatesFound) const {
    return gdvGetXYCenter(latitude, longitude, objectsLookedAt, coordinatesFound);
  }
  // Graph (time-series) fields: none at the root.
  virtual double SGGetGraphTimeStamp(TSGFieldType /*field*/, std::int32_t /*location*/, int /*index*/) const { return 0; }
  virtual bool SGFillGraphXY(TSGFieldType /*field*/, std::int32_t /*location*/, std::vector<double>& /*x*/,
                             std::vector<double>& /*y*/) const {
    return false;
  }
  virtual void performDrag(TKsObject* /*receiver*/) {}
  // Scratch lists of related objects; none at the root.
  virtual std::vector<TKsObject*>* CreateTemporaryObjectList(std::vector<TKsObject*>*& AnotherList) {
    AnotherList = nullptr;
    return nullptr;
  }
  virtual void DestroyTemporaryObjectList() {}
  virtual std::vector<TKsObject*>* GetTemporaryObjectList(std::vector<TKsObject*>*& AnotherList) const {
    AnotherList = nullptr;
    return nullptr;
  }
  // The object's dialog, shown by the window layer for classes whose HasObjectDialog is true.
  virtual void ShowObjectDialog(TKsUiControl* /*owner*/) {}
  virtual void moveTerminal(TKsObject* /*origin*/, TKsObject* /*destination*/, float /*percent*/, bool /*prompt*/) {}
  virtual TEquipmentTransferStatus checkEquipmentTransferRequest(TKsObject* /*origin*/,
                                                                 TKsObject* /*destination*/) const {
    return etsSuccess;
  }

  // ---- XML form (KsObjectXml.cpp)
  // Header lines, the opening tag, writeXMLDescription and the closing tag.
  virtual void writeAsXML(std::vector<std::string>& strList, const std::string& s_version,
                          const std::string& s_buildDate, bool includeXMLIntroTag, const std::string& s_xmlVersion,
                          const std::string& s_xmlEncoding) const;
  static void writeXMLHeader(std::vector<std::string>& strList, const std::string& s_version,
                             const std::string& s_buildDate, bool includeXMLIntroTag,
                             const std::string& s_xmlVersion, const std::string& s_xmlEncoding);
  virtual void writeXMLDescription(std::vector<std::string>& /*strList*/) const {}
  // Reads the object back from the lines of its XML form; the root reads nothing.
  virtual bool readFromXML(const std::vector<std::string>& /*strList*/) { return false; }

  // ---- Conditional display formats while drawing (KsConditionalFormats.cpp)
  virtual void ReadEnabledDynamicFormats(TStream& stream);
  virtual void WriteEnabledDynamicFormats(TStream& stream) const;
  virtual void GetDynamicFormatListForMe(std::vector<TKsObject*>& list, TSGFieldType field,
                                         std::int32_t location) const;
  virtual void InitializeDraw(bool BuildCDFList);
  virtual void FinalizeDraw();
  bool HasCDFThicknessForDraw(std::int16_t& tmpThickness) const;
  bool HasCDFDashedForDraw(std::uint8_t& tmpDashed) const;
  bool HasCDFColorForDraw(std::int32_t& tmpColor) const;
  bool HasCDFFillColorForDraw(std::int32_t& tmpFillColor, TCDFFillColorOverride& tmpFillOverride) const;
  bool HasCDFFontNameForDraw(std::string& tmpFName) const;
  bool HasCDFFontHeightForDraw(std::int16_t& tmpFHeight) const;
  virtual bool HasCDFFontStyleForDraw(TFontStyles& tmpFStyle) const;
  bool HasCDFFontColorForDraw(std::int32_t& tmpFontColor) const;
  bool HasCDFBlinkColorForDraw(std::int32_t& tmpBlinkColor) const;
  bool HasCDFXOutColorForDraw(std::int32_t& tempXOutColor) const;
  bool HasCDFScaleForDraw(double& tmpscale) const;
  bool DoCDFShowFlowArrows(std::int32_t& tempFlowColor, std::int32_t& tempSecondaryFlowColor) const;
  bool DoCDFHideFlowArrows() const;

  // ---- Supplemental data and dynamic formats (filled by the layers above)
  std::unique_ptr<TKsSupplementalClassManagerBase> SupplementalClassManager;
  // Display objects linked to this object: flagged and unlinked before it is destroyed.
  void AddLinkedScreenObject(IKsLinkedScreenObject* obj);
  void RemoveLinkedScreenObject(IKsLinkedScreenObject* obj);
  // Conditional dynamic formats enabled for this object, kept in identity order; the
  // object subscribes to each so that a freed format leaves the list.
  void AddEnabledDynamicFormat(TKsObject* format);
  const std::vector<TKsObject*>* EnabledDynamicFormats() const { return FEnabledDynamicFormats.get(); }

  // IReferenceNotification plumbing.
  void HandleReferenceNotification(TKsObject* controller, TNotificationType notification) override {
    ObjectNotify(controller, notification);
  }
  TKsObject* NotificationObject() override { return this; }
  TKsObjectClass NotificationClass() const override { return destroyingClass_ ? destroyingClass_ : ClassType(); }

 protected:
  TKsObject* fDataMaintainer = nullptr;

 private:
  std::string RootFieldText(TSGFieldType field, std::int32_t location, int digits, int rod) const;
  std::string DataMaintainerFieldText(bool showInherited) const;

  std::uint8_t BooleanFlags = 0;
  // The actual class, kept from BeforeDestruction for the notifications sent while the
  // object is being torn down.
  TKsObjectClass destroyingClass_ = nullptr;
  std::unique_ptr<TReferenceNotificationPublisher> FReferenceNotification_DONTUSE;
  std::unique_ptr<std::vector<IKsLinkedScreenObject*>> ScreenObjectsThatShouldBeFlaggedForDeletionWhenObjectIsDestroyed;
  std::unique_ptr<std::vector<TKsObject*>> FEnabledDynamicFormats;

 public:
  std::unique_ptr<std::vector<TKsObject*>> DynamicFormattingSubscription;
  std::unique_ptr<std::vector<TKsObject*>> DynamicFormatListForDrawing;
};

// Class tests through the class objects: true for T and every class derived from it.
template <class T>
bool KsIsA(const TKsObject* obj) {
  return obj != nullptr && obj->InheritsFrom(&T::ClassObject);
}
template <class T>
T* KsDynCast(TKsObject* obj) {
  return KsIsA<T>(obj) ? static_cast<T*>(obj) : nullptr;
}
template <class T>
const T* KsDynCast(const TKsObject* obj) {
  return KsIsA<T>(obj) ? static_cast<const T*>(obj) : nullptr;
}

struct TKsObjectFree {
  void operator()(TKsObject* obj) const { TKsObject::Free(obj); }
};
// An owning pointer that destroys through TKsObject::Free.
template <class T>
using TKsOwned = std::unique_ptr<T, TKsObjectFree>;

// ---------------------------------------------------------------------------------------
// Base of filters and conditions (the expression layer derives TFilter and TCondition).
enum TKsCriteriaKind : std::uint8_t { ckFilter, ckCondition };

class TCriteria : public TKsObject {
  KS_CLASS(TCriteria, TKsObject)
 public:
  virtual bool MeetsCriteria(const TKsObject& obj) const = 0;
  virtual bool CriteriaHasCircularReference() const { return false; }
  // A filter is written over a class (fKsObjectType) and may ask for the display filters;
  // a condition applies to the object's own class.
  virtual TKsCriteriaKind CriteriaKind() const = 0;
  virtual TKsObjectClass FilterObjectClass() const { return nullptr; }
  virtual bool PreFilter() const { return false; }
};
