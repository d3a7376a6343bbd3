// Start-up of the toolkit-free window logic.
#pragma once

// Makes the message-dialog core the implementation behind ShowMessageDialog of
// platform/UiServices.h; the backend installed before stays in charge of the other services.
// Called by the program at start-up, after any other UI-services backend is installed.
void RegisterUiCore();
