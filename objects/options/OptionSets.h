// Start-up of the option sets.
#pragma once

// Registers every option class of this folder under its analysis in the option-class
// registry. Called by the program and by each test binary after RegisterObjectsCore.
void RegisterOptionClasses();
