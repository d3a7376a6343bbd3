// Start-up of the case model: registers the object classes of every case folder in layer
// order. The program and each test binary call it after RegisterObjectsCore.
#pragma once

void RegisterCase();
