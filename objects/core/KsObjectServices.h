// What the root object model asks of subsystems built above it: data models, expressions,
// calculated fields, supplemental data and data maintainers, labels, display objects,
// meta-data columns and the user interface. Each is a narrow interface whose
// default does the least the object model needs; the owning subsystem installs the real
// one at start-up (main thread, before objects are read). Nothing here is owned.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/fields/KsObjectClass.h"
#include "foundation/fields/globtype.h"

class TKsObject;
class IKsConditionalFormatList;
class TVariableObjectKeyValueDictionary;

enum TOutputType : std::uint8_t { otPresent, otBase, otDiff, otRealTime, otChange };

// ---------------------------------------------------------------------------------------
// Labels of the case (one-line layer).
class IKsLabelManager {
 public:
  // The primary label, enclosed when an encloser is given; generated when asked and none.
  virtual std::string getPrimaryLabelForObjectAsString(const TKsObject& obj, const std::string& encloser,
                                                       bool autoGenerate) = 0;
  // Registers a label as the object's primary label.
  virtual void addPrimaryLabelForObject(TKsObject& /*obj*/, const std::string& /*label*/) {}
  // The object's labels joined with ",", primary first (preceded by "*** " when asked);
  // labels with a comma are quoted.
  virtual std::string getLabelsForObjectAsString(const TKsObject& /*obj*/, bool /*withPrimaryMarker*/) {
    return {};
  }
  // Appends the primary label, then the others.
  virtual void getLabelsForObjectByName(const TKsObject& /*obj*/, std::vector<std::string>& /*list*/) {}
  // Labels from comma text; fromStream keeps the labels the object already has.
  virtual void buildLabelsFromString(TKsObject& /*obj*/, const std::string& /*text*/, bool /*fromStream*/) {}

 protected:
  ~IKsLabelManager() = default;
};

// A data model (registry of a case or of another object family).
class IKsDataModel {
 public:
  virtual TOutputType OutputType() const { return otPresent; }
  virtual bool ModelAllowBeforeDestructionCleanup() const { return false; }
  // Drops the model's references to an object that is being destroyed.
  virtual void CleanUpObjectReferences(TKsObject& /*obj*/) {}
  virtual IKsLabelManager* objectLabels() { return nullptr; }
  // The case object an identity string with its object type name names; null when none.
  virtual TKsObject* FindObjectFromWhoAmI(const std::string& /*whoAmI*/) { return nullptr; }
  // An object's simple identity string followed by a field variable name with optional
  // width and decimals (-1 when not given); null when no object is found.
  virtual TKsObject* FindObjectFromSimpleStringAndField(const std::string& /*text*/, TSGFieldTypeRec& /*field*/,
                                                        int& /*width*/, int& /*decimals*/) {
    return nullptr;
  }
  // The named expression's value as text; empty when no expression has that name.
  virtual std::string EvaluateNamedExpression(const std::string& /*name*/, int /*width*/, int /*decimals*/) {
    return {};
  }
  // The fields and SUBDATA blocks written for a class; false when the model has no list.
  virtual bool AddInputDataFields(TKsObjectClass /*cls*/, TSGFieldList& /*fields*/,
                                  std::vector<std::string>& /*subData*/, std::uint8_t /*subObjectKind*/) {
    return false;
  }
  // Writes the objects as one DATA section; false with an error text when it fails.
  virtual bool WriteObjectsToAuxFile(const std::string& /*fileName*/, TKsObjectClass /*cls*/,
                                     const TSGFieldList& /*fields*/, const std::vector<std::string>& /*subData*/,
                                     const std::vector<TKsObject*>& /*objects*/, std::string& errorText) {
    errorText = "No auxiliary file writer";
    return false;
  }
  // The case object a simple identifier (object type and key fields) names, or null.
  virtual TKsObject* FindObjectFromSimpleString(const std::string& /*identifier*/) { return nullptr; }
  // The model's named expressions: the expression of a name (null when none) and its value.
  virtual TKsObject* FindNamedExpression(const std::string& /*name*/) { return nullptr; }
  virtual double EvaluateNamedExpressionValue(const std::string& /*name*/, bool& valid) {
    valid = false;
    return 0;
  }
  // Values recorded before a contingency was applied, read by expressions in reference mode
  // while the special handling is on; null when the model keeps none.
  virtual TVariableObjectKeyValueDictionary* ReferenceValueDictionary() { return nullptr; }
  virtual bool AllowSpecialHandlingOfModelExpressionsConditionsAndFilters() const { return false; }
  // The model's conditional display formats; null when it has none.
  virtual IKsConditionalFormatList* DynamicFormattingList() { return nullptr; }

 protected:
  ~IKsDataModel() = default;
};

// The data model of the loaded case; null while none is installed.
IKsDataModel* GetDataModelHolderSystem();
void SetDataModelHolderSystem(IKsDataModel* model);

// ---------------------------------------------------------------------------------------
// Named expressions usable as fields (436 numeric, 3354 text).
class IKsCustomExpressionList {
 public:
  virtual std::string GetFieldAvail(TKsObjectClass cls, std::int32_t location, std::int32_t& maxBusLoc) = 0;
  virtual std::string GetColHeader(TKsObjectClass cls, std::int32_t location) = 0;
  virtual std::string GetDescription(TKsObjectClass cls, std::int32_t location) = 0;
  virtual std::string EvaluateString(const TKsObject& obj, std::int32_t location, int width, int decimals) = 0;
  virtual double Evaluate(const TKsObject& obj, std::int32_t location, bool& valid) = 0;
  // The location of the expression of that name usable for the class, or -1.
  virtual std::int32_t GetBusLocFromName(TKsObjectClass /*cls*/, const std::string& /*name*/) { return -1; }
  // The k-th (from 1) expression usable for the class, or null.
  virtual TKsObject* GetKthInstanceOfObjectType(TKsObjectClass /*cls*/, int /*k*/) { return nullptr; }

 protected:
  ~IKsCustomExpressionList() = default;
};
IKsCustomExpressionList* GetCustomExpressionList(bool stringExpressions);
void SetCustomExpressionList(bool stringExpressions, IKsCustomExpressionList* list);

// Bus-group calculated fields (1436).
class IKsCalculatedField {
 public:
  virtual std::string GetName() const = 0;
  virtual TKsObjectClass GetKsObjectClass() const = 0;
  virtual bool Evaluating() const = 0;
  virtual void SetCircularReferenceFound(bool value) = 0;
  virtual std::string GetTheValueAsString(const TKsObject& obj, int width, int decimals) = 0;
  virtual bool GetTheValue(const TKsObject& obj, double& value) = 0;

 protected:
  ~IKsCalculatedField() = default;
};
class IKsCalculatedFieldList {
 public:
  virtual int Count() const = 0;
  virtual IKsCalculatedField* Item(int index) = 0;  // 0-based

 protected:
  ~IKsCalculatedFieldList() = default;
};
IKsCalculatedFieldList* GetCalculatedFieldList();
void SetCalculatedFieldList(IKsCalculatedFieldList* list);

// ---------------------------------------------------------------------------------------
// A data maintainer as the root sees it (the maintainer class implements this).
class IKsDataMaintainer {
 public:
  virtual std::string GetName() const = 0;
  virtual TKsObject* ParentDataMaintainer() const = 0;
  virtual bool DisplayFilterFlag() const = 0;
  virtual void SetDisplayFilterFlag(bool value) = 0;
  virtual void AddMaintainedObject(TKsObject& obj) = 0;
  virtual void RemoveMaintainedObject(TKsObject& obj) = 0;
  // The number of string properties (its field 4170 at locations 1 and up).
  virtual int StringPropertyCount() const = 0;

 protected:
  ~IKsDataMaintainer() = default;
};
// The maintainer interface of an object, or null.
IKsDataMaintainer* AsDataMaintainer(TKsObject* obj);

// Supplemental classifications and data, data-maintainer lists. The default has none.
class IKsSupplementalServices {
 public:
  virtual ~IKsSupplementalServices() = default;
  virtual TKsObjectClass SupplementalDataClass() const { return nullptr; }
  virtual TKsObjectClass SupplementalDataAssignmentClass() const { return nullptr; }
  virtual TKsObjectClass SupplementalClassificationClass() const { return nullptr; }
  virtual TKsObjectClass DataMaintainerClass() const { return nullptr; }

  virtual int ClassificationCount() const { return 0; }
  virtual TKsObject* Classification(int /*k*/) const { return nullptr; }
  virtual std::string ClassificationName(int /*k*/) const { return {}; }
  // The name as auxiliary files write it (blanks and path characters removed or replaced).
  virtual std::string ClassificationVariableName(int k) const { return ClassificationName(k); }
  virtual bool ClassificationCanContain(int /*k*/, TKsObjectClass /*cls*/) const { return false; }
  virtual bool ClassificationCanAssign(int /*k*/, TKsObjectClass /*cls*/) const { return false; }
  virtual std::string ClassificationDescription(int /*k*/, TKsObjectClass /*cls*/) const { return {}; }
  virtual std::string GetSuppObjs(const TKsObject& /*obj*/, int /*k*/) const { return {}; }
  virtual std::string GetSuppObjsAssigned(const TKsObject& /*obj*/, int /*k*/) const { return {}; }
  virtual void SetorAppendSuppObjsAssigned(TKsObject& /*obj*/, int /*k*/, const std::string& /*text*/,
                                           bool /*append*/) {}

  virtual int SupplementalDataCount() const { return 0; }
  virtual TKsObject* SupplementalData(int /*i*/) const { return nullptr; }
  virtual bool IsContainedBy(const TKsObject& /*obj*/, const TKsObject& /*suppData*/) const { return false; }
  virtual bool IsContainedByClass(const TKsObject& /*obj*/, const TKsObject& /*classification*/) const {
    return false;
  }

  virtual TKsObject* FindDataMaintainer(const std::string& /*name*/) const { return nullptr; }
  virtual void GetDataMaintainerNames(std::vector<std::string>& /*names*/) const {}
  // The maintainer chooser; the chosen maintainer's name, or false when none was chosen.
  virtual bool ChooseDataMaintainer(TKsObject* /*current*/, std::string& /*name*/) { return false; }
};
IKsSupplementalServices& SupplementalServices();
void SetSupplementalServices(IKsSupplementalServices* services);  // null restores the default

// Per-object supplemental assignment lists (owned by the object, created by their owner).
class TKsSupplementalClassManagerBase {
 public:
  virtual ~TKsSupplementalClassManagerBase() = default;
  virtual void CleanupForDestructionOfObject(TKsObject& obj) = 0;
};

// ---------------------------------------------------------------------------------------
// A display object linked to a case object.
class IKsLinkedScreenObject {
 public:
  virtual void SetFlaggedForDeletion(bool value) = 0;
  virtual void SetTheLink(TKsObject* obj) = 0;

 protected:
  ~IKsLinkedScreenObject() = default;
};

// Classes of later subsystems that root behaviour names; null until registered.
struct TKsLaterClasses {
  TKsObjectClass DataObject = nullptr;  // TKsDataObject: captions of calculated fields
};
TKsLaterClasses& KsLaterClasses();

// The requested meta-data grid columns (field 4389); empty by default.
class IKsMetaDataColumns {
 public:
  virtual int Count() const = 0;
  virtual std::string Header(int k) const = 0;
  virtual std::string Value(const TKsObject& obj, int k, int width, int decimals) const = 0;

 protected:
  ~IKsMetaDataColumns() = default;
};
IKsMetaDataColumns* GetMetaDataColumns();
void SetMetaDataColumns(IKsMetaDataColumns* columns);

// ---------------------------------------------------------------------------------------
// What root objects ask of the window layer. Controls are opaque to the object model.
struct TKsUiControl;
class IKsObjectUi {
 public:
  virtual ~IKsObjectUi() = default;
  virtual void SetControlEnabled(TKsUiControl* /*control*/, bool /*enabled*/, const std::string& /*hint*/,
                                 bool /*showHint*/) {}
  virtual void SetBusyCursor(bool /*busy*/) {}
  // Sets a control's hint and switches hints on for it.
  virtual void SetControlHint(TKsUiControl* /*control*/, const std::string& /*hint*/) {}
  // The modal multiple-choice dialog: the chosen index, or below 0 when none was chosen.
  virtual int ChooseOne(const std::string& /*caption*/, const std::string& /*prompt*/,
                        const std::vector<std::string>& /*choices*/, bool /*radioGroup*/, int /*preselect*/) {
    return -1;
  }
  // The calling thread's input queue during long mouse and keyboard operations: removes the
  // queued mouse messages; whether a button-up is queued (nothing removed); removes keyboard
  // messages up to the first key-down for the control (any control when null).
  virtual void FlushMouseMessages() {}
  virtual bool LeftButtonUpPending() { return false; }
  virtual bool RightButtonUpPending() { return false; }
  virtual bool ConsumeKeyDownMessage(TKsUiControl* /*control*/) { return false; }
  // Moves a form so that it is centred over a control (nothing when the control is null).
  virtual void CenterFormOnControl(TKsUiControl* /*control*/, TKsUiControl* /*form*/) {}
  // Repaints every child window of the main window, in order.
  virtual void RefreshAllMDIChildren() {}
};
IKsObjectUi& ObjectUi();
void SetObjectUi(IKsObjectUi* ui);  // null restores the headless default

// ---------------------------------------------------------------------------------------
// The auxiliary-file text streams that SUBDATA blocks are read from and written to.
class IKsAuxLineReader {
 public:
  // The next line that is not a "//" comment; false at the end of the file.
  virtual bool ReadNextNonCommentLine(std::string& line) = 0;

 protected:
  ~IKsAuxLineReader() = default;
};
class IKsAuxLineWriter {
 public:
  // Raises the platform's input/output error when the line cannot be written.
  virtual void WriteLine(const std::string& line) = 0;

 protected:
  ~IKsAuxLineWriter() = default;
};
