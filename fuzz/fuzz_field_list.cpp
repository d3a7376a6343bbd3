// Field-list text of auxiliary files: the tokens of a line, variable names with locations,
// digits and decimals, a whole field-list header written back, and an object's fields set
// from parallel name and value strings; field and expression references.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Foundation.h"
#include "foundation/fields/globtype.h"
#include "fuzz/FuzzSupport.h"
#include "objects/core/KsCustomFields.h"
#include "objects/core/KsDataObject.h"
#include "objects/core/KsExpressionVariables.h"
#include "objects/core/KsFieldListText.h"
#include "objects/core/ObjectsCore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RegisterFoundation();
  RegisterObjectsCore();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ksfuzz::TInput in(data, size);
  const std::uint8_t which = in.Byte();
  const char32_t delimiter = which & 0x40 ? U' ' : which & 0x20 ? U';' : U',';
  const std::string text = in.RestText();
  TKsObjectClass cls = &TKsDataObject::ClassObject;
  try {
    switch (which % 5) {
      case 0:
        ReadFieldListString(text, delimiter);
        break;
      case 1: {
        TSGFieldType field = 0;
        std::int32_t location = 0;
        int digits = 0, decimals = 0;
        if (ParseFieldVariableNameForClassFull(cls, text, field, location, digits, decimals,
                                               (which & 8) != 0, nullptr))
          GetFieldVariableNameOfClassWithLocation(cls, field, location, true);
        break;
      }
      case 2: {
        std::unique_ptr<TSGFieldList> list;
        std::vector<std::string> warnings;
        ReadFieldListVariables(cls, text, which & 0x10 ? " ," : ",", list, &warnings,
                               (which & 8) != 0, nullptr);
        if (!list) break;
        WriteFieldListVariables(cls, *list, ",", (which & 4) ? 80 : -1, 2, nullptr, false, nullptr,
                                false);
        // A record line in the widths and decimals the names asked for (bounded on reading).
        TKsDataObject obj;
        obj.SetCustomValue(0, -12.5);
        obj.SetCustomString(1, "a, \"quoted\" text");
        writeFieldList(obj, *list, ",", 8, 3, nullptr, (which & 2) != 0, (which & 1) != 0, nullptr);
        break;
      }
      case 4: {
        std::string reference = text;
        TKsReferenceKind kind = rkNone;
        TSGFieldType field = 0;
        std::int32_t location = 0;
        bool found = false;
        TKsObject* expression = nullptr;
        TKsDataObject obj;
        ParseFieldOrExpressionReference(&obj, nullptr, reference, kind, field, location, found,
                                        expression);
        break;
      }
      default: {
        // Names before the first line break, values after it.
        const std::size_t cut = text.find('\n');
        TKsDataObject obj;
        SetCompleteObjectDescriptionFromStrings(
            obj, text.substr(0, cut),
            cut == std::string::npos ? std::string() : text.substr(cut + 1), delimiter);
        break;
      }
    }
  } catch (const Exception&) {
    // Text that names no field is reported by result; an error of our own is no crash.
  }
  CustomFieldTypeDescriptions().ClearCustom();  // values written grew the counts
  return 0;
}
