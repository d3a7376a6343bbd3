// The case model's evaluation caches, its front to model criteria and result overrides, its
// export format descriptions and its colour maps.
#include "objects/auxfile/AuxFormatExport.h"
#include "objects/datamodel/KsDataModel.h"
#include "platform/StrUtils.h"

namespace {
IKsModelCriteriaFront*& InstalledFront() {
  static IKsModelCriteriaFront* front = nullptr;
  return front;
}
}  // namespace

void SetModelCriteriaFront(IKsModelCriteriaFront* front) { InstalledFront() = front; }
IKsModelCriteriaFront& ModelCriteriaFront() {
  static IKsModelCriteriaFront fallback;
  return InstalledFront() ? *InstalledFront() : fallback;
}

const std::vector<std::string>& KsPredefinedColorMapNames() {
  static const std::vector<std::string> names = {
      "Blue=low, Red=High", "Dark Blue=low, Dark Red=High", "Blue to Red. Highlight Limit",
      "Weather Radar. Nominal to High", "Weather Radar. Nominal to Low", "Blue=low, Red=High. Only Show Limit",
      "Black=low, White=high", "Black=low, White=high. Highlight Limit", "Discrete 10 color", "Discrete 20 color",
      "Discrete 10 Black & White", "Discrete 20 Black & White", "Discrete 2 Red/Blue", "Discrete 10 Red/Blue",
      "Discrete 11 Red/Blue", "Discrete 14 Red/Blue", "Discrete 15 Red/Blue", "Discrete 20 Red/Blue",
      "Discrete 21 Red/Blue", "Discrete 100 color", "Discrete 10 Brown/Purple", "Discrete 11 Brown/Purple",
      "Discrete 10 Purple", "Discrete 10 Yellow/Blue", "Discrete 10 Brown", "Discrete 10 Green",
      "Discrete 2 Red/Green", "Discrete 2 Yellow/Purple", "Discrete Circular 24", "IntegerA 16 Color"};
  return names;
}

// ---- Export format descriptions
TExportDescription* TKsDataModel::FindAuxFileExportFormat(const std::string& name) const {
  const std::string key = UpperCase(Trim(name));
  for (const auto& d : AuxFileExportFormatsPS)
    if (UpperCase(Trim(d->Name)) == key) return d.get();
  return nullptr;
}

// ---- Expression-object caches
void TKsDataModel::CreateExpressionObjectEvalDict() {
  if (ExpressionObjectEvalLevel == 0) ExpressionObjectEvalDict = std::make_unique<std::map<const TKsObject*, double>>();
  ++ExpressionObjectEvalLevel;
}

void TKsDataModel::DestroyExpressionObjectEvalDict() {
  // An unmatched close leaves the level at 0 rather than below it.
  if (ExpressionObjectEvalLevel > 0) --ExpressionObjectEvalLevel;
  if (ExpressionObjectEvalLevel == 0) ExpressionObjectEvalDict.reset();
}

bool TKsDataModel::CanGetExpressionObjectValue(const TKsObject* theexpression, double& theval) const {
  if (UseCTGExpressionObjectEvalDict && CTGExpressionObjectEvalDict) {
    const auto it = CTGExpressionObjectEvalDict->find(theexpression);
    if (it != CTGExpressionObjectEvalDict->end()) {
      theval = it->second;
      return true;
    }
  }
  if (ExpressionObjectEvalDict) {
    const auto it = ExpressionObjectEvalDict->find(theexpression);
    if (it != ExpressionObjectEvalDict->end()) {
      theval = it->second;
      return true;
    }
  }
  return false;
}

void TKsDataModel::StoreExpressionObjectValue(const TKsObject* theexpression, double theval) {
  if (UseCTGExpressionObjectEvalDict && CTGExpressionObjectEvalDict) (*CTGExpressionObjectEvalDict)[theexpression] = theval;
  if (ExpressionObjectEvalDict) (*ExpressionObjectEvalDict)[theexpression] = theval;
}

void TKsDataModel::CreateCTGExpressionObjectEvalDictAndAllowUse(bool& OrigUseCTGExpressionObjEvalDict) {
  OrigUseCTGExpressionObjEvalDict = UseCTGExpressionObjectEvalDict;
  if (OrigUseCTGExpressionObjEvalDict) return;
  if (CTGExpressionObjectEvalDict)
    CTGExpressionObjectEvalDict->clear();
  else
    CTGExpressionObjectEvalDict = std::make_unique<std::map<const TKsObject*, double>>();
  UseCTGExpressionObjectEvalDict = true;
}

void TKsDataModel::ClearCTGExpressionObjectEvalDictAndAllowUse() {
  UseCTGExpressionObjectEvalDict = false;
  if (CTGExpressionObjectEvalDict) {
    CTGExpressionObjectEvalDict->clear();
    UseCTGExpressionObjectEvalDict = true;
  }
}

void TKsDataModel::DestroyCTGExpressionObjectEvalDict() {
  CTGExpressionObjectEvalDict.reset();
  UseCTGExpressionObjectEvalDict = false;
}

// ---- Model criteria and result overrides
void TKsDataModel::ResetModelConditionsAndFiltersForBaseCase() {
  ModelCriteriaFront().ResetModelConditionsAndFiltersForBaseCase(*this);
}
void TKsDataModel::CheckModelConditionConditionFieldsAndExpressionFieldsForBaseCase() {
  if (CTGReferenceValueDictionary) ModelCriteriaFront().CheckModelConditionConditionFieldsAndExpressionFieldsForBaseCase(*this);
}
bool TKsDataModel::CheckModelConditionsAndFiltersForBaseCase() {
  return ModelCriteriaFront().CheckModelConditionsAndFiltersForBaseCase(*this);
}
void TKsDataModel::DoingRenameOfCustomExpressionObject(const std::string& oldname, const std::string& newname) {
  ModelCriteriaFront().DoingRenameOfCustomExpressionObject(*this, oldname, newname);
}
void TKsDataModel::ReplaceModelFiltersinAllModelFiltersConditionsAfterRenamingAFilter(
    const std::string& theOldFilterName, const std::string& theNewModelCondionName) {
  ModelCriteriaFront().ReplaceModelFilterNames(*this, theOldFilterName, theNewModelCondionName);
}
TKsObject* TKsDataModel::AddOrReturnModelResultOverride(const std::string& theName, bool& WasAdded) {
  return ModelCriteriaFront().AddOrReturnModelResultOverride(*this, theName, WasAdded);
}
TKsObject* TKsDataModel::ReturnModelResultOverride(const std::string& theName) {
  return ModelCriteriaFront().ReturnModelResultOverride(*this, theName);
}
TKsObject* TKsDataModel::GetAnalogAndBooleanValueFromModelResultOverride(const TKsObject* theModelObject,
                                                                         double& AnalogValue, bool& BooleanValue) {
  return ModelCriteriaFront().GetAnalogAndBooleanValueFromModelResultOverride(*this, theModelObject, AnalogValue,
                                                                              BooleanValue);
}
bool TKsDataModel::ModelObjectHasEnabledModelResultOverride(const TKsObject* theModelObject) {
  return ModelCriteriaFront().ModelObjectHasEnabledModelResultOverride(*this, theModelObject);
}
void TKsDataModel::ReturnMROListForModelObject(const TKsObject* theModelObject, std::vector<TKsObject*>& theList) {
  ModelCriteriaFront().ReturnMROListForModelObject(*this, theModelObject, theList);
}
bool TKsDataModel::RemoveModelResultOverride(TKsObject* theModelResultOverride) {
  return ModelCriteriaFront().RemoveModelResultOverride(*this, theModelResultOverride);
}

// ---- Colour maps
void TKsDataModel::FillColorMapString(std::vector<std::string>& thestrings, int theColorMapColorByType) const {
  thestrings.clear();
  for (const auto& map : DataModelColorMaps) {
    const bool valueMap = map->ValueMap();
    if (theColorMapColorByType == 2 || (theColorMapColorByType == 1) == valueMap) thestrings.push_back(map->Name());
  }
  if (theColorMapColorByType == 0 || theColorMapColorByType == 2)
    for (const std::string& name : KsPredefinedColorMapNames()) thestrings.push_back(name);
}

TKsColorMap* TKsDataModel::FindColorMap(const std::string& TheColorMapName) const {
  const std::string key = UpperCase(Trim(TheColorMapName));
  for (const auto& map : DataModelColorMaps)
    if (UpperCase(Trim(map->Name())) == key) return map.get();
  return nullptr;
}

void TKsDataModel::SetColorMapTo(TKsColorMap& destColorMap, const std::string& sourceColorMapName,
                                 int defaultPreDefined) const {
  if (const TKsColorMap* source = FindColorMap(sourceColorMapName)) {
    if (source != &destColorMap) destColorMap.AssignFrom(*source);
    return;
  }
  const auto& names = KsPredefinedColorMapNames();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (SameText(Trim(names[i]), Trim(sourceColorMapName))) {
      destColorMap.SetToPredefined(static_cast<int>(i));
      return;
    }
  if (defaultPreDefined >= 0 && defaultPreDefined < static_cast<int>(names.size()))
    destColorMap.SetToPredefined(defaultPreDefined);
}
