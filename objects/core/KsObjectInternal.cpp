#include "objects/core/KsObjectInternal.h"

#include "objects/core/KsFieldListText.h"

namespace ks_detail {
bool ParseFieldVariableName(TKsObjectClass cls, const std::string& text, TSGFieldTypeRec& field, int& width,
                            int& decimals) {
  TSGFieldType type = 0;
  std::int32_t location = 0;
  const bool ok = ParseFieldVariableNameForClassFull(cls, text, type, location, width, decimals, false, nullptr);
  field = TSGFieldTypeRec{type, location};
  return ok;
}

}  // namespace ks_detail
