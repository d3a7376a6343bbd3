// The selection and deletion commands: the objects of a class that a filter chooses are
// selected, unselected or deleted; DeleteDevice deletes one object named by its description.
#include <utility>

#include "objects/datamodel/KsDataModel.h"
#include "objects/script/ScriptCommandSupport.h"
#include "objects/script/ScriptGeneralCommands.h"
#include "objects/script/ScriptServices.h"
#include "platform/StrUtils.h"
#include "ui/core/MessageLogList.h"
#include "ui/core/MessageLogQueue.h"

using A = TScriptArgKind;

KS_CLASS_IMPL(TSelectBaseClass)
KS_CLASS_IMPL(TSelectAll, .Name = "SelectAll")
KS_CLASS_IMPL(TUnselectAll, .Name = "UnSelectAll")
KS_CLASS_IMPL(TDeleteAction, .Name = "Delete")
KS_CLASS_IMPL(TDeleteIncludingContents, .Name = "DeleteIncludingContents")
KS_CLASS_IMPL(TDeleteDeviceAction, .Name = "DeleteDevice")

// ---------------------------------------------------------------------------------------
TCircularListBoxGeneric* ScriptMessageLog() { return MessageLogList(); }

void LogScriptWarnings(const std::vector<std::string>& warnings) {
  if (TCircularListBoxGeneric* log = ScriptMessageLog())
    for (const std::string& w : warnings) log->Add("Warning: " + w, false);
}

std::string ScriptFilterNotFoundText(const std::string& filtername, TKsObjectClass cls) {
  return "Filtername \"" + filtername + "\" could not be found for objecttype \"" + KsObjectNameOf(cls) + "\".";
}

std::unique_ptr<std::vector<TKsObject*>> ScriptFilteredObjects(TKsGenericDataModel& model, TKsObjectClass cls,
                                                               const std::string& filtername, std::string& errMsg) {
  TKsObject* filter = nullptr;
  TAuxDataFilterMethod method = auxdatafilterNONE;
  if (!ParseScriptFilterArgument(cls, filtername, filter, method)) {
    errMsg = ScriptFilterNotFoundText(filtername, cls);
    return nullptr;
  }
  auto list = model.GetListOf(cls, method, filter);
  return list ? std::move(list) : std::make_unique<std::vector<TKsObject*>>();
}

namespace {
void RelinkOnelines() {
  if (IScriptOnelineModels* onelines = ScriptOnelineModels()) onelines->RelinkAllWindows();
}
bool IsOnelineModelFor(const TKsGenericDataModel& model, TKsObjectClass cls) {
  const IScriptOnelineModels* onelines = ScriptOnelineModels();
  return onelines && onelines->IsOnelineModel(model) && onelines->IsDisplayObjectClass(cls);
}
bool SetSelected(TKsGenericDataModel& model, TKsObjectClass cls, const std::string& filtername, bool value,
                 std::string& errMsg) {
  errMsg.clear();
  auto list = ScriptFilteredObjects(model, cls, filtername, errMsg);
  if (!list) return false;
  for (TKsObject* obj : *list) obj->setRecordSelected(value);
  return true;
}
}  // namespace

std::span<const TScriptArgRow> TSelectBaseClass::TClass::ArgumentRows() const {
  static constexpr TScriptArgRow kRows[] = {{"ObjectType", A::ObjectType}, {"Filter", A::Trimmed, false}};
  return kRows;
}

bool TSelectAll::Apply(TKsGenericDataModel*& model, std::string& errMsg) {
  return SetSelected(*model, objecttype(), filtername(), true, errMsg);
}
bool TUnselectAll::Apply(TKsGenericDataModel*& model, std::string& errMsg) {
  return SetSelected(*model, objecttype(), filtername(), false, errMsg);
}

bool TDeleteAction::Apply(TKsGenericDataModel*& model, std::string& errMsg) {
  errMsg.clear();
  const TKsObjectClass cls = objecttype();
  auto list = ScriptFilteredObjects(*model, cls, filtername(), errMsg);
  if (!list) {
    // A device filter whose device is gone is only reported.
    if (UpperCase(Trim(UnquoteScriptArgument(filtername()))).starts_with("<DEVICE>")) {
      errMsg = "Device filter " + filtername() + " could not be found.  No action taken.";
      return true;
    }
    return false;
  }
  if (dynamic_cast<TKsDataModel*>(model) != nullptr) {
    model->PreProcessDeleteObjectsList(*list);
    for (TKsObject* obj : *list)
      if (!model->DeleteObject(*obj)) errMsg = KsObjectNameOf(cls) + " could not be deleted.";
    list.reset();
    model->PostProcessDeleteObject(cls);
    RelinkOnelines();
    return true;
  }
  if (IsOnelineModelFor(*model, cls) && !ScriptOnelineModels()->CutObjects(*model, *list)) {
    errMsg = "Objecttype: " + KsObjectNameOf(cls) + " is not available to delete in selected oneline. ";
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------
bool TDeleteIncludingContents::TClass::ParseArguments(TKsGenericDataModel* model,
                                                      const std::vector<std::string>& arguments, TScriptAction* target,
                                                      std::string& errMsg) const {
  if (!TSelectBaseClass::TClass::ParseArguments(model, arguments, target, errMsg)) return false;
  const TKsObjectClass cls = FindScriptObjectType(model, Trim(UnquoteScriptArgument(Trim(arguments[0]))),
                                                  target != nullptr);
  if (cls != nullptr && !ScriptClassInfo(cls).ContainsObjectsThatCanBeDeleted()) {
    errMsg = "Objecttype: " + Trim(UnquoteScriptArgument(Trim(arguments[0]))) + " is not supported for \"" +
             objectName() + "\".";
    return false;
  }
  return true;
}
bool TDeleteIncludingContents::Apply(TKsGenericDataModel*& model, std::string& errMsg) {
  errMsg.clear();
  const TKsObjectClass cls = objecttype();
  auto list = ScriptFilteredObjects(*model, cls, filtername(), errMsg);
  if (!list) return false;
  model->PreProcessDeleteObjectsList(*list);
  for (TKsObject* obj : *list)
    if (!model->DeleteObjectAndContents(*obj)) errMsg = KsObjectNameOf(cls) + " and all of its contents could not be deleted.";
  list.reset();
  model->PostProcessDeleteObject(cls);
  RelinkOnelines();
  return true;
}

// ---------------------------------------------------------------------------------------
bool TDeleteDeviceAction::TClass::ParseArguments(TKsGenericDataModel* model, const std::vector<std::string>& arguments,
                                                 TScriptAction* target, std::string& errMsg) const {
  errMsg.clear();
  if (arguments.size() != 1) {
    errMsg = ArgumentCountError("");
    return false;
  }
  TKsObject* obj = nullptr;
  TKsObjectClass cls = nullptr;
  // Not finding the device is only a warning: DeleteDevice reports it when it runs.
  FindObjectFromScriptArguments(model, target == nullptr, arguments[0], "", nullptr, errMsg, obj, cls);
  if (auto* self = static_cast<TDeleteDeviceAction*>(target)) {
    self->WhoAmIString = Trim(arguments[0]);
    self->TheKsObject = obj;
  }
  return true;
}
bool TDeleteDeviceAction::Apply(TKsGenericDataModel*& model, std::string& errMsg) {
  errMsg.clear();
  TKsObject* obj = std::exchange(TheKsObject, nullptr);
  if (obj == nullptr) {
    errMsg = "Device " + WhoAmIString + " could not be found.  No action taken.";
    return true;
  }
  const TKsObjectClass cls = obj->ClassType();
  if (dynamic_cast<TKsDataModel*>(model) != nullptr) {
    // The pre-pass may delete the device itself (a bus goes with what hangs off it); it is then
    // no longer in the list and must not be touched again.
    std::vector<TKsObject*> list{obj};
    model->PreProcessDeleteObjectsList(list);
    if (!list.empty() && !model->DeleteObject(*obj))
      errMsg = "Object " + WhoAmIString + " could not be deleted.";
    model->PostProcessDeleteObject(cls);
    RelinkOnelines();
    return true;
  }
  if (IsOnelineModelFor(*model, cls) && !ScriptOnelineModels()->CutObjects(*model, {obj})) {
    errMsg = "Object " + WhoAmIString + " is not available to delete in selected oneline.";
    return false;
  }
  return true;
}
