#include "foundation/Foundation.h"

void RegisterFoundation() {}
