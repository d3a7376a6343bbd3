#include "objects/core/ObjectsCore.h"

#include "foundation/captions/CaptionLookup.h"
#include "objects/core/KsDataObject.h"
#include "objects/core/KsObject.h"
#include "objects/core/KsObjectContext.h"
#include "objects/core/KsObjectSettings.h"
#include "objects/core/KsSupplementalAssignments.h"
#include "objects/core/ObjectClasses.h"

namespace {
std::string ObjectNameOfClass(TKsObjectClass cls) {
  return cls ? static_cast<const TKsObjectClassInfo*>(cls)->objectName() : std::string();
}
}  // namespace

void RegisterObjectsCore() {
  SetObjectNameOfClassFunction(&ObjectNameOfClass);
  RegisterObjectsCoreClasses(KsObjectContext().Classes);
  KsLaterClasses().DataObject = &TKsDataObject::ClassObject;
  RegisterSupplementalServices();
  SpreadsheetExportState().Clear();
  OfficeSpreadsheetExportState().Clear();
}

void FinalizeObjectsCore() {
  SpreadsheetExportState().Clear();
  OfficeSpreadsheetExportState().Clear();
}
