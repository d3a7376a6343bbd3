// Labels of a data model's objects: alternate identifiers, one dictionary per object class,
// the primary label first among an object's labels. Objects are not owned; the model drops an
// object's labels before the object goes away.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "objects/core/KsObjectServices.h"

class TKsLabelObjectManager final : public IKsLabelManager {
 public:
  // The object of the class with that label (trimmed), or null.
  TKsObject* getAssociatedKsObject(TKsObjectClass cls, const std::string& label) const;
  // Adds a label (first when primary); a label another object of the class holds moves here.
  void addLabelObject(const std::string& label, TKsObject& obj, bool primary);
  void removeLabelsForObject(const TKsObject& obj);
  bool ObjectHasAtLeastOneLabel(const TKsObject& obj) const;
  bool ObjectClassHasAtLeastOneLabel(TKsObjectClass cls) const;

  std::string getPrimaryLabelForObjectAsString(const TKsObject& obj, const std::string& encloser,
                                               bool autoGenerate) override;
  void addPrimaryLabelForObject(TKsObject& obj, const std::string& label) override {
    addLabelObject(label, obj, true);
  }
  std::string getLabelsForObjectAsString(const TKsObject& obj, bool withPrimaryMarker) override;
  void getLabelsForObjectByName(const TKsObject& obj, std::vector<std::string>& list) override;
  void buildLabelsFromString(TKsObject& obj, const std::string& text, bool fromStream) override;

 private:
  void RemoveLabel(TKsObjectClass cls, const std::string& label);

  std::map<TKsObjectClass, std::map<std::string, TKsObject*>> byClass_;
  std::unordered_map<const TKsObject*, std::vector<std::string>> byObject_;
};
