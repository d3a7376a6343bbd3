// The object data commands: SetData and CreateData put values into objects (CreateData makes
// a key-identified object that does not exist), ObjectFieldsInputDialog lets the user edit
// fields of one object, EnterDistMasterPassword hands on the distributed-computing password.
#include <algorithm>

#include "foundation/text/StringClassUnit.h"
#include "objects/auxfile/BasicDataCustom.h"
#include "objects/core/KsObjectSettings.h"
#include "objects/script/ScriptCommandSupport.h"
#include "objects/script/ScriptGeneralCommands.h"
#include "objects/script/ScriptServices.h"
#include "platform/StrUtils.h"
#include "ui/core/MessageDialogs.h"

using A = TScriptArgKind;

KS_CLASS_IMPL(TScriptDataAction)
KS_CLASS_IMPL(TScriptDataActionSet, .Name = "SetData")
KS_CLASS_IMPL(TScriptDataActionCreate, .Name = "CreateData")
KS_CLASS_IMPL(TObjectFieldsInputDialogAction, .Name = "ObjectFieldsInputDialog")
KS_CLASS_IMPL(TEnterDistMasterPasswordAction, .Name = "EnterDistMasterPassword")

namespace {
// Field-entry errors are not shown as dialogs while a command puts values.
class TQuietFieldEntry {
 public:
  TQuietFieldEntry() : saved_(KsSettings().ShowPutDataMessages) { KsSettings().ShowPutDataMessages = false; }
  ~TQuietFieldEntry() { KsSettings().ShowPutDataMessages = saved_; }
  TQuietFieldEntry(const TQuietFieldEntry&) = delete;
  TQuietFieldEntry& operator=(const TQuietFieldEntry&) = delete;

 private:
  bool saved_;
};

std::unique_ptr<TSGFieldList> CopyFieldList(const TSGFieldList& fields) {
  auto copy = std::make_unique<TSGFieldList>();
  for (int i = 0; i < fields.Count(); ++i) copy->addfield(fields.item(i)->TheField, fields.item(i)->busloc);
  return copy;
}
}  // namespace

std::span<const TScriptArgRow> TScriptDataAction::TClass::ArgumentRows() const {
  static constexpr TScriptArgRow kRows[] = {{"ObjectType", A::ObjectType},
                                            {"FieldList", A::KeyFieldList},
                                            {"ValueList", A::FieldValues},
                                            {"Filter", A::Trimmed, false}};
  return kRows;
}

bool TScriptDataActionSet::Apply(TKsGenericDataModel*& model, std::string& errMsg) {
  errMsg.clear();
  const bool createIfNotFound = static_cast<const TScriptDataAction::TClass&>(KsClass()).CreatesObjects();
  const TKsObjectClass cls = Args[0].Class;
  const std::vector<std::string>& values = Args[2].List;
  const std::string filtername = Args.size() > 3 ? Args[3].Text : std::string();
  const bool all = Trim(UnquoteScriptArgument(UpperCase(Trim(filtername)))) == "ALL";
  TKsObject* filter = nullptr;
  TAuxDataFilterMethod method = auxdatafilterNONE;
  if (!all && !ParseScriptFilterArgument(cls, filtername, filter, method)) {
    errMsg = ScriptFilterNotFoundText(filtername, cls);
    return false;
  }
  std::unique_ptr<TSGFieldList> fields = CopyFieldList(*Args[1].Fields);
  TAuxDataKeyTypes keyType = adktNone;
  std::unique_ptr<std::vector<TKsObject*>> list;
  bool created = false;
  if (all || method != auxdatafilterNONE) {
    list = all ? model->GetListOf(cls) : model->GetListOf(cls, method, filter);
  } else {
    TAuxKeyPositions keys = kNoAuxKeyPositions;
    int keyCount = 0;
    std::vector<int> extraKeys, required;
    if (!TBasicDataCustom::FindKeyFieldPositions(cls, *fields, keys, keyCount, keyType, extraKeys, required)) {
      errMsg = "The field list does not adequately define the object (some key fields are missing).";
      return false;
    }
    int createMode = createIfNotFound ? cinfAlways : cinfNever;
    std::string message;
    TKsObject* obj = model->findObjectFromKeyFields(keys, values, keyCount, keyType, cls, extraKeys, required,
                                                    createMode, created, message);
    if (obj == nullptr) {
      if (!createIfNotFound)
        errMsg = "Unable to find this object.";
      else if (ScriptClassInfo(cls).HasRequiredFieldsThatAreNotKeys(*fields))
        errMsg = "Unable to find or create this object";
      else
        errMsg = "Unable to create this object because not all required fields have been specified";
      return true;
    }
    list = std::make_unique<std::vector<TKsObject*>>(1, obj);
  }
  LogScriptWarnings(Args[1].Warnings);
  const std::vector<int> permutation =
      ScriptClassInfo(cls).GetPasteDataPermutationVectorUsingPriorityFieldsAndRemoveSubordinateKeys(*fields, keyType);
  // The authority the DATA section reader pastes with, so that a script and a file change the
  // same fields.
  const int authority = std::min(model->GetAuthorityLevel(), 1000);
  TQuietFieldEntry quiet;
  for (TKsObject* obj : list ? *list : std::vector<TKsObject*>{}) {
    obj->PasteData(*fields, values, nullptr, authority, true, permutation);
    // A class may discard the object it was just given; it must not be touched then.
    if (created && !ScriptClassInfo(cls).DoPostCreation(*obj)) continue;
    obj->DoAfterUpdate();
  }
  return true;
}

// ---------------------------------------------------------------------------------------
namespace {
// "[a, 'b', "c,d"]" of a dialog's caption list.
bool CaptionList(const std::string& text, const std::string& name, std::vector<std::string>& items,
                 std::string& errMsg) {
  std::string inside;
  if (!ScriptBracketInside(text, inside)) {
    errMsg = name + " must be encompassed in brackets.";
    return false;
  }
  items.clear();
  for (std::string item : SplitScriptListItems(inside)) {
    if (item.size() >= 2 && item.front() == '\'' && item.back() == '\'')
      item = item.substr(1, item.size() - 2);
    else
      item = UnquoteScriptArgument(item);
    items.push_back(item);
  }
  return true;
}
bool IntegerList(const std::string& text, const std::string& name, std::vector<int>& numbers, std::string& errMsg) {
  std::vector<std::string> items;
  if (!CaptionList(text, name, items, errMsg)) return false;
  numbers.clear();
  for (const std::string& item : items) {
    int n = 0;
    if (!StringClass::isInteger(item, n)) {
      errMsg = name + " has invalid integer specified: " + item;
      return false;
    }
    numbers.push_back(n);
  }
  return true;
}
}  // namespace

bool TObjectFieldsInputDialogAction::TClass::ParseArguments(TKsGenericDataModel* model,
                                                            const std::vector<std::string>& arguments,
                                                            TScriptAction* target, std::string& errMsg) const {
  errMsg.clear();
  if (arguments.empty() || arguments.size() > 11) {
    errMsg = ArgumentCountError("");
    return false;
  }
  TObjectFieldsInputDialogAction scratch;
  auto& self = target ? static_cast<TObjectFieldsInputDialogAction&>(*target) : scratch;
  const std::string text = Trim(UnquoteScriptArgument(Trim(arguments[0])));
  self.MyObject = model ? model->FindObjectFromSimpleString(text) : nullptr;
  if (self.MyObject == nullptr) {
    errMsg = "Unknown object: " + text;
    return false;
  }
  // The object alone edits no field.
  if (arguments.size() < 2) {
    self.fieldlist = std::make_unique<TSGFieldList>();
  } else if (!ParseScriptFieldList(self.MyObject->ClassType(), arguments[1], false, model, self.fieldlist,
                                   self.WarningMessages, errMsg)) {
    return false;
  }
  const auto arg = [&](std::size_t k) { return k < arguments.size() ? std::optional(arguments[k]) : std::nullopt; };
  if (auto a = arg(2)) self.DialogCaption = UnquoteScriptArgument(Trim(*a));
  if (auto a = arg(3)) self.DialogExplain = UnquoteScriptArgument(Trim(*a));
  const auto captions = [&](std::size_t k, const char* name, std::optional<std::vector<std::string>>& out) {
    auto a = arg(k);
    if (!a) return true;
    out.emplace();
    return CaptionList(*a, name, *out, errMsg);
  };
  const auto integers = [&](std::size_t k, const char* name, std::optional<std::vector<int>>& out) {
    auto a = arg(k);
    if (!a) return true;
    out.emplace();
    if (!IntegerList(*a, name, *out, errMsg)) return false;
    if (out->empty()) out.reset();
    return true;
  };
  return captions(4, "Label Captions", self.LabelCaptions) && integers(5, "Tab Breaks", self.TabBreaks) &&
         captions(6, "Tab Captions", self.TabCaptions) && integers(7, "Row Breaks", self.RowBreaks) &&
         captions(8, "Row Captions", self.RowCaptions) && integers(9, "Col Breaks", self.ColBreaks) &&
         captions(10, "Col Captions", self.ColCaptions);
}

bool TObjectFieldsInputDialogAction::Apply(TKsGenericDataModel*& model, std::string& errMsg) {
  errMsg.clear();
  if (DialogsSuppressed()) return true;
  LogScriptWarnings(WarningMessages);
  const auto opt = [](const auto& o) { return o ? &*o : nullptr; };
  if (TScriptFieldsDialog dialog = ScriptFieldsDialog())
    dialog({model, MyObject, fieldlist.get(), opt(LabelCaptions), DialogCaption, DialogExplain, opt(ColBreaks),
            opt(RowBreaks), opt(TabBreaks), opt(ColCaptions), opt(RowCaptions), opt(TabCaptions)});
  return true;
}

// ---------------------------------------------------------------------------------------
bool TEnterDistMasterPasswordAction::TClass::ParseArguments(TKsGenericDataModel* /*model*/,
                                                            const std::vector<std::string>& arguments,
                                                            TScriptAction* target, std::string& errMsg) const {
  errMsg.clear();
  if (arguments.size() != 1) {
    errMsg = ArgumentCountError("");
    return false;
  }
  if (target == nullptr) return true;
  std::string password = arguments[0];
  if (password.size() > 2 && password.front() == '"' && password.back() == '"') {
    const std::string inside = password.substr(1, password.size() - 2);
    password.clear();
    for (std::size_t i = 0; i < inside.size(); ++i) {
      password += inside[i];
      if (inside[i] == '"' && i + 1 < inside.size() && inside[i + 1] == '"') ++i;
    }
  }
  static_cast<TEnterDistMasterPasswordAction*>(target)->FPassword = std::move(password);
  return true;
}

TEnterDistMasterPasswordAction::~TEnterDistMasterPasswordAction() {
  // The password lives only as long as the statement; wipe it before the memory is reused.
  volatile char* p = FPassword.data();
  for (std::size_t i = 0; i < FPassword.size(); ++i) p[i] = 0;
}

bool TEnterDistMasterPasswordAction::Apply(TKsGenericDataModel*& /*model*/, std::string& errMsg) {
  errMsg.clear();
  const TScriptPasswordCheck check = ScriptPasswordCheck();
  if (check == nullptr || !check(FPassword)) {
    errMsg = "Invalid password specified.";
    return false;
  }
  return true;
}
