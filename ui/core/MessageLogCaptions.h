// Message and popup-menu texts of the log list and the help viewer, looked up by unit tag.
#pragma once

#include <string>

constexpr const char* kLogListUnitTag = "CirListBoxUnit";

std::string LogMsgCaption(const std::string& key);  // under the log list's unit tag
std::string LogPmiCaption(const std::string& key);
std::string UnitMsgCaption(const std::string& unitTag, const std::string& key);
