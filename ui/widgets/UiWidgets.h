// Start-up and program end of the window layer.
#pragma once

#include <QStringList>
#include <string>

// Once, after the application object exists: the Qt event loop pumps the main-thread queue,
// every combo box opens a list wide enough for its longest item, the drawing-font resolution
// is read from the settings, message dialogs and help requests are shown by Qt, and the file
// choosers that layers below the windows ask for (UiServices().AskFileName) are Qt's, and so
// are the object model's window requests (ObjectUi). The program calls RegisterUiCore too,
// before or after this.
void RegisterUiWidgets();
// At program end, before the application object goes: every form opaque, remembered styles
// freed, forms created during shutdown get no default display mode, and dialogs and the
// object model's window requests answer as without a window toolkit again.
void FinalizeUiWidgets();

// A file-dialog filter of the form "Text (*.txt)|*.txt|All (*.*)|*.*" as Qt name filters:
// each description with its patterns in parentheses ("Text (*.txt)"); patterns separated by
// ";" in the filter are separated by blanks.
QStringList QtNameFilters(const std::string& filter);
