#include "platform/Platform.h"

void RegisterPlatform() {}
