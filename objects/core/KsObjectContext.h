// The object model's process-wide state in one place: its settings, the services the layers
// above install, the registered classes and the class lookup. A process has one default
// context; a second case or a worker thread can be given its own with TKsObjectContextScope.
#pragma once

#include "objects/core/KsClassLookup.h"
#include "objects/core/KsObjectServices.h"
#include "objects/core/KsObjectSettings.h"

class IKsCustomMonitorServices;
class IKsDataMaintainerServices;
class IKsSignalSources;

// Installed services; null means the default that does the least (see each Set... function).
struct TKsObjectServices {
  IKsDataModel* DataModelSystem = nullptr;
  IKsCustomExpressionList* ExpressionLists[2] = {nullptr, nullptr};  // numeric, string
  IKsCalculatedFieldList* CalculatedFields = nullptr;
  IKsSupplementalServices* Supplemental = nullptr;
  IKsMetaDataColumns* MetaDataColumns = nullptr;
  IKsObjectUi* ObjectUi = nullptr;
  IKsCustomMonitorServices* CustomMonitors = nullptr;
  IKsDataMaintainerServices* DataMaintainers = nullptr;
  IKsSignalSources* SignalSources = nullptr;
  TKsLaterClasses LaterClasses;
};

struct TKsObjectContext {
  TKsObjectSettings Settings;
  TKsObjectServices Services;
  TKsClassRegistry Classes;
  TKsClassLookupByName ClassLookup = nullptr;  // replaces Classes.FindByName when set
  // Field replacements (RegisterFieldReplacement); none until one is registered.
  std::unique_ptr<std::map<TSGFieldReplacementRecord, TSGFieldReplacerRecord>> FieldReplacements;
};

// The context in force on this thread: the process default unless a scope set another.
TKsObjectContext& KsObjectContext();

// Makes a context the one in force on this thread for the scope's lifetime.
class TKsObjectContextScope {
 public:
  explicit TKsObjectContextScope(TKsObjectContext& context);
  ~TKsObjectContextScope();
  TKsObjectContextScope(const TKsObjectContextScope&) = delete;
  TKsObjectContextScope& operator=(const TKsObjectContextScope&) = delete;

 private:
  TKsObjectContext* previous_;
};
