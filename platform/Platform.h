// Start-up of the platform stand-ins.
#pragma once

void RegisterPlatform();
