#include "objects/core/KsObjectInternal.h"

#include "foundation/fields/VariableNameManager.h"
#include "foundation/text/StringClassUnit.h"
#include "objects/core/KsObjectText.h"

namespace ks_detail {
bool ParseFieldVariableName(TKsObjectClass cls, const std::string& text, TSGFieldTypeRec& field, int& width,
                            int& decimals) {
  width = -1;
  decimals = -1;
  std::vector<std::string> parts;
  std::size_t start = 0;
  const std::string s = ks_detail::Trim(text);
  for (std::size_t p = s.find(':'); p != std::string::npos; p = s.find(':', start)) {
    parts.push_back(s.substr(start, p - start));
    start = p + 1;
  }
  parts.push_back(s.substr(start));
  IVariableNameManager& m = GetVariableNameManager();
  auto number = [](const std::string& t, int& v) { return StringClass::isInteger(ks_detail::Trim(t), v); };
  int loc = 0, a = 0, b = 0;
  switch (parts.size()) {
    case 1:
      return m.TryGetFieldRec(cls, parts[0], field);
    case 2:
      if (!number(parts[1], loc) || !m.TryGetFieldRec(cls, parts[0], field)) return false;
      field.busloc = loc;
      return true;
    case 3:
      if (!number(parts[1], a) || !number(parts[2], b)) return false;
      if (!m.TryGetFieldRec(cls, parts[0], field)) return false;
      width = a;
      decimals = b;
      return true;
    case 4:
      if (!number(parts[1], loc) || !number(parts[2], a) || !number(parts[3], b)) return false;
      if (!m.TryGetFieldRec(cls, parts[0], field)) return false;
      field.busloc = loc;
      width = a;
      decimals = b;
      return true;
    default:
      return false;
  }
}

}  // namespace ks_detail
