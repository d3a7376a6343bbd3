// The state of one section of object records while it is read: the data model, the object
// class, the fields in record order, where the key fields stand among them, and the counts of
// what happened to the records. Shared by the DATA section reader and other record readers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/datamodel/KsGenericDataModel.h"

class TBasicDataCustom {
 public:
  explicit TBasicDataCustom(TKsGenericDataModel* model) : theModel(model) {}
  virtual ~TBasicDataCustom() = default;
  TBasicDataCustom(const TBasicDataCustom&) = delete;
  TBasicDataCustom& operator=(const TBasicDataCustom&) = delete;

  TKsObjectClass GetObjectType() const { return objecttype; }
  // Looks the class up in the model; valid tells whether it was found.
  void SetObjectTypeFromName(const std::string& name);

  // Locates the key fields of the class in the field list: the primary keys when all are
  // there, else the secondary keys when all are there; the object-ID field or the label field
  // take precedence as the single key. extraKeys and requiredFields receive the positions of
  // the class's extra keys and required fields (-1 where absent). False when no key kind is
  // complete.
  static bool FindKeyFieldPositions(TKsObjectClass cls, const TSGFieldList& fields, TAuxKeyPositions& keys,
                                    int& keyCount, TAuxDataKeyTypes& keyType, std::vector<int>& extraKeys,
                                    std::vector<int>& requiredFields);

  TKsGenericDataModel* theModel = nullptr;
  TKsObjectClass objecttype = nullptr;
  std::unique_ptr<TSGFieldList> fieldlist;
  int fieldcount = 0;
  int keycount = 0;
  TAuxKeyPositions keyfields = kNoAuxKeyPositions;
  TAuxDataKeyTypes KeyType = adktPrimary;
  std::vector<int> ExtraKeys;
  std::vector<int> RequiredFieldsNotKeys;
  std::string ErrMsg;
  bool valid = true;
  std::int32_t numrecords = 0;
  std::int32_t numskipped = 0;
  std::int32_t NumCreated = 0;
  std::string errormessage;
  std::vector<std::string> warningmessages;
};
