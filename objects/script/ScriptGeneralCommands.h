// The general script commands: files and the flow of scripts, selection and deletion, data
// output and object data. Each is a class on the table base whose rows describe its
// arguments; the few whose arguments no row kind fits parse them themselves.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "objects/script/ScriptCommandBase.h"

class IScriptSortOrder;

// A command described by its argument rows that runs Apply.
#define KS_GENERAL_SCRIPT_COMMAND(Cls, Parent)                                  \
  class Cls : public Parent {                                                   \
   public:                                                                      \
    struct TClass : Parent::TClass {                                            \
      using Parent::TClass::TClass;                                             \
      std::span<const TScriptArgRow> ArgumentRows() const override;             \
    };                                                                          \
    KS_CLASS(Cls, Parent)                                                       \
   public:                                                                      \
    bool Apply(TKsGenericDataModel*& model, std::string& errMsg) override;      \
  };
// A command that keeps its parent's arguments and brings its own Apply.
#define KS_GENERAL_SCRIPT_COMMAND_APPLY(Cls, Parent)                            \
  class Cls : public Parent {                                                   \
    KS_CLASS(Cls, Parent)                                                       \
   public:                                                                      \
    bool Apply(TKsGenericDataModel*& model, std::string& errMsg) override;      \
  };
// A command whose class parses its arguments itself (fields of the command follow).
#define KS_GENERAL_SCRIPT_COMMAND_PARSED(Cls, Parent)                                                \
  class Cls : public Parent {                                                                        \
   public:                                                                                           \
    struct TClass : Parent::TClass {                                                                 \
      using Parent::TClass::TClass;                                                                  \
      bool ParseArguments(TKsGenericDataModel* model, const std::vector<std::string>& arguments,      \
                          TScriptAction* target, std::string& errMsg) const override;                \
    };                                                                                               \
    KS_CLASS(Cls, Parent)                                                                            \
   public:                                                                                           \
    bool Apply(TKsGenericDataModel*& model, std::string& errMsg) override;

// ---- Files and the flow of scripts
KS_GENERAL_SCRIPT_COMMAND_PARSED(TExitProgram, TGeneralScriptAction)
};
// RenameFile and CopyFile: old name (to read), new name (to write).
class TTwoFileNameAction : public TGeneralScriptAction {
 public:
  struct TClass : TGeneralScriptAction::TClass {
    using TGeneralScriptAction::TClass::TClass;
    std::span<const TScriptArgRow> ArgumentRows() const override;
  };
  KS_CLASS(TTwoFileNameAction, TGeneralScriptAction)
};
KS_GENERAL_SCRIPT_COMMAND_APPLY(TRenameFileAction, TTwoFileNameAction)
KS_GENERAL_SCRIPT_COMMAND_APPLY(TCopyFileAction, TTwoFileNameAction)
KS_GENERAL_SCRIPT_COMMAND(TDeleteFileAction, TGeneralScriptAction)
// The argument part of "LoadAux"; the case model's command brings the Apply that loads the file.
class TLoadAuxFile : public TGeneralScriptAction {
 public:
  struct TClass : TGeneralScriptAction::TClass {
    using TGeneralScriptAction::TClass::TClass;
    std::span<const TScriptArgRow> ArgumentRows() const override;
  };
  KS_CLASS(TLoadAuxFile, TGeneralScriptAction)
 public:
  const std::string& filename() const { return Args[0].Text; }
  bool CreateIfNotFound() const { return Args.size() > 1 && Args[1].Yes; }
};
KS_GENERAL_SCRIPT_COMMAND(TLoadScript, TGeneralScriptAction)
KS_GENERAL_SCRIPT_COMMAND(TLoadData, TGeneralScriptAction)
KS_GENERAL_SCRIPT_COMMAND(TSetCurrentDirectory, TGeneralScriptAction)
KS_GENERAL_SCRIPT_COMMAND_PARSED(TStopAuxFile, TGeneralScriptAction)
};
class TLoadAuxDirectory : public TGeneralScriptAction {
 public:
  struct TClass : TGeneralScriptAction::TClass {
    using TGeneralScriptAction::TClass::TClass;
    std::span<const TScriptArgRow> ArgumentRows() const override;
    bool ParseArguments(TKsGenericDataModel* model, const std::vector<std::string>& arguments, TScriptAction* target,
                        std::string& errMsg) const override;
  };
  KS_CLASS(TLoadAuxDirectory, TGeneralScriptAction)
 public:
  bool Apply(TKsGenericDataModel*& model, std::string& errMsg) override;
};
KS_GENERAL_SCRIPT_COMMAND(TWriteTextToFileAction, TGeneralScriptAction)

// ---- Selection and deletion: object type, filter
class TSelectBaseClass : public TGeneralScriptAction {
 public:
  struct TClass : TGeneralScriptAction::TClass {
    using TGeneralScriptAction::TClass::TClass;
    std::span<const TScriptArgRow> ArgumentRows() const override;
  };
  KS_CLASS(TSelectBaseClass, TGeneralScriptAction)
 public:
  TKsObjectClass objecttype() const { return Args[0].Class; }
  std::string filtername() const { return Args.size() > 1 ? Args[1].Text : std::string(); }
};
KS_GENERAL_SCRIPT_COMMAND_APPLY(TSelectAll, TSelectBaseClass)
KS_GENERAL_SCRIPT_COMMAND_APPLY(TUnselectAll, TSelectBaseClass)
KS_GENERAL_SCRIPT_COMMAND_APPLY(TDeleteAction, TSelectBaseClass)
KS_GENERAL_SCRIPT_COMMAND_PARSED(TDeleteIncludingContents, TSelectBaseClass)
};
KS_GENERAL_SCRIPT_COMMAND_PARSED(TDeleteDeviceAction, TGeneralScriptAction)
 public:
  std::string WhoAmIString;
  TKsObject* TheKsObject = nullptr;
};

// ---- Data output
// What SaveData and SaveDataWithExtra accept.
struct TSaveDataLimits {
  int Min, Max;
  bool AuxTypesValid;  // the auxiliary-file output types are allowed
  bool WithHeaders;    // arguments 8 and 9 are the header lists
};
class TSaveDataAction : public TGeneralScriptAction {
 public:
  struct TClass : TGeneralScriptAction::TClass {
    using TGeneralScriptAction::TClass::TClass;
    bool ParseArguments(TKsGenericDataModel* model, const std::vector<std::string>& arguments, TScriptAction* target,
                        std::string& errMsg) const override;
    virtual TSaveDataLimits Limits() const { return {5, 8, true, false}; }
  };
  KS_CLASS(TSaveDataAction, TGeneralScriptAction)
 public:
  TSaveDataAction();
  ~TSaveDataAction() override;
  bool Apply(TKsGenericDataModel*& model, std::string& errMsg) override;

  std::vector<std::string> WarningMessages;
  std::string filename;
  int filetype = 0;
  TKsObjectClass objecttype = nullptr;
  std::unique_ptr<TSGFieldList> FieldList;
  std::vector<TKsObjectClass> SubDataList;
  std::string filtername;
  std::optional<std::vector<std::string>> HeadersList, HeaderValuesList;
  std::unique_ptr<IScriptSortOrder> SortFilter;
  bool DoTranspose = false;
};
class TSaveDataWithExtraAction : public TSaveDataAction {
 public:
  struct TClass : TSaveDataAction::TClass {
    using TSaveDataAction::TClass::TClass;
    TSaveDataLimits Limits() const override { return {5, 10, false, true}; }
  };
  KS_CLASS(TSaveDataWithExtraAction, TSaveDataAction)
};
KS_GENERAL_SCRIPT_COMMAND_PARSED(TSendToExcelAction, TGeneralScriptAction)
  TSendToExcelAction();
  ~TSendToExcelAction() override;
  std::vector<std::string> WarningMessages;
  TKsObjectClass objecttype = nullptr;
  std::string colheader;
  std::unique_ptr<TSGFieldList> FieldList;
  std::string filtername, WorkBookInput, WorkSheetInput;
  std::unique_ptr<IScriptSortOrder> SortFilter;
  std::optional<std::vector<std::string>> HeadersList, HeaderValuesList;
};
KS_GENERAL_SCRIPT_COMMAND(TSaveObjectFieldsAction, TGeneralScriptAction)
KS_GENERAL_SCRIPT_COMMAND_PARSED(TOpenDataView, TGeneralScriptAction)
 public:
  TKsObject* MyObject = nullptr;
  TKsObject* MyKsSGCust = nullptr;
};

// ---- Object data
// SetData and CreateData: object type, fields, values, filter.
class TScriptDataAction : public TGeneralScriptAction {
 public:
  struct TClass : TGeneralScriptAction::TClass {
    using TGeneralScriptAction::TClass::TClass;
    std::span<const TScriptArgRow> ArgumentRows() const override;
    virtual bool CreatesObjects() const { return false; }
  };
  KS_CLASS(TScriptDataAction, TGeneralScriptAction)
};
KS_GENERAL_SCRIPT_COMMAND_APPLY(TScriptDataActionSet, TScriptDataAction)
class TScriptDataActionCreate : public TScriptDataActionSet {
 public:
  struct TClass : TScriptDataActionSet::TClass {
    using TScriptDataActionSet::TClass::TClass;
    bool CreatesObjects() const override { return true; }
  };
  KS_CLASS(TScriptDataActionCreate, TScriptDataActionSet)
};
KS_GENERAL_SCRIPT_COMMAND_PARSED(TObjectFieldsInputDialogAction, TGeneralScriptAction)
  std::vector<std::string> WarningMessages;
  TKsObject* MyObject = nullptr;
  std::unique_ptr<TSGFieldList> fieldlist;
  std::string DialogCaption, DialogExplain;
  std::optional<std::vector<std::string>> LabelCaptions, TabCaptions, RowCaptions, ColCaptions;
  std::optional<std::vector<int>> TabBreaks, RowBreaks, ColBreaks;
};
class TEnterDistMasterPasswordAction : public TGeneralScriptAction {
 public:
  struct TClass : TGeneralScriptAction::TClass {
    using TGeneralScriptAction::TClass::TClass;
    bool ParseArguments(TKsGenericDataModel* model, const std::vector<std::string>& arguments, TScriptAction* target,
                        std::string& errMsg) const override;
    bool ArgumentsAreSecret() const override { return true; }
  };
  KS_CLASS(TEnterDistMasterPasswordAction, TGeneralScriptAction)
 public:
  ~TEnterDistMasterPasswordAction() override;
  bool Apply(TKsGenericDataModel*& model, std::string& errMsg) override;
  std::string FPassword;
};
