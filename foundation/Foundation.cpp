#include "foundation/Foundation.h"

#include "foundation/fields/FieldTypeTable.h"

void RegisterFoundation() {
  // Refuses a field table with duplicate variable names before anything looks one up.
  InitializeFieldTypeTable();
}
