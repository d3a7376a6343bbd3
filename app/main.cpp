// The program's entry point.
#include <iostream>

#include "foundation/Foundation.h"
#include "foundation/text/BuildInfo.h"
#include "objects/core/KsObjectContext.h"
#include "objects/core/ObjectsCore.h"
#include "objects/criteria/Filter.h"
#include "objects/datamodel/KsDataModelHolder.h"
#include "objects/expressions/MathParserFunctions.h"
#include "objects/modelcriteria/ModelCriteriaClasses.h"
#include "objects/options/OptionSets.h"
#include "platform/Platform.h"
#include "platform/UiServices.h"
#include "ui/core/UiClasses.h"
#include "ui/core/UiCore.h"

int main(int /*argc*/, char** /*argv*/) {
  // Layer order: each layer's tables exist before the layer above starts.
  RegisterPlatform();
  RegisterFoundation();
  RegisterExpressionFunctions();
  RegisterObjectsCore();
  RegisterOptionClasses();
  RegisterUiCore();
  RegisterUiCoreClasses(KsObjectContext().Classes);
  RegisterDataModel();
  RegisterCriteria();
  RegisterModelCriteria();
  // Today the program's job ends at showing what it is (also the answer to --version).
  std::cout << "Vequor " << GetVersionText(false) << ", built " << GetBuildDateText() << "\n";
  FinalizeObjectsCore();
  return 0;
}
