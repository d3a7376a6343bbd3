// Start-up of the toolkit-free window logic.
#pragma once

// Makes the message-dialog core the implementation behind ShowMessageDialog of
// platform/UiServices.h; the backend installed before stays in charge of the other services.
// Registers the message-log options as the option set of the message-log analysis and lets
// the environment options reach the one-line rotation timer of the shortcut-action list.
// Called by the program at start-up, after any other UI-services backend is installed and
// after the option classes are registered.
void RegisterUiCore();
