// The object model's requests to the window layer (IKsObjectUi) carried out with Qt widgets.
// RegisterUiWidgets installs it; FinalizeUiWidgets removes it again.
#pragma once

class IKsObjectUi;
class QWidget;
struct TKsUiControl;

// The object model holds controls as opaque TKsUiControl pointers. Under Qt such a pointer is
// a QWidget pointer in disguise; these two are the only places that convert, so every
// control handed to the object model must come from AsUiControl.
TKsUiControl* AsUiControl(QWidget* widget);
QWidget* AsWidget(TKsUiControl* control);

// The process-wide Qt implementation (main thread only; other threads get the headless answers).
IKsObjectUi& QtObjectUi();
