// Start-up and program end of the window layer.
#pragma once

// After the application object exists: the Qt event loop pumps the main-thread queue, every
// combo box opens a list wide enough for its longest item, and the drawing-font resolution is
// read from the settings.
void RegisterUiWidgets();
// At program end: every form opaque, remembered styles freed, and forms created during
// shutdown get no default display mode.
void FinalizeUiWidgets();
