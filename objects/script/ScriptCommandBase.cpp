#include "objects/script/ScriptCommandBase.h"

#include "platform/StrUtils.h"

KS_CLASS_IMPL(TTableScriptAction)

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
    errMsg = objectName() + " " + errMsg;
    return false;
  }
  std::vector<TScriptArgValue> values(rows.size());
  for (std::size_t i = 0; i < rows.size() && i < arguments.size() && !none; ++i) {
    const TScriptArgRow& row = rows[i];
    TScriptArgValue& v = values[i];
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
    }
  }
  if (target != nullptr) static_cast<TTableScriptAction*>(target)->Args = std::move(values);
  return true;
}
