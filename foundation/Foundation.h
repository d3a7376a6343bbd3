// Start-up of the foundation layer: builds its process-wide tables once.
#pragma once

// Called by the program and by each test binary before anything else of the foundation.
void RegisterFoundation();
