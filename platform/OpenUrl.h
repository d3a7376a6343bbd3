// Opening an address (a web page or a file URL) in the user's default program, in place of
// the shell's "open" verb. The program is started directly with an argument vector, never
// through a command line, so nothing in the address is interpreted.
#pragma once

#include <string>

// Starts the desktop's opener (xdg-open) on the address without waiting for it. False when
// it could not be started or the address could pass for an option (empty, or "-" first).
bool OpenUrl(const std::string& address);

// Replaces the opener (tests, embedders); null restores the desktop's opener.
using TUrlOpener = bool (*)(const std::string& address);
void SetUrlOpener(TUrlOpener opener);
