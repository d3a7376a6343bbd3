// Loading one auxiliary file into a data model (usually the open case), with a missing file
// or a read error reported as a message box or as lines of the message log.
#pragma once

#include <string>
#include <vector>

#include "objects/core/KsObject.h"
#include "objects/datamodel/KsGenericDataModel.h"

// Reads fileName (a stream number "<n>" stands for its file) into dataModel, which the reader
// may replace. The read is one case change (the aux-read change event is raised once when
// the outermost such bracket closes) and runs with the file's folder as the working folder,
// which is restored afterwards. showMessages: report by message box, else in the message log.
// skipScriptInitialization: keep the script engine's state (a script loading a file). True
// when the file existed and was read without error; an exception of the read counts as a
// read error with its text.
bool LoadAuxFileEx(const std::string& fileName, TKsGenericDataModel*& dataModel,
                   TCreateIfNotFoundOption createIfNotFound, const std::vector<TKsObjectClass>* onlyTheseTypes,
                   bool showMessages, bool skipScriptInitialization);

// The short forms: messages shown, script engine initialised.
bool LoadAuxFile(const std::string& fileName, TKsGenericDataModel*& dataModel);
bool LoadAuxFileWithCreate(const std::string& fileName, TKsGenericDataModel*& dataModel,
                           TCreateIfNotFoundOption createIfNotFound);
bool LoadAuxFileWithList(const std::string& fileName, TKsGenericDataModel*& dataModel,
                         TCreateIfNotFoundOption createIfNotFound, const std::vector<TKsObjectClass>* onlyTheseTypes);
