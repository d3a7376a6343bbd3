// Assignments of case objects to supplemental data items: per object and classification a
// sorted list of the items it is assigned to directly, mirrored in each item's contained
// objects; containment inherited from structures around an object; the per-classification
// fields every object shows; and the services through which the root object reaches them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "objects/core/KsSupplementalData.h"

class TKsSupplementalDataAssignment : public TKsObject {
  KS_CLASS(TKsSupplementalDataAssignment, TKsObject)

 public:
  TKsSupplementalDataAssignment() = default;
  TKsSupplementalDataAssignment(TKsSupplementalData* item, TKsObject* object) : SuppData(item), DataObject(object) {}

  TKsSupplementalData* SuppData = nullptr;
  TKsObject* DataObject = nullptr;

  IKsDataModel* getDataModel() const override { return SuppData ? SuppData->getDataModel() : nullptr; }
  TKsObject* GetDataMaintainerUsed(std::string& theDescription) const override;
  using TKsObject::whoAmI;
  std::string whoAmI(TIDType IDby, int option) const override;
};

// The order of assignments: assignments of objects inside a structure before the
// structure's, then by classification and item name.
int CompareSupplementalAssignments(const TKsSupplementalDataAssignment& left,
                                   const TKsSupplementalDataAssignment& right);

// One object's assignments in one classification, kept sorted; owns them.
class TKsSuppDataList : public std::vector<TKsOwned<TKsSupplementalDataAssignment>> {
 public:
  int FindSuppData(const TKsSupplementalData* item) const;
};

class TSupplementalClassManager : public TKsSupplementalClassManagerBase {
 public:
  std::map<const TKsSupplementalClassification*, std::unique_ptr<TKsSuppDataList>> Lists;

  TKsSuppDataList* ListFor(const TKsSupplementalClassification* classification) const;
  void CleanupForDestructionOfObject(TKsObject& obj) override;
  // Removes every assignment of the item from this object's lists.
  void CleanupForDestructionOfSuppData(const TKsSupplementalData& item);
  std::string GetSuppObjsAssigned(const TKsSupplementalClassification* classification) const;

  // The list of an object for a classification, created when missing; emptied on request.
  static TKsSuppDataList& PrepareAssignmentList(TKsObject& obj, const TKsSupplementalClassification* classification,
                                                bool emptyIt);
  static TKsSupplementalDataAssignment* AddAssignmentToList(TKsSuppDataList& list, TKsSupplementalData& item,
                                                            TKsObject& obj);
  static TKsSupplementalDataAssignment* HandleAssignment(TKsSupplementalData& item, TKsObject& obj);
  static void HandleRemoval(TKsSupplementalDataAssignment& assignment);
  // Assigns the items named in comma text (a quoted piece may hold commas).
  static void SetorAppendSuppObjsAssigned(bool DoAppend, const TKsSupplementalClassification* classification,
                                          const std::string& text, TKsObject& obj);
  // The containment text of the classification's field for the object; governing: the item
  // written last, null when the text is empty.
  static std::string GetSuppObjs(const TKsSupplementalClassification* classification, const TKsObject& obj,
                                 TKsSupplementalData** governing = nullptr);
  static bool IsContainedBy(const TKsSupplementalData& item, const TKsObject& obj);
  static bool IsContainedByClass(const TKsSupplementalClassification& classification, const TKsObject& obj);
};

// The services the root object model asks about supplemental data and data maintainers;
// installed at start-up.
IKsSupplementalServices& KsSupplementalServices();
void RegisterSupplementalServices();
