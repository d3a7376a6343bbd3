#include "platform/Platform.h"

#include "platform/Threads.h"

void RegisterPlatform() { SetMainThread(); }
