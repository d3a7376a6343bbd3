// TKsGenericDataModel, the root of every data model (the case model and the case container
// below it, a one-line window's model, a display auxiliary file's model). A model answers which
// object classes exist, finds a class from a name read from a file or typed by a user, decides
// whether a new object may be made, finds objects from key fields and descriptive strings and
// brackets batches of changes.
//
// Model classes have class objects like object classes, so that class-level answers (the
// supported classes, the authority level, retired class names) come without an instance:
//     class TMyModel : public TKsGenericDataModel {
//      public:
//       struct TClass : TKsGenericDataModel::TClass {
//         using TKsGenericDataModel::TClass::TClass;
//         void GetListOfSupportedObjectClasses(std::vector<TKsObjectClass>& list) const override;
//       };
//       KS_DATA_MODEL_CLASS(TMyModel, TKsGenericDataModel)
//     };
//     KS_DATA_MODEL_CLASS_IMPL(TMyModel)
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "objects/core/KsObject.h"
#include "objects/datamodel/KsLabelObjectManager.h"

class TCircularListBoxGeneric;
class TTextFile;

// Which objects an object list holds.
enum TAuxDataFilterMethod : std::uint8_t {
  auxdatafilterNONE,
  auxdatafilterSELECTED,
  auxdatafilterSTANDARD,
  auxdatafilterSTANDARDNoPreFilter,
};

// Create modes of a key lookup (the int that MakeANewOne and findObjectFromKeyFields change):
// 0 never, 1 always, 2 ask the user.
enum TCreateIfNotFoundOption : std::uint8_t { cinfNever, cinfAlways, cinfPromptUser };

// Positions of up to three key values in a record's value list (0-based; -1 unset).
using TAuxKeyPositions = std::array<int, 3>;
constexpr TAuxKeyPositions kNoAuxKeyPositions{-1, -1, -1};

// The objectName of an object class.
std::string KsObjectNameOf(TKsObjectClass cls);
std::string KsObjectNamePrettyOf(TKsObjectClass cls);
// Orders of object classes: by objectNamePretty (case-sensitive, by character code) and by
// objectName (ignoring case). Negative, 0 or positive.
int CompareClassesByPrettyName(TKsObjectClass a, TKsObjectClass b);
int CompareClassesByName(TKsObjectClass a, TKsObjectClass b);

class TKsGenericDataModel;

// ---------------------------------------------------------------------------------------
// The class object of data models.
class TKsDataModelClassInfo : public TKsClassInfo {
 public:
  using TKsClassInfo::TKsClassInfo;
  const TKsDataModelClassInfo* Parent() const { return static_cast<const TKsDataModelClassInfo*>(ClassParent()); }

  // The model's own object classes (the base: those of the display layers).
  void GetListOfSupportedObjectClasses(std::vector<TKsObjectClass>& list) const override;
  // The authority of the model: 10000 in the base.
  virtual int GetAuthorityLevel() const { return 10000; }
  // The level needed to create an object of the class; -1: never.
  virtual int GetObjectClassCreateAuthorityLevel(TKsObjectClass cls) const;
  // Retired class names mapped to present classes; none in the base.
  virtual TKsObjectClass findKsObjectClassLegacy(const std::string& /*name*/) const { return nullptr; }
  // The script commands recognised against models of this class; null: none.
  virtual const std::vector<TKsObjectClass>* GetListOfSupportedScriptActions() const { return nullptr; }

  // A class by its objectName, ignoring case and surrounding blanks, through the shared sorted
  // cache; with includeSubClasses also a sub-object class of a supported class; then a
  // retired name. Null when nothing matches.
  TKsObjectClass findKsObjectClass(const std::string& name, bool includeSubClasses) const;
  // The same answer without the shared cache (used when several model classes are searched).
  TKsObjectClass findKsObjectClassAsClassFunction(const std::string& name, bool includeSubClasses) const;
  // The class of a simple string (a class name, possibly quoted, and at least one key).
  TKsObjectClass FindClassFromSimpleString(const std::string& text) const;

  void GetFilteredListOfSupportedObjectClasses(std::vector<TKsObjectClass>& list,
                                               const std::function<bool(TKsObjectClass)>& predicate) const;
  // The supported classes that list cls among their sub-object classes, joined by ", ".
  std::string GetListOfSupportedObjectClassesThisIsASubObjectOf(TKsObjectClass cls) const;
  void GetListOfClassThatHaveMeAsASecondaryFilterClasses(TKsObjectClass cls, std::vector<TKsObjectClass>& list) const;
  // The classes on which bus-group calculated fields can be defined, sorted by pretty name.
  void GetListOfBGCalculatedFieldClasses(std::vector<TKsObjectClass>& list) const;

  // ---- The field-description table of the model's classes (tab-separated lines)
  // Appends the header and, per class in name order, its line, its sub-object classes and its
  // described fields; quoted: descriptions and available values in single quotes.
  void GetListOfObjectFieldDescriptions(std::vector<std::string>& lines, bool quoted) const;
  // Writes the quoted table to an open text file; false when a line could not be written.
  bool ExportingObjectFieldDescriptions(TTextFile& file) const;
  // Hands the table to the spreadsheet service, sheet "ObjectFields".
  bool SendObjectFieldDescriptionsToExcel() const;
  // 0: a text file chosen in a save dialog; 1: the spreadsheet; anything else: nothing.
  void OutputObjectFieldDescriptions(int destination) const;
};

#define KS_DATA_MODEL_CLASS(Cls, Parent)                                               \
 public:                                                                               \
  using inherited = Parent;                                                            \
  static const TClass ClassObject;                                                     \
  const TKsDataModelClassInfo& ModelClass() const override { return ClassObject; }     \
                                                                                       \
 private:

#define KS_DATA_MODEL_CLASS_IMPL(Cls) \
  constinit const Cls::TClass Cls::ClassObject{#Cls, &Cls::inherited::ClassObject};

// ---------------------------------------------------------------------------------------
// What the display layers (conditional formats, custom colours, plots) add to every model.
// None is installed until those layers exist; the base model then has no classes of its own.
class IKsModelDisplayObjects {
 public:
  virtual void AppendClasses(std::vector<TKsObjectClass>& list) const = 0;
  virtual void AppendClassesInWriteOrder(std::vector<TKsObjectClass>& list) const = 0;
  // The object of one of their classes; handled false for a class that is not theirs.
  virtual TKsObject* FindObjectFromKeyFields(TKsGenericDataModel& model, const TAuxKeyPositions& keys,
                                             const std::vector<std::string>& values, int keyCount,
                                             TKsObjectClass cls, const std::vector<int>& extraKeys,
                                             const std::vector<int>& requiredFields, int& createMode,
                                             bool& created, std::string& message, bool& handled) = 0;
  // Null for a class that is not theirs.
  virtual std::unique_ptr<std::vector<TKsObject*>> GetListOf(TKsGenericDataModel& model, TKsObjectClass cls,
                                                             TAuxDataFilterMethod how, const TKsObject* filter) = 0;
  virtual bool DeleteObject(TKsGenericDataModel& model, TKsObject& obj) = 0;
  virtual void CleanUpObjectReferences(TKsGenericDataModel& model, TKsObject& obj) = 0;
  virtual bool IsPlotClass(TKsObjectClass cls) const = 0;
  virtual void RebuildAllPlots(TKsGenericDataModel& model) = 0;

 protected:
  ~IKsModelDisplayObjects() = default;
};
void SetModelDisplayObjects(IKsModelDisplayObjects* objects);  // null: none
IKsModelDisplayObjects* GetModelDisplayObjects();

// ---------------------------------------------------------------------------------------
class TKsGenericDataModel : public IKsDataModel {
 public:
  using TClass = TKsDataModelClassInfo;
  static const TClass ClassObject;
  virtual const TKsDataModelClassInfo& ModelClass() const { return ClassObject; }

  TKsGenericDataModel();
  virtual ~TKsGenericDataModel();
  TKsGenericDataModel(const TKsGenericDataModel&) = delete;
  TKsGenericDataModel& operator=(const TKsGenericDataModel&) = delete;

  const std::string& getName() const { return name_; }
  void setName(const std::string& value) { name_ = value; }

  bool ModelAllowAfterConstructionRestore = true;
  bool POWERSYSTEM_SGPLOT_INFORMATION_WAS_JUST_READ = false;
  bool POWERSYSTEM_ChangingForEntireModel = false;
  bool ModelAllowBeforeDestructionCleanup() const override { return allowBeforeDestructionCleanup_; }
  void SetModelAllowBeforeDestructionCleanup(bool value) { allowBeforeDestructionCleanup_ = value; }

  // Class-level answers of the model's class.
  int GetAuthorityLevel() const { return ModelClass().GetAuthorityLevel(); }
  TKsObjectClass findKsObjectClass(const std::string& name, bool includeSubClasses) const {
    return ModelClass().findKsObjectClass(name, includeSubClasses);
  }
  void GetListOfSupportedObjectClasses(std::vector<TKsObjectClass>& list) const {
    ModelClass().GetListOfSupportedObjectClasses(list);
  }

  // ---- Creating objects
  // Permission and confirmation before a new object is made (create mode: 0 never, 1 always,
  // 2 ask). extraKeys and requiredFields hold value positions, negative where absent.
  virtual bool MakeANewOne(const TAuxKeyPositions& keys, const std::vector<std::string>& values, int keyCount,
                           TKsObjectClass cls, const std::vector<int>& extraKeys,
                           const std::vector<int>& requiredFields, int& createMode, std::string& message);
  virtual void GetListOfSupportedObjectClassesInOrderTheyShouldBeWritten(std::vector<TKsObjectClass>& list) const;

  // ---- Finding objects
  virtual TKsObject* findObjectFromKeyFields(const TAuxKeyPositions& keys, const std::vector<std::string>& values,
                                             int keyCount, TAuxDataKeyTypes keyType, TKsObjectClass cls,
                                             const std::vector<int>& extraKeys,
                                             const std::vector<int>& requiredFields, int& createMode,
                                             bool& created, std::string& message);
  // Never creates.
  TKsObject* findObjectFromKeyFields(const TAuxKeyPositions& keys, const std::vector<std::string>& values,
                                     int keyCount, TAuxDataKeyTypes keyType, TKsObjectClass cls,
                                     const std::vector<int>& extraKeys, const std::vector<int>& requiredFields);
  virtual TKsObject* getAssociatedKsObjectUsingLabel(const std::string& label, TKsObjectClass cls);
  // The case container's other key forms; none in the base.
  virtual TKsObject* AlternateFindObjectFromSimpleString(TKsObjectClass /*cls*/,
                                                         const std::vector<std::string>& /*tokens*/,
                                                         TSGFieldType& /*field*/, std::int32_t& /*location*/,
                                                         int& /*digits*/, int& /*decimals*/) {
    return nullptr;
  }
  TKsObject* FindObjectFromSimpleString(const std::string& text) override;
  TKsObject* FindObjectFromSimpleStringAndField(const std::string& text, TSGFieldTypeRec& field, int& digits,
                                                int& decimals) override;
  TKsObject* FindObjectFromSimpleStringAndField(const std::string& text, TSGFieldType& field, std::int32_t& location,
                                                int& digits, int& decimals);
  TKsObject* FindObjectFromSimpleStringAssumeClass(const std::string& text, TKsObjectClass cls);
  TKsObject* FindObjectFromWhoAmI(const std::string& text) override;
  TKsObject* FindObjectFromWhoAmI(TKsObjectClass cls, const std::string& text);
  TKsObject* FindObjectFromWhoAmIByLabel(const std::string& text);

  // ---- Lists of objects
  // A new list, or null for a class the model does not keep.
  virtual std::unique_ptr<std::vector<TKsObject*>> GetListOf(TKsObjectClass cls, TAuxDataFilterMethod how,
                                                             const TKsObject* filter);
  std::unique_ptr<std::vector<TKsObject*>> GetListOf(TKsObjectClass cls) {
    return GetListOf(cls, auxdatafilterNONE, nullptr);
  }
  static bool MeetsAuxFilter(const TKsObject& obj, TAuxDataFilterMethod how, const TKsObject* filter);
  void SetSelectedFieldForEverything(bool value);

  // ---- Labels
  IKsLabelManager* objectLabels() override { return labels_.get(); }
  TKsLabelObjectManager* LabelObjects() { return labels_.get(); }
  void addPrimaryLabelForObject(const std::string& label, TKsObject& obj);

  // ---- Deleting
  virtual bool DeleteObject(TKsObject& obj);
  virtual bool DeleteObjectAndContents(TKsObject& /*obj*/) { return false; }
  // Around the deletion of a list of objects (one class): before any, and after the class's.
  // The pre-pass may delete objects itself; it takes those out of the list, so the caller
  // deletes only what is left in it.
  virtual void PreProcessDeleteObjectsList(std::vector<TKsObject*>& /*list*/) {}
  virtual void PostProcessDeleteObject(TKsObjectClass /*cls*/) {}
  bool DeleteObjectFromWhoAmI(const std::string& text);
  void CleanUpObjectReferences(TKsObject& obj) override;

  // ---- Change brackets
  virtual void OnStartChanges(TKsObjectClass /*cls*/) {}
  virtual void FinishOffChanges(TKsObjectClass cls, TCircularListBoxGeneric* messages);
  virtual void OnStartChangesWrite(TKsObjectClass /*cls*/) {}
  virtual void FinishOffChangesWrite(TKsObjectClass /*cls*/) {}
  virtual void OnStartChangesForEntireModel();
  virtual void FinishOffChangesForEntireModel();
  virtual void OnStartDeletions(TKsObjectClass /*cls*/) {}
  virtual void FinishOffDeletions(TKsObjectClass /*cls*/) {}

  // ---- Answers the case container overrides (the base's are the least)
  virtual bool FoundReferenceToObjectRelevantForSavingConsolidatedCase(const TKsObject& /*obj*/) const {
    return false;
  }
  virtual void RestoreObjectReferences(TKsObject& /*obj*/, TKsObjectClass /*cls*/) {}
  virtual bool HasUnlinkedElements(TKsObjectClass /*cls*/) const { return false; }
  virtual bool IsBeingPreFiltered() const { return false; }
  virtual void RemoveFilterReferences() {}
  // No default class list for bus-group calculated fields.
  virtual const std::vector<TKsObjectClass>* GetListOfBGCalculatedFieldClassesDefault() const { return nullptr; }
  // A text the model wants shown (none in the base).
  virtual std::string SpecialModelMessage(std::int32_t& colour, std::string& longText) const {
    colour = 0;
    longText.clear();
    return {};
  }

  // ---- Writing and texts
  virtual void removeInappropriateFields(TSGFieldList& /*fields*/) {}
  // The fields written for a class when no field list is given: the class's file-format fields.
  virtual void addFileFormatFieldsForClass(TKsObjectClass cls, TSGFieldList& fields,
                                           const std::vector<TKsObject*>* objects);
  // The data-maintainer field of classes that support maintainers, and the custom fields,
  // memo and labels that the objects (the class's list when none are given) hold.
  void AddCustomFieldsForClassIfInUse(TKsObjectClass cls, TSGFieldList& fields, const std::vector<TKsObject*>* objects);
  virtual void SetOutputType(TOutputType /*how*/, bool /*refreshForms*/) {}
  // The date, time and version parts of a text expanded, then every "@MODELFIELD <simple
  // string and field>" part replaced by that field's value (removed when it names nothing).
  virtual std::string ModifyStringWithSpecial(const std::string& text, bool forFileName) const;
  // Whether the model's data may be changed in its present view mode, and why not.
  virtual bool DataModelControlPerm(bool allowDifferenceModeChanges) const;
  virtual std::string DataModelPermissionLevelWhyNotZero() const;

 private:
  std::string name_;
  std::unique_ptr<TKsLabelObjectManager> labels_;
  bool allowBeforeDestructionCleanup_ = true;
};

// A file name with model-field parts: valid when, with each part standing for "AAAA", every
// character may stand in a path ("*" and "?" only when wildcards are allowed).
bool ValidateFileNameModifyStringWithSpecial(const std::string& text, bool allowWildcards);
// The program-wide switch that allows changes of model data in the view modes that permit
// them; off unless something turns it on.
void SetModelDataChangeAllowed(bool value);

// Forgets the shared class cache (program end, tests).
void ResetKsClassCache();
