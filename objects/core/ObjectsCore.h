// Start-up of the root object model.
#pragma once

// Called by the program and by each test binary after RegisterFoundation: the caption
// lookups then name a class by its own objectName.
void RegisterObjectsCore();
// Called at program end: releases the export sessions kept between spreadsheet exports.
void FinalizeObjectsCore();
