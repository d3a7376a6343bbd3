#include "ui/widgets/UiWidgets.h"

#include "ui/core/DpiScaling.h"
#include "ui/core/FormStyles.h"
#include "ui/widgets/FormDisplayModes.h"
#include "ui/widgets/RootForm.h"

void RegisterUiWidgets() {
  InstallQtMainQueuePump();
  InstallComboDropDownWidening();
  RegistryReadDPI();
}

void FinalizeUiWidgets() {
  ClearStyles();
  SetDefaultDisplayMode(dmInContainer);
}
