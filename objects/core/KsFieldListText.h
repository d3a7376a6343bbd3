// Fields named in text: variable names ("Name", "Name:loc", "Name:digits:decimals",
// "Name:loc:digits:decimals", "ALL"), the tokens of field-list and record lines, field-list
// headers, record lines of one object, and whole objects as parallel name and value strings.
// This unit is the only place where a variable name is parsed or written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/core/KsObject.h"
#include "objects/core/KsObjectSettings.h"

// Locations the parser gives for "Name:ALL" (every location) and "ALL" (every field).
constexpr std::int32_t KsEveryLocation = -1;
constexpr std::int32_t KsEveryField = -2;

// ---- Variable names (a null class or object means TKsObject)
std::string GetFieldVariableNameOfClass(TKsObjectClass cls, TSGFieldType field, std::int32_t location);
std::string GetFieldVariableNameOfObject(const TKsObject* obj, TSGFieldType field, std::int32_t location);
std::string GetFieldVariableNameOfClassWithLocation(TKsObjectClass cls, TSGFieldType field, std::int32_t location,
                                                    bool alwaysAppendLocation);

// Digits and decimals are -1 where the text gives none. With allowAll, "ALL" gives location
// KsEveryField and "Name:ALL" KsEveryLocation. dataObject (may be null) resolves a location
// given as the name of another object of its data model.
bool ParseFieldVariableNameForClassFull(TKsObjectClass cls, const std::string& variableName, TSGFieldType& field,
                                        std::int32_t& location, int& digits, int& decimals, bool allowAll,
                                        const TKsObject* dataObject);
bool ParseFieldVariableNameForClass(TKsObjectClass cls, const std::string& variableName, TSGFieldType& field,
                                    std::int32_t& location, const TKsObject* dataObject);
bool ParseFieldVariableNameForObjectFull(const TKsObject* obj, const std::string& variableName, TSGFieldType& field,
                                         std::int32_t& location, int& digits, int& decimals, bool allowAll,
                                         const TKsObject* dataObject);
bool ParseFieldVariableNameForObject(const TKsObject* obj, const std::string& variableName, TSGFieldType& field,
                                     std::int32_t& location, const TKsObject* dataObject);

// ---- Lines of field lists and records
// The tokens of a line; null for an empty line. A white-space delimiter separates at any run
// of white space; another delimiter separates alone and tokens are trimmed. Double quotes
// enclose a token ("" inside is one quote); "//" outside quotes ends the line.
std::unique_ptr<std::vector<std::string>> ReadFieldListString(const std::string& fileline, char32_t delimiter);

// Appends the fields a list of variable names gives. A name that is not a field of the class
// leaves a placeholder (field 0, location 0, digits 0, decimals 0) and a warning.
void ReadFieldListVariablesFromStringList(TKsObjectClass cls, const std::vector<std::string>& variableList,
                                          std::unique_ptr<TSGFieldList>& fieldlist,
                                          std::vector<std::string>* WarningMessages, bool AllowCheckAllFields,
                                          IKsDataModel* TheDataModel);
// As above, the names cut from one text at any of the delimiter characters.
void ReadFieldListVariables(TKsObjectClass cls, const std::string& thestring, const std::string& delimiter,
                            std::unique_ptr<TSGFieldList>& fieldlist, std::vector<std::string>* WarningMessages,
                            bool AllowCheckAllFields, IKsDataModel* TheDataModel);

// The header of a field list: lines of names joined by the delimiter (MaxCharsPerLine < 0:
// one line), or one name per entry with ReturnActualHeaders.
std::vector<std::string> WriteFieldListVariables(TKsObjectClass cls, const TSGFieldList& fieldlist,
                                                 const std::string& delimiter, int MaxCharsPerLine, int IndentLines,
                                                 const std::vector<std::string>* ExtraHeadersList,
                                                 bool UseColHeaders, IKsDataModel* theDataModel,
                                                 bool ReturnActualHeaders);

// The text of one field of a record line.
std::string writeFieldListSingleField(const TKsObject& obj, TSGFieldType field, std::int32_t location, int digits,
                                      int decimals, int defdigits, int defrod, const std::string& delimiter,
                                      bool SpacePadUpToDigits, bool RemoveExtraSpaceAndSkipEnclosersIfPossible);
// The record line of an object; empty when, in change mode with a key-field list, no field
// differs from its unchanged text.
std::string writeFieldList(const TKsObject& obj, const TSGFieldList& fieldList, const std::string& delimiter,
                           int defdigits, int defrod, const std::vector<std::string>* ExtraValuesList,
                           bool SpacePadUpToDigits, bool RemoveExtraSpaceAndSkipEnclosersIfPossible,
                           const TSGFieldList* KeyFieldList);

// ---- Whole objects as a string of names and a string of values
// Appends every available field of the object's class (with the object's data model) and
// its value text at width 20 with 12 decimals, trimmed, in the same order.
void GetCompleteObjectDescription(const TKsObject& obj, TSGFieldList& thefieldlist, std::vector<std::string>& TheValues);
// Writes each recognised name's value; the text naming the unknown names, or empty.
std::string SetCompleteObjectDescriptionFromStrings(TKsObject& obj, const std::string& fieldstring,
                                                    const std::string& valuestring, char32_t delim);
// Appends the recognised names' fields (digits and decimals -1000) and their values.
void GetCompleteObjectDescriptionFromStrings(TKsObjectClass cls, TSGFieldList& thefieldlist,
                                             std::vector<std::string>& TheValues, const std::string& fieldstring,
                                             const std::string& valuestring, char32_t delim);

// The hint of a field's control: the description (the class's when none is given) with the
// class and variable name, wrapped; also set as the control's hint.
std::string SetFieldDescriptionHint(TKsUiControl* control, const std::string& description, TKsObjectClass cls,
                                    TSGFieldType field, std::int32_t location);
