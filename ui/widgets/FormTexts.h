// Texts of the form base: menu items and messages of the unit "RootDiagNonKs", and unit
// placeholders in designed texts.
#pragma once

#include <string>

std::string FormPmiCaption(const std::string& key);
std::string FormMsgCaption(const std::string& key);
std::string FormUnitText(const std::string& text);
