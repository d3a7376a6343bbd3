// Installs the filter dialogs as the choosers that code below the window layer asks for.
#pragma once

// Once, at start-up, after the application object exists.
void RegisterCriteriaForms();
