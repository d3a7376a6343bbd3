#include "objects/datamodel/KsLabelObjectManager.h"

#include <algorithm>

#include "objects/core/KsObject.h"
#include "platform/StrUtils.h"

TKsObject* TKsLabelObjectManager::getAssociatedKsObject(TKsObjectClass cls, const std::string& label) const {
  const auto c = byClass_.find(cls);
  if (c == byClass_.end()) return nullptr;
  const auto o = c->second.find(Trim(label));
  return o == c->second.end() ? nullptr : o->second;
}

void TKsLabelObjectManager::RemoveLabel(TKsObjectClass cls, const std::string& label) {
  auto c = byClass_.find(cls);
  if (c == byClass_.end()) return;
  const auto o = c->second.find(label);
  if (o == c->second.end()) return;
  auto& held = byObject_[o->second];
  held.erase(std::remove(held.begin(), held.end(), label), held.end());
  if (held.empty()) byObject_.erase(o->second);
  c->second.erase(o);
  if (c->second.empty()) byClass_.erase(c);
}

void TKsLabelObjectManager::addLabelObject(const std::string& label, TKsObject& obj, bool primary) {
  const std::string key = Trim(label);
  if (key.empty()) return;
  TKsObjectClass cls = obj.ClassType();
  if (TKsObject* holder = getAssociatedKsObject(cls, key); holder != nullptr && holder != &obj)
    RemoveLabel(cls, key);
  auto& held = byObject_[&obj];
  held.erase(std::remove(held.begin(), held.end(), key), held.end());
  if (primary)
    held.insert(held.begin(), key);
  else
    held.push_back(key);
  byClass_[cls][key] = &obj;
}

void TKsLabelObjectManager::removeLabelsForObject(const TKsObject& obj) {
  const auto o = byObject_.find(&obj);
  if (o == byObject_.end()) return;
  const std::vector<std::string> labels = o->second;
  for (const std::string& label : labels) RemoveLabel(obj.ClassType(), label);
  byObject_.erase(&obj);
}

bool TKsLabelObjectManager::ObjectHasAtLeastOneLabel(const TKsObject& obj) const {
  return byObject_.contains(&obj);
}

bool TKsLabelObjectManager::ObjectClassHasAtLeastOneLabel(TKsObjectClass cls) const {
  return byClass_.contains(cls);
}

std::string TKsLabelObjectManager::getPrimaryLabelForObjectAsString(const TKsObject& obj,
                                                                    const std::string& encloser,
                                                                    bool /*autoGenerate*/) {
  const auto o = byObject_.find(&obj);
  if (o == byObject_.end() || o->second.empty()) return {};
  return encloser + o->second.front() + encloser;
}

std::string TKsLabelObjectManager::getLabelsForObjectAsString(const TKsObject& obj, bool withPrimaryMarker) {
  const auto o = byObject_.find(&obj);
  if (o == byObject_.end()) return {};
  std::string text;
  for (std::size_t k = 0; k < o->second.size(); ++k) {
    const std::string& label = o->second[k];
    if (!text.empty()) text += ",";
    if (k == 0 && withPrimaryMarker) text += "*** ";
    text += label.find(',') != std::string::npos ? "\"" + label + "\"" : label;
  }
  return text;
}

void TKsLabelObjectManager::getLabelsForObjectByName(const TKsObject& obj, std::vector<std::string>& list) {
  const auto o = byObject_.find(&obj);
  if (o != byObject_.end()) list.insert(list.end(), o->second.begin(), o->second.end());
}

void TKsLabelObjectManager::buildLabelsFromString(TKsObject& obj, const std::string& text, bool fromStream) {
  if (!fromStream) removeLabelsForObject(obj);
  // Comma-separated; double quotes keep a comma inside a label.
  std::string label;
  bool quoted = false;
  bool first = !ObjectHasAtLeastOneLabel(obj);
  const auto flush = [&] {
    if (!Trim(label).empty()) {
      addLabelObject(label, obj, first);
      first = false;
    }
    label.clear();
  };
  for (char c : text) {
    if (c == '"')
      quoted = !quoted;
    else if (c == ',' && !quoted)
      flush();
    else
      label += c;
  }
  flush();
}
