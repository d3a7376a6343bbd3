#include "ui/core/MessageLogCaptions.h"

#include "foundation/captions/CaptionLookup.h"

std::string UnitMsgCaption(const std::string& unitTag, const std::string& key) { return GetMSGCaption(unitTag, key); }
std::string LogMsgCaption(const std::string& key) { return GetMSGCaption(kLogListUnitTag, key); }
std::string LogPmiCaption(const std::string& key) { return GetPMICaption(kLogListUnitTag, key); }
