#include "objects/criteria/CtgIteratedLinear.h"

void MergeSearchType(TCTGIteratedLinearSearchedObjectType& stored, TCTGIteratedLinearSearchedObjectType found) {
  if (stored == ctgsotNone) {
    stored = found;
    return;
  }
  const bool storedNeedsIterated = stored == ctgsotValidNeedIterated || stored == ctgsotNotValidNeedIterated;
  if (found == ctgsotNotValid || found == ctgsotNotValidNeedIterated) {
    stored = storedNeedsIterated ? ctgsotNotValidNeedIterated : found;
    return;
  }
  if (stored == ctgsotNotValid || stored == ctgsotNotValidNeedIterated) {
    if (found == ctgsotValidNeedIterated) stored = ctgsotNotValidNeedIterated;
    return;
  }
  if (found == ctgsotValidNeedIterated) stored = found;
}

bool TryGetIteratedLinearSearchInfo(const TKsObject* obj, TCTGIteratedLinearSearchedObjectType& kind,
                                    const TCTGSearchedObjectDict& dict, TCTGFoundFieldList& found) {
  const auto it = dict.find(obj);
  if (it == dict.end()) return false;
  kind = it->second.Kind;
  found.insert(found.end(), it->second.Found.begin(), it->second.Found.end());
  return true;
}
