// Applying the remembered display modes, transparency and placement to forms, and the
// window-menu items for them.
#pragma once

#include <string>

class QMenu;
class TRootDialogNonKsForm;

// Applies the class's remembered mode and transparency (or the default display mode) while a
// form is constructed; never interactive.
void ApplyStoredStyle(TRootDialogNonKsForm* form);
// Applies remembered placement when the form is shown; true when applied. A form that is not
// maximized is then kept visible.
bool RestoreDimensions(TRootDialogNonKsForm* form);
bool RestoreDefaultDimensions(TRootDialogNonKsForm* form);
// Interactive calls update the window menu and remember the choice for the class.
void ApplyTransparency(TRootDialogNonKsForm* form, bool on, int value, bool interactive);
void ApplyDisplayMode(TRootDialogNonKsForm* form, int mode, bool interactive);
void AppendDisplayModeItems(TRootDialogNonKsForm* form, QMenu* systemMenu);
void AppendTransparencyItems(TRootDialogNonKsForm* form, QMenu* systemMenu);
// Every form opaque; no class remembers transparency any more.
void RemoveAllTransparency();
// RemoveAllTransparency, then everything forgotten (program end).
void ClearStyles();
// The display mode a form shows now: 1 on top, 2 floating, 3 in the container.
int CurrentDisplayMode(const TRootDialogNonKsForm* form);

// The input box that asks a transparency value (caption, prompt, default text): answers the
// edited text when accepted, otherwise the default. The choosers install theirs; null
// restores the plain input box.
using TInputStringBox = std::string (*)(const std::string& caption, const std::string& prompt,
                                        const std::string& defaultText);
void SetInputStringBox(TInputStringBox box);
std::string InputStringBox(const std::string& caption, const std::string& prompt, const std::string& defaultText);
