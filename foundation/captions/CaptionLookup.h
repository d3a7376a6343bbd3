// Caption lookup: every translatable text is asked for by kind and key. A found text comes in
// the active language with its unit placeholders filled; a missing one comes back, for most
// kinds, as the key behind a kind prefix ("MSG::FileIO_KsT_Msg_Error") so that it stays
// visible, and for a few kinds as an empty text that the caller replaces with its own.
// Keys match after trimming and upper-casing ASCII letters; fallbacks carry them as passed.
// The first lookup of the process loads the caption file (GetCaptionList).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/fields/KsObjectClass.h"

// Field captions, headers and descriptions of the object classes, by object type and variable
// name. Without withFallback a missing text answers empty.
std::string GetVarFieldCaption(std::string_view objectType, std::string_view variable, bool withFallback = true);
std::string GetVarHeaderCaption(std::string_view objectType, std::string_view variable, bool withFallback = true);
std::string GetVarDescriptionCaption(std::string_view objectType, std::string_view variable,
                                     bool withFallback = true);
// The same for the display-object classes.
std::string GetDisFieldCaption(std::string_view displayType, std::string_view variable, bool withFallback = true);
std::string GetDisHeaderCaption(std::string_view displayType, std::string_view variable, bool withFallback = true);
std::string GetDisDescriptionCaption(std::string_view displayType, std::string_view variable,
                                     bool withFallback = true);

// Log, message, popup-menu and miscellaneous texts by the calling unit's tag and the key.
std::string GetLOGCaption(std::string_view unitTag, std::string_view key);
std::string GetMSGCaption(std::string_view unitTag, std::string_view key);
std::string GetPMICaption(std::string_view unitTag, std::string_view key);
std::string GetBMCCaption(std::string_view unitTag, std::string_view key);

// Model-explorer node captions and their tab captions.
std::string GetModelExplorerNodeCaption(std::string_view nodeName);
std::string GetModelExplorerNodeTabCaption(std::string_view nodeName);

// Explanations of secondary filter classes: the object class's "PREFIX" text followed by the
// text of the pair; the fallback also when no caption list exists.
std::string GetAdvancedFilterExplanationCaption(std::string_view filterClassName, std::string_view objectClassName);
std::string GetDeviceFilterExplanationCaption(std::string_view filterClassName, std::string_view objectClassName);

// Pretty class names; empty when missing, placeholders left as they are.
std::string GetCaseObjectNamePrettyCaption(std::string_view objectName);
std::string GetDisplayObjectNamePrettyCaption(std::string_view objectName);
// Always empty: callers show their built-in path texts.
std::string GetCaseObjectPathCaption(std::string_view objectName);
std::string GetDisplayObjectPathCaption(std::string_view objectName);

// Field texts of a class: by the variable name the class registered for the field, else by the
// field type table's name (with ":" and the location when it is not 0) with the fallback.
std::string GetObjectFieldCaption(TKsObjectClass objectClass, TSGFieldType fieldType, std::int32_t location);
std::string GetObjectFieldHeader(TKsObjectClass objectClass, TSGFieldType fieldType, std::int32_t location);
std::string GetObjectFieldDescription(TKsObjectClass objectClass, TSGFieldType fieldType, std::int32_t location);
std::string GetDisplayObjectFieldCaption(TKsObjectClass displayClass, TSGFieldType fieldType, std::int32_t location);
std::string GetDisplayObjectFieldHeader(TKsObjectClass displayClass, TSGFieldType fieldType, std::int32_t location);
std::string GetDisplayObjectFieldDescription(TKsObjectClass displayClass, TSGFieldType fieldType,
                                             std::int32_t location);

// The object-field lookups name a class by its objectName. The object layer installs the
// function that asks the class; until then the class name without its first character is taken
// (the root's rule). Null restores that default.
using TObjectNameOfClassFunc = std::string (*)(TKsObjectClass);
void SetObjectNameOfClassFunction(TObjectNameOfClassFunc func);
