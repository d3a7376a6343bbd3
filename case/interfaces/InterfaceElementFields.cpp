// The interface element's own fields: its interface, weight, far-end flag, participation
// factor and flow term. Flows are stored per unit and shown times the power base.
#include <cstdio>
#include <string>

#include "case/container/PowerSystem.h"
#include "case/elements/DeviceFieldSupport.h"
#include "case/interfaces/Interface.h"
#include "foundation/numtext/NumberParse.h"
#include "platform/StrUtils.h"

namespace {
using TItem = TInterfaceElement;

std::string InterfaceNameOf(const TItem& e) { return e.theInterface ? e.theInterface->name : std::string(); }
std::int32_t InterfaceNumOf(const TItem& e) { return e.theInterface ? e.theInterface->Num : 0; }

std::string MeterFarText(const TKsObject& o, std::int32_t, int, int) {
  const auto& e = static_cast<const TItem&>(o);
  if (!e.HasMeasuredEnd()) return {};
  return e.data_MeasureFarEnd ? "YES" : "NO ";
}
bool PutMeterFar(TKsObject& o, std::int32_t, const std::string& text) {
  auto& e = static_cast<TItem&>(o);
  // Generators, loads, groups and contingent elements have no far end to measure at.
  if (!e.HasMeasuredEnd()) return false;
  e.data_MeasureFarEnd = TextToBoolean(text);
  return true;
}

double WeightOf(const TItem& e) { return e.data_Multiplier; }
void SetWeight(TItem& e, double v) {
  e.data_Multiplier = static_cast<float>(v);
  if (e.theInterface && e.theInterface->ThePS) e.theInterface->ThePS->InterfacesResetCTGMatrices();
}
bool WeightShown(const TKsObject& o, std::int32_t) { return static_cast<const TItem&>(o).HasWeight(); }

// A number sets the factor; any other text names a field or expression that gives it.
std::string ParFacText(const TItem& e) {
  if (!e.ParFacString.empty()) return e.ParFacString;
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(e.ParFac));
  return text;
}
void SetParFacText(TItem& e, const std::string& text) {
  const std::string t = Trim(text);
  bool ok = false;
  const double v = StrToFloatDefOk(t, 0, ok);
  e.ParFac = ok ? static_cast<float>(v) : 0.0f;
  e.ParFacString = ok ? std::string() : t;
}

// Location 0 the weighted term, 1 the term before its weight.
double FlowAt(const TItem& e, std::int32_t loc) {
  const TPowerSystem* ps = e.theInterface ? e.theInterface->ThePS : nullptr;
  const bool withCTG = ps && ps->ContingentInterfaceReporting(ksaPF);
  const bool dc = ps && ps->DCPFMode();
  return e.GetFlowElement(withCTG, ptP, dc, loc == 0) * ks_device_fields::PowerBase();
}

constexpr const char* kFlowNames[] = {"Flow", "FlowPreWeight"};

constexpr TKsFieldRow kElementRows[] = {
    KsProperty<&InterfaceNameOf>(ksfield::FGName, "InterfaceName").BaseCase(bcfsCustom),
    KsProperty<&InterfaceNumOf>(ksfield::IntNum, "InterfaceNum").BaseCase(bcfsCustom),
    KsCustomField(ksfield::LineMeter, "MeterFar", SGFieldTypeString, &MeterFarText, nullptr, &PutMeterFar)
        .BaseCase(bcfsCustom).Auth(1000),
    KsProperty<&WeightOf, &SetWeight>(ksfield::LPConWeight, "Weight").Valid(&WeightShown).BaseCase(bcfsCustom)
        .Auth(1000).PresentOnBadText(),
    KsProperty<&ParFacText, &SetParFacText>(ksfield::PPntParFac, "PartFact").BaseCase(bcfsCustom).Auth(1000),
    KsProperty<&FlowAt>(ksfield::IntElementFlow, nullptr).LocationNames(kFlowNames).BaseCase(bcfsCustom),
};
}  // namespace

KS_CLASS_IMPL(TInterfaceElement, .Name = "InterfaceElement", .PrettyName = "Interface Element",
              .Fields = kElementRows)

int TInterfaceElement::EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const {
  if (field == ksfield::LineMeter) return HasMeasuredEnd() ? 1000 : -1;
  if (field == ksfield::LPConWeight) return IsContingent() ? -1 : 1000;
  return TKsObject::EnterAuthorityLevel(field, location);
}
