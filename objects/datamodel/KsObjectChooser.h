// The logic of the object chooser: the candidate list of one class of a data model (by name,
// number or label, honouring the dialog's filter, pre-filters, the caller's predicate and the
// excluded objects) and the chosen objects. The window shows the entries and reports choices.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "objects/datamodel/KsGenericDataModel.h"

class TKsObjectChooser {
 public:
  struct TEntry {
    std::string Text;
    TKsObject* Object = nullptr;
  };
  enum TListBy { lbName, lbNumber, lbLabel };

  // holder: the data model when it is one (otherwise nothing is listed).
  TKsObjectChooser(IKsDataModel* holder, TKsObjectClass cls);
  virtual ~TKsObjectChooser() = default;

  TKsGenericDataModel* thedm = nullptr;
  TKsObjectClass WhatClass = nullptr;
  const TKsObject* thefilter = nullptr;
  const TKsObject* OtherFormsFilter = nullptr;
  bool UseOtherFormsFilter = false;
  bool UsePreFilters = true;
  TListBy ListBy = lbName;
  // The caller's predicate; none: every object.
  std::function<bool(TKsObject&)> Chooser_AllowObjectAndColor;
  // Objects never offered; the chooser owns the list (a new one replaces the old).
  std::unique_ptr<std::vector<TKsObject*>> ExcludeObjectList;

  // The candidates and the caption, rebuilt.
  void FillCandidateList();
  const std::vector<TEntry>& Entries() const { return entries_; }
  std::string Caption() const;
  bool CanListByLabel(TKsObjectClass cls) const;
  std::unique_ptr<std::vector<TKsObject*>> AllObjectsOf(TKsObjectClass cls) const;

  virtual int WhoAmIOptionForClass(TKsObjectClass /*cls*/) const { return 0; }
  virtual std::string ChooserEntrySuffix(const TKsObject& obj) const;

  // Marks objects as chosen; an object of an unrelated class switches the chosen class.
  void SettheKsObject(TKsObject* obj);
  void SetTheKsObject(TKsObject* obj, TKsObject* other);
  void SettheKsObjects(const std::vector<TKsObject*>& list);
  void Choose(const std::vector<TKsObject*>& chosen) { chosen_ = chosen; }
  TKsObject* ReturnKsObject() const { return chosen_.empty() ? nullptr : chosen_[0]; }
  TKsObject* ReturnKsObject(TKsObject*& other) const;
  std::vector<TKsObject*> ReturnKsObjects() const { return chosen_; }

 private:
  void FollowClassOf(const TKsObject& obj);

  std::vector<TEntry> entries_;
  std::vector<TKsObject*> chosen_;
};
