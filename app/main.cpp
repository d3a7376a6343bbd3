// The program's entry point.
#include <cstring>
#include <iostream>

#include "foundation/Foundation.h"
#include "foundation/text/BuildInfo.h"
#include "objects/core/ObjectsCore.h"
#include "objects/expressions/MathParserFunctions.h"
#include "platform/Platform.h"
#include "platform/UiServices.h"
#include "ui/core/UiCore.h"

int main(int argc, char** argv) {
  // Layer order: each layer's tables exist before the layer above starts.
  RegisterPlatform();
  RegisterFoundation();
  RegisterExpressionFunctions();
  RegisterObjectsCore();
  RegisterUiCore();
  const std::string banner = "Vequor " + GetVersionText(false) + ", built " + GetBuildDateText() + "\n";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::cout << banner;
      return 0;
    }
  }
  std::cout << banner;
  return 0;
}
