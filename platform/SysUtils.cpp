#include "platform/SysUtils.h"

void RaiseListIndexError(long long index) {
  throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}
