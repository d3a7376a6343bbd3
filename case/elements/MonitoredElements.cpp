#include "case/elements/MonitoredElements.h"

#include <string_view>

#include "foundation/captions/UnitTexts.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/core/KsObjectHelpers.h"

namespace {
using TItem = TMonitoredElement;
std::string DescriptionOf(const TItem& m) { return m.Description(); }
std::string PlotText(const TKsObject& o, std::int32_t, int, int) {
  return BoolToYesNo(static_cast<const TItem&>(o).selectedForPlotting);
}
double PlotValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = true;
  return static_cast<const TItem&>(o).selectedForPlotting ? 1 : 0;
}
// Any text is read as a boolean; an empty one clears the selection.
bool PutPlot(TKsObject& o, std::int32_t, const std::string& text) {
  static_cast<TItem&>(o).selectedForPlotting = TextToBoolean(text);
  return true;
}
constexpr std::string_view kPlotChoices[] = {"&Yes", "&No"};
constexpr TKsFieldRow kMonitoredRows[] = {
    KsProperty<&DescriptionOf>(ksfield::ObjDesc, nullptr),
    KsCustomField(ksfield::Plot, nullptr, SGFieldTypeString, &PlotText, &PlotValue, &PutPlot)
        .Choices(kPlotChoices).Blanks().Auth(1000),
};
}  // namespace

KS_CLASS_IMPL(TMonitoredElement, .Name = "MonitoredElement", .Fields = kMonitoredRows)
KS_CLASS_IMPL(TMWMarginalCostValues, .Name = "MWMarginalCostValues", .PrettyName = "MW Marginal Cost Values",
              .Path = "OPF")
KS_CLASS_IMPL(TMvarMarginalCostValues, .Name = "MvarMarginalCostValues", .PrettyName = "Mvar Marginal Cost Values",
              .Path = "OPF")
KS_CLASS_IMPL(TLPOPFMarginalControls, .Name = "LPOPFMarginalControls", .PrettyName = "LP OPF Marginal Controls",
              .Path = "OPF")

std::string TMonitoredElement::Description() const { return obj ? obj->whoAmI(bloc, idNameNumKV, 0) : std::string(); }

std::string TMonitoredElement::ToString() const {
  std::string text = UseFieldCaption ? FieldCaption : GetFieldCaptionWithUnits(field);
  if (obj) text += ": " + obj->whoAmI(bloc, idNumNameKV, 0);
  return text;
}

TYBusMatrixPrimative::TYBusMatrixPrimative(std::int32_t size) : fSize(size) { Storage.Reset(size); }

ybspnt TYBusMatrixPrimative::Head(std::int32_t index) const {
  if (index < 1 || index > fSize || static_cast<std::size_t>(index) >= Storage.YbsHd.size()) return nullptr;
  return Storage.YbsHd[static_cast<std::size_t>(index)];
}

ybspnt TYBusMatrixPrimative::Diag(std::int32_t index) const {
  if (index < 1 || index > fSize || static_cast<std::size_t>(index) >= Storage.YbsDg.size()) return nullptr;
  return Storage.YbsDg[static_cast<std::size_t>(index)];
}

void TYBusMatrixPrimative::Clear() {
  Storage.Reset(fSize);
  fBuilt = false;
}

void TYBusMatrixPrimative::BuildFull(TPowerSystem*) { fBuilt = true; }

// Nothing to refresh in the base matrix.
void TYBusMatrixPrimative::RefreshFull(TPowerSystem*) {}
