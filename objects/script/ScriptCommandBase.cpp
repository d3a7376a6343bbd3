#include "objects/script/ScriptCommandBase.h"

#include "foundation/text/StringClassUnit.h"
#include "foundation/text/TextHelpers.h"
#include "objects/core/KsFieldListText.h"
#include "objects/datamodel/KsDataModelHolder.h"
#include "platform/StrUtils.h"

KS_CLASS_IMPL(TTableScriptAction)
KS_CLASS_IMPL(TGeneralScriptAction)

std::string TGeneralScriptAction::TClass::ArgumentCountError(const std::string& /*countText*/) const {
  return "Incorrect number of arguments for \"" + objectName() + "\".";
}

// ---------------------------------------------------------------------------------------
std::vector<std::string> SplitScriptListItems(const std::string& inside) {
  std::vector<std::string> items;
  if (Trim(inside).empty()) return items;
  if (auto parts = StringClass::tokenize(inside, ",", '"'))
    for (const std::string& p : *parts) items.push_back(Trim(p));
  return items;
}

bool ScriptBracketInside(const std::string& text, std::string& inside) {
  const std::string t = Trim(text);
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
  inside = t.substr(1, t.size() - 2);
  return true;
}

bool ScriptCreateFlag(const std::string& text) {
  const std::string t = Trim(UnquoteScriptArgument(UpperCase(Trim(text))));
  return !t.empty() && (t[0] == 'C' || t[0] == 'Y');
}

TKsObjectClass FindScriptObjectType(const TKsGenericDataModel* model, const std::string& name, bool creating) {
  if (!creating) return GetDataModelHolder().FindObjectClass(name, false);
  return model ? model->findKsObjectClass(name, false) : nullptr;
}

bool ParseScriptFieldList(TKsObjectClass cls, const std::string& text, bool checkAllFields, TKsGenericDataModel* model,
                          std::unique_ptr<TSGFieldList>& fields, std::vector<std::string>& warnings,
                          std::string& errorText) {
  std::string inside;
  if (!ScriptBracketInside(UpperCase(Trim(text)), inside)) {
    errorText = "Field types must be encompassed in brackets.";
    return false;
  }
  fields = std::make_unique<TSGFieldList>();
  if (cls != nullptr)
    ReadFieldListVariables(cls, inside, ",", fields, &warnings, checkAllFields, checkAllFields ? model : nullptr);
  if (!fields) fields = std::make_unique<TSGFieldList>();
  return true;
}

void RemoveUnknownScriptFields(TSGFieldList& fields) {
  for (int i = fields.Count() - 1; i >= 0; --i)
    if (fields.item(i)->TheField == 0 && fields.item(i)->busloc == 0) fields.Delete(i);
}

namespace {
// One argument of the general commands' kinds; prev is the argument before it.
bool ConvertGeneralArgument(TKsGenericDataModel* model, const std::string& raw, TScriptArgKind kind,
                            const TScriptArgValue* prev, bool creating, TScriptArgValue& v, std::string& errMsg) {
  switch (kind) {
    case TScriptArgKind::InputFile:
      v.Text = Trim(UnquoteScriptArgument(Trim(raw)));
      return ValidateScriptInputFileName(v.Text, errMsg, false, false);
    case TScriptArgKind::OutputFile:
      v.Text = raw;
      return CheckScriptFileNameSyntaxNoWildcards(v.Text, errMsg);
    case TScriptArgKind::Section:
      v.Text = Trim(UnquoteScriptArgument(UpperCase(Trim(raw))));
      return true;
    case TScriptArgKind::CreateFlag:
      v.Text = Trim(UnquoteScriptArgument(UpperCase(Trim(raw))));
      v.Yes = ScriptCreateFlag(raw);
      return true;
    case TScriptArgKind::Trimmed:
      v.Text = Trim(raw);
      return true;
    case TScriptArgKind::AsWritten:
      v.Text = raw;
      return true;
    case TScriptArgKind::Literal:
      v.Text = textdetail::ReplaceAll(UnquoteScriptArgument(Trim(raw)), "\"\"", "\"", false);
      return true;
    case TScriptArgKind::ObjectType:
      v.Text = Trim(UnquoteScriptArgument(Trim(raw)));
      v.Class = FindScriptObjectType(model, v.Text, creating);
      if (v.Class != nullptr) return true;
      errMsg = "Unknown objecttype: " + v.Text;
      return false;
    case TScriptArgKind::FieldList:
    case TScriptArgKind::KeyFieldList: {
      const bool all = kind == TScriptArgKind::FieldList;
      std::unique_ptr<TSGFieldList> fields;
      if (!ParseScriptFieldList(prev ? prev->Class : nullptr, raw, all, model, fields, v.Warnings, errMsg))
        return false;
      if (all) RemoveUnknownScriptFields(*fields);
      v.Fields = std::move(fields);
      return true;
    }
    case TScriptArgKind::FieldValues: {
      std::string inside;
      if (!ScriptBracketInside(raw, inside)) {
        errMsg = "The value list must be encompassed in brackets.";
        return false;
      }
      for (const std::string& item : SplitScriptListItems(inside)) v.List.push_back(UnquoteScriptArgument(item));
      const std::size_t expected = prev && prev->Fields ? static_cast<std::size_t>(prev->Fields->Count()) : 0;
      if (v.List.size() != expected) {
        errMsg = "The number of fields must be the same as the number of values specified";
        return false;
      }
      return true;
    }
    default:
      return true;
  }
}
}  // namespace

bool TTableScriptAction::TClass::ParseArguments(TKsGenericDataModel* model, const std::vector<std::string>& arguments,
                                                TScriptAction* target, std::string& errMsg) const {
  errMsg.clear();
  const std::span<const TScriptArgRow> rows = ArgumentRows();
  int required = 0;
  for (const TScriptArgRow& r : rows) required += r.Required ? 1 : 0;
  // "Name()" is one empty argument: a command without arguments accepts it.
  const bool none = arguments.size() == 1 && Trim(arguments[0]).empty() && rows.empty();
  if (!none && !CheckScriptArgumentCount(nullptr, "", model, true, &arguments, required, static_cast<int>(rows.size()),
                                         errMsg)) {
    errMsg = ArgumentCountError(errMsg);
    return false;
  }
  std::vector<TScriptArgValue> values(rows.size());
  for (std::size_t i = 0; i < rows.size() && i < arguments.size() && !none; ++i) {
    const TScriptArgRow& row = rows[i];
    TScriptArgValue& v = values[i];
    if (row.Kind >= TScriptArgKind::InputFile) {
      v.Given = true;
      if (!ConvertGeneralArgument(model, arguments[i], row.Kind, i > 0 ? &values[i - 1] : nullptr, target != nullptr,
                                  v, errMsg))
        return false;
      continue;
    }
    v.Text = Trim(UnquoteScriptArgument(Trim(arguments[i])));
    v.Given = !v.Text.empty() || row.Kind == TScriptArgKind::Text;
    if (!v.Given) {
      if (!row.Required) continue;
      errMsg = objectName() + ": " + row.Name + " must not be blank.";
      return false;
    }
    const auto bad = [&](const std::string& what) {
      errMsg = objectName() + ": " + row.Name + " " + what;
      return false;
    };
    switch (row.Kind) {
      case TScriptArgKind::Text:
        break;
      case TScriptArgKind::FileName: {
        std::string error;
        if (!CheckScriptFileNameSyntax(v.Text, false, error)) return bad("is not valid. " + error);
        break;
      }
      case TScriptArgKind::Integer: {
        std::size_t k = v.Text[0] == '-' || v.Text[0] == '+' ? 1 : 0;
        if (k == v.Text.size() || v.Text.size() > 18) return bad("must be a whole number.");
        long long n = 0;
        for (; k < v.Text.size(); ++k) {
          if (v.Text[k] < '0' || v.Text[k] > '9') return bad("must be a whole number.");
          n = n * 10 + (v.Text[k] - '0');
        }
        v.Number = v.Text[0] == '-' ? -n : n;
        break;
      }
      case TScriptArgKind::YesNo: {
        const char c = AsciiUpper(v.Text[0]);
        v.Yes = c == 'Y' || c == 'T' || c == '1';
        break;
      }
      case TScriptArgKind::ObjectClass:
        v.Class = model ? model->findKsObjectClass(v.Text, false) : nullptr;
        if (v.Class == nullptr) return bad("names no object type: " + v.Text);
        break;
      case TScriptArgKind::HeaderList: {
        if (!ParseHeaderList(arguments[i], this, v.List, errMsg)) return false;
        break;
      }
      case TScriptArgKind::ValueList: {
        const std::size_t expected = i > 0 ? values[i - 1].List.size() : 0;
        if (!ParseHeaderValueList(arguments[i], this, expected, v.List, errMsg)) return false;
        break;
      }
      default:
        break;
    }
  }
  if (target != nullptr) static_cast<TTableScriptAction*>(target)->Args = std::move(values);
  return true;
}
