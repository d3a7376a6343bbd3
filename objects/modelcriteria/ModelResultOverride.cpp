#include "objects/modelcriteria/ModelResultOverride.h"

#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/core/KsFieldTable.h"
#include "objects/core/KsRecordStream.h"
#include "objects/modelcriteria/ModelCriteria.h"
#include "platform/StrUtils.h"

namespace {
using TItem = TModelResultOverride;

std::string YesNo(bool v) { return v ? "YES" : "NO "; }
bool IsCriteria(const TKsObject* o) { return KsIsA<TModelCriteria>(o); }
bool IsExpression(const TKsObject* o) {
  const auto* e = KsDynCast<TCustomExpressionObject>(o);
  return e != nullptr && !e->IsTextKind();
}

std::string NameOf(const TItem& m) { return m.fName; }
std::string ObjectOf(const TItem& m) {
  const TKsObject* o = m.ModelObject();
  return o ? o->WhoAmIByKeyFieldStatus(adktPrimary) : std::string();
}
bool SetObject(TItem& m, const std::string& text) {
  m.SetModelObjectFromText(text);
  return true;
}
bool EnabledOf(const TItem& m) { return m.fEnabled; }
bool SetEnabled(TItem& m, bool v) {
  m.fEnabled = v;
  return true;
}
// Shown only for what the model object takes: a value for expressions, a Boolean for criteria.
std::string ValueText(const TItem& m) {
  return IsExpression(m.ModelObject()) ? FloatToStrWidth(m.fResultValue, 8, 2) : std::string();
}
bool SetValue(TItem& m, const std::string& text) {
  m.fResultValue = static_cast<float>(StrToFloatDefault(text, m.fResultValue));
  return true;
}
// Location 0 the result Boolean, 1 to 5 the EMS identification.
std::string StringField(const TItem& m, std::int32_t loc) {
  switch (loc) {
    case 0: return IsCriteria(m.ModelObject()) ? YesNo(m.fResultBoolean) : std::string();
    case 1: return m.fEMSID;
    case 2: return m.fEMSDevice;
    case 3: return m.fEMSIDType;
    case 4: return m.fEMSSub;
    case 5: return m.fEMSDevTyp;
    default: return {};
  }
}
bool SetStringField(TItem& m, std::int32_t loc, const std::string& text) {
  std::string* targets[] = {nullptr, &m.fEMSID, &m.fEMSDevice, &m.fEMSIDType, &m.fEMSSub, &m.fEMSDevTyp};
  if (loc == 0)
    m.fResultBoolean = TextToBoolean(text);
  else if (loc > 0 && loc <= 5)
    *targets[loc] = Trim(text);
  else
    return false;
  return true;
}
std::int32_t SubscriptOf(const TItem& m) { return m.fEMSSubscript; }
bool SetSubscriptValue(TItem& m, std::int32_t v) {
  m.fEMSSubscript = v;
  return true;
}

constexpr const char* kStringNames[] = {"ResultBoolean", "EMSID", "EMSDevice", "EMSIDType", "EMSSubstn", "EMSDevTyp"};

constexpr TKsFieldRow kOverrideRows[] = {
    KsProperty<&NameOf>(ksfield::Name, "Name"),
    KsProperty<&EnabledOf, &SetEnabled>(ksfield::Enabled, "Enabled").Auth(1000),
    KsProperty<&ObjectOf, &SetObject>(ksfield::Object, "Object").Auth(1000),
    KsProperty<&ValueText, &SetValue>(ksfield::Single, "ResultValue").Auth(1000),
    KsProperty<&StringField, &SetStringField>(ksfield::String, nullptr).LocationNames(kStringNames).Auth(10),
    KsProperty<&SubscriptOf, &SetSubscriptValue>(ksfield::Integer, "EMSSubscript").PresentOnBadText().Auth(10),
};
}  // namespace

KS_CLASS_IMPL(TModelResultOverride, .Name = "ModelResultOverride", .PrettyName = "Model Result Override",
              .Path = "Case Information", .Fields = kOverrideRows, .Keys = KsKeys({ksfield::Name, 0}),
              .RowsOnly = true)

TModelResultOverride::TModelResultOverride(const std::string& name, TKsDataModel* model,
                                           TModelResultOverrideDict* dict)
    : fName(name), fMyDict(dict), DataModel(model) {}

TModelResultOverride::~TModelResultOverride() {
  if (fModelObject && fMyDict) fMyDict->InvalidateLookUpByModelObjectDict();
}

IKsDataModel* TModelResultOverride::getDataModel() const { return DataModel; }

void TModelResultOverride::SetParameters(const std::string& emsID, const std::string& emsDevice,
                                         const std::string& emsIDType, const std::string& emsSub,
                                         const std::string& emsDevTyp, float resultValue, std::int32_t emsSubscript,
                                         bool resultBoolean, bool enabled) {
  fEMSID = emsID;
  fEMSDevice = emsDevice;
  fEMSIDType = emsIDType;
  fEMSSub = emsSub;
  fEMSDevTyp = emsDevTyp;
  fResultValue = resultValue;
  fEMSSubscript = emsSubscript;
  fResultBoolean = resultBoolean;
  fEnabled = enabled;
}

void TModelResultOverride::SetModelObject(TKsObject* obj) {
  if (obj == fModelObject) return;
  if (fMyDict) fMyDict->InvalidateLookUpByModelObjectDict();
  fModelObject = obj;
}

bool TModelResultOverride::SetModelObjectFromText(const std::string& text) {
  if (DataModel == nullptr) return false;
  TKsObject* obj = DataModel->FindObjectFromWhoAmI(text);
  if (obj == nullptr) obj = DataModel->FindObjectFromSimpleString(text);
  if (!IsCriteria(obj) && !IsExpression(obj)) return false;
  SetModelObject(obj);
  return true;
}

void TModelResultOverride::CreateModelConditionOrExpression(bool point, bool analog) {
  if (DataModel == nullptr) return;
  const std::string name = "SPMEAS " + ReturnSPMEASID(fEMSSub, fEMSDevTyp, fEMSDevice, fEMSIDType);
  TModelCriteriaData& d = ModelCriteriaOf(*DataModel);
  if (point) {
    TModelCondition* c = d.DataModelConditionList.FindModelCondition(name);
    if (c == nullptr) {
      TKsOwned<TModelCriteria> owned(new TModelCondition(DataModel, name, &d.DataModelConditionList));
      c = static_cast<TModelCondition*>(owned.get());
      if (d.DataModelConditionList.AddOrInsert(owned) < 0) c = nullptr;
    }
    if (c) SetModelObject(c);
  }
  if (analog) {
    bool created = false;
    SetModelObject(d.CustomExpressionObjectList.FindExpression(name, true, created));
  }
}

void TModelResultOverride::WriteInfo(TKsRecordWriter& s) const {
  for (const std::string* t : {&fName, &fEMSID, &fEMSDevice, &fEMSIDType, &fEMSSub, &fEMSDevTyp}) s.WriteString(*t);
  s.WriteString(fModelObject ? fModelObject->WhoAmI() : std::string());
  s.WriteSingle(fResultValue);
  s.WriteInteger(fEMSSubscript);
  std::uint8_t flags = 0;
  if (fResultBoolean) flags |= KsBitMask(1);
  if (fEnabled) flags |= KsBitMask(2);
  s.WriteByte(flags);
  s.WriteInteger(0);
}

void TModelResultOverride::ReadInfo(TKsRecordReader& s) {
  for (std::string* t : {&fName, &fEMSID, &fEMSDevice, &fEMSIDType, &fEMSSub, &fEMSDevTyp}) *t = s.ReadString();
  const std::string who = s.ReadString();
  fModelObject = who.empty() || DataModel == nullptr ? nullptr : DataModel->FindObjectFromWhoAmI(who);
  fResultValue = s.ReadSingle();
  fEMSSubscript = s.ReadInteger();
  const std::uint8_t flags = s.ReadByte();
  fResultBoolean = KsBit(flags, 1);
  fEnabled = KsBit(flags, 2);
  s.Skip(s.ReadCount32(1));
}

// ---- Dictionary ---------------------------------------------------------------------------
TModelResultOverrideDict::~TModelResultOverrideDict() { Clear(); }

void TModelResultOverrideDict::Clear() {
  lookup_.clear();
  items_.clear();
  OutOfDate = true;
}

TModelResultOverride* TModelResultOverrideDict::AddOrReturnModelResultOverride(const std::string& name,
                                                                              TKsDataModel* model, bool& wasAdded) {
  InvalidateLookUpByModelObjectDict();
  auto it = items_.find(name);
  wasAdded = it == items_.end();
  if (!wasAdded) return it->second.get();
  auto& slot = items_[name];
  slot.reset(new TModelResultOverride(name, model, this));
  return slot.get();
}

TModelResultOverride* TModelResultOverrideDict::ReturnModelResultOverride(const std::string& name) const {
  auto it = items_.find(name);
  return it == items_.end() ? nullptr : it->second.get();
}

bool TModelResultOverrideDict::RemoveModelResultOverride(TModelResultOverride* mro) {
  if (mro == nullptr) return false;
  auto it = items_.find(mro->fName);
  if (it == items_.end() || it->second.get() != mro) return false;
  items_.erase(it);
  InvalidateLookUpByModelObjectDict();
  return true;
}

void TModelResultOverrideDict::GetAll(std::vector<TModelResultOverride*>& list) const {
  for (const auto& [name, mro] : items_) list.push_back(mro.get());
}

void TModelResultOverrideDict::BuildLookUpByModelObjectDict() {
  if (!OutOfDate) return;
  lookup_.clear();
  for (const auto& [name, mro] : items_)
    if (mro->fModelObject) lookup_[mro->fModelObject].push_back(mro.get());
  OutOfDate = false;
}

TModelResultOverride* TModelResultOverrideDict::ReturnFirstEnabledMROOrEntireList(
    const TKsObject* obj, std::vector<TModelResultOverride*>* list) {
  if (items_.empty() || obj == nullptr) return nullptr;
  BuildLookUpByModelObjectDict();
  auto it = lookup_.find(obj);
  if (it == lookup_.end()) return nullptr;
  TModelResultOverride* first = nullptr;
  for (TModelResultOverride* mro : it->second) {
    if (!mro->fEnabled) continue;
    if (first == nullptr) first = mro;
    if (list == nullptr) break;
    list->push_back(mro);
  }
  return first;
}

bool TModelResultOverrideDict::GetAnalogAndBooleanValueForModelObject(const TKsObject* obj, float& analog,
                                                                      bool& boolean) {
  analog = 0;
  boolean = false;
  TModelResultOverride* mro = ReturnFirstEnabledMROOrEntireList(obj, nullptr);
  if (mro == nullptr) return false;
  analog = mro->fResultValue;
  boolean = mro->fResultBoolean;
  return true;
}

void TModelResultOverrideDict::ForgetModelObject(const TKsObject* obj) {
  bool any = false;
  for (auto& [name, mro] : items_)
    if (mro->fModelObject == obj) {
      mro->fModelObject = nullptr;
      any = true;
    }
  if (any) InvalidateLookUpByModelObjectDict();
}

void TModelResultOverrideDict::WriteInfo(TKsRecordWriter& s) const {
  s.WriteInteger(Count());
  for (const auto& [name, mro] : items_) mro->WriteInfo(s);
  s.WriteInteger(0);
}

void TModelResultOverrideDict::ReadInfo(TKsDataModel* model, TKsRecordReader& s) {
  const std::int32_t count = s.ReadCount32(s.UsesUTF8Strings() ? 33 : 21);
  for (std::int32_t i = 0; i < count; ++i) {
    TKsOwned<TModelResultOverride> mro(new TModelResultOverride({}, model, this));
    mro->ReadInfo(s);
    const std::string name = mro->fName;
    items_[name] = std::move(mro);  // a repeated name keeps the last record
  }
  s.Skip(s.ReadCount32(1));
  InvalidateLookUpByModelObjectDict();
}
