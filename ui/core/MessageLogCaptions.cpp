#include "ui/core/MessageLogCaptions.h"

// Until the caption lists are available here, a key stands for its own text behind the
// lookup's kind prefix, as a missing caption does.
std::string UnitMsgCaption(const std::string&, const std::string& key) { return "MSG::" + key; }
std::string LogMsgCaption(const std::string& key) { return UnitMsgCaption(kLogListUnitTag, key); }
std::string LogPmiCaption(const std::string& key) { return "PMI::" + key; }
