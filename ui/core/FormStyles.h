// Display modes, transparency and placement remembered per form class for as long as the
// program runs (nothing is written to disk). Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

// The display modes a form can be shown in (1 .. 3); other values name none.
enum : int { dmFloatingOnTop = 1, dmFloating = 2, dmInContainer = 3 };

// Literal, untranslated texts of the modes; empty for any other value.
std::string DisplayModeName(int mode);

// The remembered choices of one form class.
struct TRootDialogNonKsFormDefaultStyle {
  bool DefaultStyleStored = false;
  std::uint8_t DefaultStyle = 0;
  bool AlphaBlendStored = false;
  bool InternalAlphaBlend = false;
  std::uint8_t AlphaBlendValue = 255;
  bool DimensionsStored = false;
  int DimWidth = 100, DimHeight = 100;
  int DimLeft = 0, DimTop = 0;
};

// The list, keyed by class name (compared exactly, as class names are).
class TRootDialogNonKsFormDefaultStyleList {
 public:
  void StoreDisplayMode(const std::string& formClass, int mode);
  void StoreTransparency(const std::string& formClass, bool on, int value);
  void StoreDimensions(const std::string& formClass, int width, int height, int left, int top);
  // The class's entry, or null.
  const TRootDialogNonKsFormDefaultStyle* Find(const std::string& formClass) const;
  // Forgets every remembered transparency (the forms themselves are made opaque by the
  // window layer).
  void ForgetTransparency();
  void Clear() { entries_.clear(); }
  int Count() const { return static_cast<int>(entries_.size()); }

 private:
  std::map<std::string, TRootDialogNonKsFormDefaultStyle> entries_;
};

// The single process-wide list, created on first use.
TRootDialogNonKsFormDefaultStyleList& GetDefaultStyleList();

// Remembers a mode for a class only when the class has no entry yet.
void RegisterDefaultDisplayMode(const std::string& formClass, int mode);

// The display mode given to forms of classes without an entry: 0 at start, 1 once a main
// window exists, 3 (no default applied) at program end.
int DefaultDisplayMode();
void SetDefaultDisplayMode(int mode);

// Which parts of a remembered placement a form takes: size unless its border is fixed
// (dialog or none), position unless it has no border.
enum class TBorderKind { Sizeable, Dialog, None };
struct TDimensionsPlan {
  bool SetSize = false, SetPosition = false;
};
TDimensionsPlan PlanRestoreDimensions(const TRootDialogNonKsFormDefaultStyle* entry, bool maximized,
                                      TBorderKind border);
