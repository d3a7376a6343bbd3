#include "ui/core/FormStyles.h"

#include <algorithm>

std::string DisplayModeName(int mode) {
  switch (mode) {
    case dmFloatingOnTop: return "Free-Floating on Top";
    case dmFloating: return "Free-Floating";
    case dmInContainer: return "In Container Window";
    default: return "";
  }
}

void TRootDialogNonKsFormDefaultStyleList::StoreDisplayMode(const std::string& formClass, int mode) {
  TRootDialogNonKsFormDefaultStyle& e = entries_[formClass];
  e.DefaultStyleStored = true;
  e.DefaultStyle = static_cast<std::uint8_t>(mode);
}

void TRootDialogNonKsFormDefaultStyleList::StoreTransparency(const std::string& formClass, bool on, int value) {
  TRootDialogNonKsFormDefaultStyle& e = entries_[formClass];
  e.AlphaBlendStored = true;
  e.InternalAlphaBlend = on;
  e.AlphaBlendValue = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

void TRootDialogNonKsFormDefaultStyleList::StoreDimensions(const std::string& formClass, int width, int height,
                                                           int left, int top) {
  TRootDialogNonKsFormDefaultStyle& e = entries_[formClass];
  e.DimensionsStored = true;
  e.DimWidth = width;
  e.DimHeight = height;
  e.DimLeft = left;
  e.DimTop = top;
}

const TRootDialogNonKsFormDefaultStyle* TRootDialogNonKsFormDefaultStyleList::Find(
    const std::string& formClass) const {
  const auto it = entries_.find(formClass);
  return it == entries_.end() ? nullptr : &it->second;
}

void TRootDialogNonKsFormDefaultStyleList::ForgetTransparency() {
  for (auto& [name, e] : entries_) e.AlphaBlendStored = false;
}

TRootDialogNonKsFormDefaultStyleList& GetDefaultStyleList() {
  static TRootDialogNonKsFormDefaultStyleList list;
  return list;
}

void RegisterDefaultDisplayMode(const std::string& formClass, int mode) {
  if (!GetDefaultStyleList().Find(formClass)) GetDefaultStyleList().StoreDisplayMode(formClass, mode);
}

namespace {
int& DefaultMode() {
  static int mode = 0;
  return mode;
}
}  // namespace

int DefaultDisplayMode() { return DefaultMode(); }
void SetDefaultDisplayMode(int mode) { DefaultMode() = mode; }

TDimensionsPlan PlanRestoreDimensions(const TRootDialogNonKsFormDefaultStyle* entry, bool maximized,
                                      TBorderKind border) {
  TDimensionsPlan plan;
  if (!entry || !entry->DimensionsStored || maximized) return plan;
  plan.SetSize = border == TBorderKind::Sizeable;
  plan.SetPosition = border != TBorderKind::None;
  return plan;
}
