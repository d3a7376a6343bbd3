// The data-model holder: object classes and script commands found by name for code that has
// no data model at hand, the program's case model, and auxiliary text read or run against a
// model. Model classes register at start-up (the display auxiliary-file model first, then the
// case container); lookups ask them in that order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "objects/datamodel/KsGenericDataModel.h"

class TCircularListBoxGeneric;
class TKsObjectClassInfo;
struct TKsObjectClassInfoTag;

class IKsDataModelHolder {
 public:
  virtual ~IKsDataModelHolder() = default;
  // The index at which the class was appended.
  virtual int RegisterDataModelClass(const TKsDataModelClassInfo* modelClass) = 0;
  // Asks each registered model class in registration order; the first answer wins.
  virtual TKsObjectClass FindObjectClass(const std::string& name, bool includeSubClasses) const = 0;
  // The class named first in a simple string (a bare class name is accepted).
  virtual TKsObjectClass FindObjectClassFromSimpleString(const std::string& text) const = 0;
  // A command of the case model's list.
  virtual TKsObjectClass FindScriptActionClass(const std::string& name) const = 0;
  virtual const std::vector<const TKsDataModelClassInfo*>& ModelClasses() const = 0;
};

IKsDataModelHolder& GetDataModelHolder();
// The model class whose commands FindScriptActionClass answers (the case model's); none by default.
void SetDataModelHolderCommandModelClass(const TKsDataModelClassInfo* modelClass);
// Forgets the registered model classes (program end, tests).
void ResetDataModelHolder();

// The program's case model (owned here until freed); also what GetDataModelHolderSystem of the
// object model answers.
void SetDataModelHolderCase(std::unique_ptr<TKsGenericDataModel> model);
TKsGenericDataModel* GetDataModelHolderCase();
void FreeDataModelHolderCase();

// Reads an auxiliary file into a model (the working directory is the file's folder meanwhile
// and is restored); errors are shown, not returned.
void LoadCustomAuxFile(TKsGenericDataModel*& model, TCircularListBoxGeneric* messages, const std::string& fileName,
                       bool executeAndNotify);
// Parses statements from a text (no further lines) and runs or validates them. A text that
// does not parse answers false, with the parse error as the message when a list is given.
bool RunScriptCommandString(TKsGenericDataModel*& model, TCircularListBoxGeneric* messages, const std::string& text,
                            std::string& message);
bool ValidateScriptCommandString(TKsGenericDataModel*& model, const std::string& text, std::string& message);

// Start-up of the registry: the script folder's classes and commands, the case model's core
// object families, and the object model's class lookup (class names in case files and object
// fields) through the registered model classes, falling back to the registered class lists.
void RegisterDataModel();
