#include "objects/auxfile/BasicDataCustom.h"

namespace {
const TKsObjectClassInfo& Info(TKsObjectClass cls) { return static_cast<const TKsObjectClassInfo&>(*cls); }

// Positions of all key fields in the list; false when one is missing. A class without keys
// (a single options object) is always located.
bool LocateAll(const TSGFieldList& fields, const TSGFieldTypeRecArray& keyFields, int count, TAuxKeyPositions& keys) {
  TAuxKeyPositions found = kNoAuxKeyPositions;
  for (int k = 0; k < count && k < 3; ++k) {
    const TSGFieldTypeRec& f = keyFields[static_cast<std::size_t>(k)];
    found[static_cast<std::size_t>(k)] = fields.findfield(f.TheField, f.busloc);
    if (found[static_cast<std::size_t>(k)] < 0) return false;
  }
  keys = found;
  return true;
}

void FillPositions(const TSGFieldList* wanted, const TSGFieldList& fields, std::vector<int>& out) {
  if (wanted == nullptr) return;
  for (int i = 0; i < wanted->Count(); ++i) out.push_back(fields.findfield(wanted->item(i)->TheField, wanted->item(i)->busloc));
}
}  // namespace

void TBasicDataCustom::SetObjectTypeFromName(const std::string& name) {
  objecttype = theModel ? theModel->findKsObjectClass(name, false) : nullptr;
  valid = objecttype != nullptr;
}

bool TBasicDataCustom::FindKeyFieldPositions(TKsObjectClass cls, const TSGFieldList& fields, TAuxKeyPositions& keys,
                                             int& keyCount, TAuxDataKeyTypes& keyType, std::vector<int>& extraKeys,
                                             std::vector<int>& requiredFields) {
  extraKeys.clear();
  requiredFields.clear();
  keyType = adktPrimary;
  keys = kNoAuxKeyPositions;
  keyCount = 0;
  const TKsObjectClassInfo& info = Info(cls);
  const int labelPos = fields.findfield(ksfield::Label, 0);
  const int idPos = fields.findfield(ksfield::ObjectID, 0);
  const std::unique_ptr<TSGFieldList> extra = info.getExtraKeyFields();
  if (labelPos < 0 && idPos < 0) {
    bool success = false;
    int count = 0;
    const TSGFieldTypeRecArray primary = info.getKeyFields(count);
    if (LocateAll(fields, primary, count, keys)) {
      success = true;
      keyCount = std::min(count, 3);
    } else {
      const TSGFieldTypeRecArray secondary = info.getKeyFieldsSecondary(count);
      if (count > 0 && LocateAll(fields, secondary, count, keys)) {
        success = true;
        keyCount = std::min(count, 3);
        keyType = adktSecondary;
      }
    }
    FillPositions(extra.get(), fields, extraKeys);
    FillPositions(info.RequiredFieldsThatAreNotKeys().get(), fields, requiredFields);
    TSGFieldList others;
    info.OtherFieldsNeededInFindObjectFromKeyFields(others);
    FillPositions(&others, fields, requiredFields);
    return success;
  }
  keyCount = 1;
  if (idPos >= 0) {
    keys[0] = idPos;
    keyType = adktObjectID;
  } else {
    keys[0] = labelPos;
    keyType = adktLabel;
  }
  FillPositions(extra.get(), fields, extraKeys);
  return true;
}
