#include "objects/expressions/PrimitiveStack.h"

#include "foundation/numtext/NumberFormat.h"

TPrimitiveStack::TPrimitiveStack(int numEntries)
    : FEntries(new TEntry[numEntries > 0 ? numEntries : 1]),
      FStrings(new std::string[numEntries > 0 ? numEntries : 1]),
      FCapacity(numEntries > 0 ? numEntries : 1) {}

std::int32_t TPrimitiveStack::NonNumber(int i) {
  CheckTag(FEntries[i].Tag);
  FStrings[i].clear();
  return 0;
}

void TPrimitiveStack::CheckTag(TTypeMask tag) {
  if (tag != tmInteger && tag != tmFloat && tag != tmString)
    throw EExpressionError("Invalid value type (" + IntToStrWidth(tag, 0) + ") on stack.");
}

void TPrimitiveStack::RaiseStateError() {
  throw EExpressionError(
      "Internal expression state error: stack not empty at end of evaluation.  Please contact "
      "Kestrom for assistance.");
}
