// An owning list of records that each point at one object, optionally kept in identity
// order so that the record of an object is found by halving the search range.
#pragma once

#include <memory>
#include <vector>

#include "objects/core/KsObject.h"

class TKsGeneralDataListObject : public TKsObject {
  KS_CLASS(TKsGeneralDataListObject, TKsObject)
 public:
  TKsGeneralDataListObject() = default;
  explicit TKsGeneralDataListObject(TKsObject* obj) : theKsObject(obj) {}
  TKsObject* getKsObject() const { return theKsObject; }
  void setKsObject(TKsObject* obj) { theKsObject = obj; }
  // The object's whoAmI, or empty without an object.
  std::string getKsObjectAsString(TIDType idBy, bool includeObjectName) const;

 protected:
  TKsObject* theKsObject = nullptr;  // not owned
};

class TKsGeneralDataList {
 public:
  TKsGeneralDataList() = default;
  virtual ~TKsGeneralDataList() { clearRecords(); }
  TKsGeneralDataList(const TKsGeneralDataList&) = delete;
  TKsGeneralDataList& operator=(const TKsGeneralDataList&) = delete;

  int Count() const { return static_cast<int>(records_.size()); }
  // The record at a 0-based index; null outside the list.
  TKsGeneralDataListObject* item(int index) const;
  bool isSorted() const { return sorted; }
  // The flag only: nothing is reordered.
  virtual void setSorted(bool value) { sorted = value; }
  // Appends (and owns) the record; neither the order nor the flag is touched.
  virtual void addRecord(TKsOwned<TKsGeneralDataListObject> record);
  virtual void clearRecords();
  // Sorts by the records' objects in identity order and sets the flag.
  void doSort();
  // The record of obj, or null; position is where it is or where it would go.
  TKsGeneralDataListObject* findDataObject(const TKsObject* obj, int& position) const;

 protected:
  bool sorted = true;

 private:
  std::vector<TKsOwned<TKsGeneralDataListObject>> records_;
};
