// The build record embedded in the program file. Only this unit includes the generated day,
// so a new day recompiles nothing else.
#include "foundation/text/BuildInfo.h"

#include "KsBuildDate.h"

namespace textdetail {

// The record a copy of the program is scanned for: the marker directly followed by the day.
extern const char kBuildRecord[];
const char kBuildRecord[] = "VequorBuildDay:" KS_BUILD_DAY;
const char kBuildDayMarker[] = "VequorBuildDay:";

const char* EmbeddedBuildDay() { return kBuildRecord + sizeof(kBuildDayMarker) - 1; }

}  // namespace textdetail
