// The analyses as objects of a case. An application object owns one instance of its
// analysis's option set and forwards the field-access protocol to it, under the object type
// name that auxiliary files, grids and scripts use ("Tav_Solution_Options", "CTG_Options" ...).
// Beside it, its row class lists the same options one per row ("..._Value"): variable name,
// value, description, folder and column header. A case keeps its applications in a list with
// one slot per analysis.
#pragma once

#include <array>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "objects/options/ApplicationOptions.h"

class TApplicationClassOption;

// An object whose option fields can be listed as rows of named settings.
class TApplicationClassWithOptionList : public TKsObject {
 public:
  struct TClass : TKsObject::TClass {
    using TRowClass = const TKsObjectClassInfo*;
    constexpr TClass(const char* name, TKsObjectClass parent, TFactory factory, TKsClassDecl decl,
                     TRowClass rowClass = nullptr)
        : TKsObject::TClass(name, parent, factory, decl), RowClass(rowClass) {}
    // Whether a field gets an option row.
    virtual bool IsOptionField(TSGFieldType /*field*/, std::int32_t /*location*/) const { return true; }
    // The class of the row objects.
    const TKsObjectClassInfo* MyAppClassOptionClass() const;
    TRowClass RowClass;
  };
  KS_CLASS(TApplicationClassWithOptionList, TKsObject)

 public:
  TApplicationClassWithOptionList();
  ~TApplicationClassWithOptionList() override;
  const TClass& ListClass() const { return static_cast<const TClass&>(KsClass()); }

  // The rows, filtered, sorted by their variable names in upper case (not owned).
  void GetListOfOptions(std::vector<TApplicationClassOption*>& list);
  // The row of a variable name of the class (any case, outer blanks ignored); null when none.
  TApplicationClassOption* FindOptionByName(const std::string& name);
  // Builds the rows once: one per field and location the class offers, sorted by folder and
  // name.
  virtual void BuildListOfOptions();
  virtual void FilterListOfOptions(std::vector<TApplicationClassOption*>& /*list*/) {}
  // The text a row takes its field name and folder from ("Folder\Name").
  virtual std::string SpecialGetFieldAvail(TSGFieldType field, std::int32_t location) const;

 protected:
  // By folder, then by name (trimmed, upper case).
  static void SortRows(std::vector<TKsOwned<TApplicationClassOption>>& rows);
  std::unique_ptr<std::vector<TKsOwned<TApplicationClassOption>>> PROTECTED_ListofOptions;
};

// One analysis of a case, owning its option set.
class TApplicationClass : public TApplicationClassWithOptionList {
 public:
  struct TClass : TApplicationClassWithOptionList::TClass {
    constexpr TClass(const char* name, TKsObjectClass parent, TFactory factory, TKsClassDecl decl,
                     TRowClass rowClass = nullptr, TKsAppType appType = ksaNone, const char* objName = nullptr,
                     const char* appName = "UNKNOWN APPLICATION", const char* appVersion = "UNKNOWN VERSION")
        : TApplicationClassWithOptionList::TClass(name, parent, factory, decl, rowClass), AppType(appType),
          ObjName(objName), AppName(appName), AppVersion(appVersion) {}
    TKsAppType AppType;
    const char* ObjName;  // null: the option class's object type name
    const char* AppName;
    const char* AppVersion;

    TKsAppType getKsAppType() const { return AppType; }
    // The option class registered for the analysis (null while none is).
    const TApplicationOptions::TClass* OptionsClass() const { return OptionsClassFor(AppType); }

    std::string objectName() const override;
    std::string objectPathPretty(TKsObjectClass) const override { return "Options"; }
    TSGFieldTypeRecArray getKeyFields(int& count) const override;
    std::string SGGetFieldAvail(TSGFieldType field, std::int32_t location, std::int32_t& MaxBusLoc,
                                IKsDataModel* dataModel) const override;
    std::string SGGetColHeader(TSGFieldType field, std::int32_t location) const override;
    std::string sgGetFieldDescription(TSGFieldType field, std::int32_t location) const override;
    bool PutDataAllowBlanksClass(TSGFieldType field) const override;
    std::vector<TKsObjectClass> SubObjectClasses() const override;
    TSubObjectClassKind SubObjectClassKind(TKsObjectClass cls) const override;
    void addFileFormatFields(TSGFieldList& fieldList) const override;
    // The option set's registered variable names, under this class too.
    void SGRegisterVariableNames() const override;
  };
  KS_CLASS(TApplicationClass, TApplicationClassWithOptionList)

 public:
  TApplicationClass();
  ~TApplicationClass() override;
  const TClass& AppClass() const { return static_cast<const TClass&>(KsClass()); }

  // Frees the options when asked, then creates them from the registry when there are none.
  void createOptions(bool destroyOld);
  // The option set, created on first use; null while the analysis has no registered set.
  TApplicationOptions* getOptions();

  std::string getName() const { return name_; }
  void setName(const std::string& value);  // blanks store "UNKNOWN APPLICATION"
  std::string getVersion() const { return version_; }
  void setVersion(const std::string& value);  // blanks store "UNKNOWN VERSION"
  TKsAppType getAppType() const { return appType_; }
  void setAppType(TKsAppType value) { appType_ = value; }

  // The last failure of the analysis (held until replaced or cleared).
  std::exception_ptr getLastException() const { return lastException_; }
  void setLastException(std::exception_ptr e) { lastException_ = std::move(e); }
  void clearLastException() { lastException_ = nullptr; }
  // intro + the failure's message + end; empty text when none is held.
  std::string getLastExceptionMessage(const std::string& intro, const std::string& end) const;

  std::string SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const override;
  double SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType, bool& valid) const override;
  bool PutData(TSGFieldType field, const std::string& value, const std::string& header,
               std::int32_t location) override;
  bool ToggleAllow(TSGFieldType field, std::int32_t location) const override;
  void ToggleChoices(TSGFieldType field, std::int32_t location, std::vector<std::string>& list) const override;
  void ToggleToNext(TSGFieldType field, std::int32_t location) override;
  int EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const override;
  bool ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass subClass) override;
  void WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass subClass,
                       int indent) const override;
  // Whether the option field holds a colour.
  bool Colorable(TSGFieldType field, std::int32_t location) const;
  using TKsObject::Colorable;

 protected:
  // Sets name, version and analysis from the class (each application's constructor).
  void InitFromClass(const TClass& cls);

 private:
  TApplicationOptions* Options() const;  // created on first use

  std::string name_ = "UNKNOWN APPLICATION";
  std::string version_ = "UNKNOWN VERSION";
  TKsAppType appType_ = ksaNone;
  std::exception_ptr lastException_;
  mutable TKsOwned<TApplicationOptions> options_;
};

// One option of an application object, as a row of named settings.
class TApplicationClassOption : public TKsObject {
 public:
  struct TClass : TKsObject::TClass {
    constexpr TClass(const char* name, TKsObjectClass parent, TFactory factory, TKsClassDecl decl,
                     const TKsObjectClassInfo* appClass = nullptr)
        : TKsObject::TClass(name, parent, factory, decl), AppClassOfRows(appClass) {}
    const TKsObjectClassInfo* AppClassOfRows;
    TKsObjectClass MyAppClassClass() const override { return AppClassOfRows; }
    std::string objectName() const override;
    std::string objectPathPretty(TKsObjectClass) const override { return "Options by Value"; }
    TSGFieldTypeRecArray getKeyFields(int& count) const override;
    void addFileFormatFields(TSGFieldList& fieldList) const override;
    std::int32_t sgGetFieldPadSpacesForAUX(TSGFieldType field, std::int32_t location) const override;
    std::string SGGetFieldAvail(TSGFieldType field, std::int32_t location, std::int32_t& MaxBusLoc,
                                IKsDataModel* dataModel) const override;
    std::string SGGetColHeader(TSGFieldType field, std::int32_t location) const override;
    std::string sgGetFieldDescription(TSGFieldType field, std::int32_t location) const override;
  };
  KS_CLASS(TApplicationClassOption, TKsObject)

 public:
  TKsObject* AppClass = nullptr;  // the application object (not owned)
  TSGFieldType MySGFieldType = 0;
  std::int32_t MyBusLoc = 0;

  std::string SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const override;
  bool PutData(TSGFieldType field, const std::string& value, const std::string& header,
               std::int32_t location) override;
  bool PutDataAllowBlanksObject(TSGFieldType field, std::int32_t location) const override;
  bool ToggleAllow(TSGFieldType field, std::int32_t location) const override;
  void ToggleChoices(TSGFieldType field, std::int32_t location, std::vector<std::string>& list) const override;
  void ToggleToNext(TSGFieldType field, std::int32_t location) override;
  int EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const override;
  std::int8_t GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                              std::string& explanation) const override;
};

// Field numbers of the rows of options by value ("FieldName" at location 0, "FieldFolder" at 1).
namespace ksoptfield {
constexpr TSGFieldType Option = ksfield::VariableName;
constexpr TSGFieldType FieldName = ksfield::FieldName;
constexpr TSGFieldType Description = ksfield::Description;
constexpr TSGFieldType Value = ksfield::Value;
constexpr TSGFieldType ColumnHeader = ksfield::ColHeader;
}  // namespace ksoptfield

// ---------------------------------------------------------------------------------------
#define KS_APPLICATION(App, Row, Type, ObjName, Name, Version)       \
  class App : public TApplicationClass {                             \
    KS_CLASS(App, TApplicationClass)                                 \
   public:                                                           \
    App() { InitFromClass(ClassObject); }                            \
  };                                                                 \
  class Row : public TApplicationClassOption {                       \
    KS_CLASS(Row, TApplicationClassOption)                           \
  };
#include "objects/options/ApplicationClasses.def"
#undef KS_APPLICATION

// The power-flow solution analysis: its list of options leaves out the per-unit tolerances
// (their MVA forms stay).
class TTavSolutionApplication : public TApplicationClass {
  KS_CLASS(TTavSolutionApplication, TApplicationClass)
 public:
  TTavSolutionApplication() { InitFromClass(ClassObject); }
  void FilterListOfOptions(std::vector<TApplicationClassOption*>& list) override;
  // The rows a remedial-action-scheme contingency export writes one by one: the settings
  // contingency runs may override.
  void GetListOfOptionsForWECCRASCTG(std::vector<TApplicationClassOption*>& list);
  void addFileFormatFieldsExceptForWECCRASCTG(TSGFieldList& fieldList);
};
class TTavSolutionApplicationOption : public TApplicationClassOption {
  KS_CLASS(TTavSolutionApplicationOption, TApplicationClassOption)
};

// The contingency analyses: the options' embedded solution options ("CTGSolutionOptions") get
// no row; the power-flow solution settings they carry for themselves get rows in the folder
// "Solution Options".
class TCTGApplicationBase : public TApplicationClass {
 public:
  struct TClass : TApplicationClass::TClass {
    using TApplicationClass::TClass::TClass;
    bool IsOptionField(TSGFieldType field, std::int32_t location) const override;
    bool sgExtraSpecialFieldForWhichNotToUseBusLocIncreasesDynamically(TSGFieldType field) const override;
    void addFileFormatFields(TSGFieldList& fieldList) const override;
  };
  KS_CLASS(TCTGApplicationBase, TApplicationClass)
 public:
  void BuildListOfOptions() override;
  std::string SpecialGetFieldAvail(TSGFieldType field, std::int32_t location) const override;
  // The rows a remedial-action-scheme contingency export writes one by one.
  void GetListOfOptionsForWECCRASCTG(std::vector<TApplicationClassOption*>& list);
  void addFileFormatFieldsExceptForWECCRASCTG(TSGFieldList& fieldList);
};
#define KS_CTG_APPLICATION(App, Row)                \
  class App : public TCTGApplicationBase {          \
    KS_CLASS(App, TCTGApplicationBase)              \
   public:                                          \
    App() { InitFromClass(ClassObject); }           \
  };                                                \
  class Row : public TApplicationClassOption {      \
    KS_CLASS(Row, TApplicationClassOption)          \
  };
KS_CTG_APPLICATION(TContingencyApplication, TContingencyApplicationOption)
KS_CTG_APPLICATION(TContingencyPrimaryApplication, TContingencyPrimaryApplicationOption)
#undef KS_CTG_APPLICATION

// The application class of an analysis; null for analyses without one.
const TApplicationClass::TClass* ApplicationClassFor(TKsAppType appType);
// Every application class, each followed by its row class, in the order a case offers them
// to auxiliary files.
void GetListOfSupportedApplicationClasses(std::vector<TKsObjectClass>& list);

// The applications of a case: one slot per analysis, each created on first request.
class TApplicationList {
 public:
  TApplicationList() = default;
  TApplicationList(const TApplicationList&) = delete;
  TApplicationList& operator=(const TApplicationList&) = delete;
  ~TApplicationList();
  TApplicationClass* item(int index) const;
  // Fills the slot with a new application unless it is filled and deleteExisting is false;
  // an analysis without an application class leaves the slot empty.
  void addApp(TKsAppType appType, bool deleteExisting);
  // The application of an analysis, created on first request; null when it has no class.
  TApplicationClass* getApplication(TKsAppType appType);
  // The application a row class's rows belong to, created on first request; null when the
  // row class names no application class (option lists the case keeps itself, such as the
  // transient-stability solution, are the case's to find).
  TApplicationClass* GetApplicationClassWithOptionList(const TKsObjectClassInfo* rowClass);

 private:
  std::array<TKsOwned<TApplicationClass>, KsAppTypeCount> slots_{};
};
