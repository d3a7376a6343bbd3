// The capability point's field table: its MW and Mvar limits, and its generator's identity
// read through the generator. Editing the MW or the Mvar maximum keeps the curve in order.
#include <cmath>
#include <string>

#include "case/elements/DeviceFieldSupport.h"
#include "case/elements/Gen.h"
#include "case/elements/GenVarLim.h"

namespace {
using TItem = TGenVarLim;
using namespace ks_device_fields;

const TGen* GenOf(const TItem& p) { return p.TheGenVarLimGen; }
void Resort(TItem& p) {
  if (p.TheGenVarLimGen && p.TheGenVarLimGen->VarLim) p.TheGenVarLimGen->VarLim->Resort();
}
std::int32_t BusNum(const TItem& p) { return GenOf(p) ? BusNumOf(*GenOf(p)) : 0; }
std::string BusName(const TItem& p) { return GenOf(p) ? BusNameOf(*GenOf(p)) : std::string(); }
std::string BusNameNomKV(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  const TGen* g = GenOf(static_cast<const TItem&>(o));
  return g ? BusFieldText<ksfield::BusName_NomVolt>(*g, loc, digits, rod) : std::string();
}
double NomKV(const TItem& p) { return GenOf(p) ? BusNomKV(*GenOf(p)) : 0.0; }
std::string GenID(const TItem& p) { return GenOf(p) ? DeviceID(*GenOf(p)) : std::string(); }
bool UseCurve(const TItem& p) { return GenOf(p) && GenOf(p)->UseCapCurve; }

double MW(const TItem& p) { return p.fmw * PowerBase(); }
void SetMW(TItem& p, double v) {
  p.fmw = static_cast<float>(v / PowerBase());
  Resort(p);
}
double MaxVar(const TItem& p) { return p.fmaxvar * PowerBase(); }
void SetMaxVar(TItem& p, double v) {
  p.fmaxvar = static_cast<float>(v / PowerBase());
  Resort(p);
}
double MinVar(const TItem& p) { return p.fminvar * PowerBase(); }
void SetMinVar(TItem& p, double v) { p.fminvar = static_cast<float>(v / PowerBase()); }

constexpr TKsFieldRow kPointRows[] = {
    KsProperty<&BusNum>(ksfield::BusNum, "BusNum").BaseCase(bcfsCustom),
    KsProperty<&BusName>(ksfield::BusName, "BusName").BaseCase(bcfsCustom),
    KsCustomField(ksfield::BusName_NomVolt, "BusNameNomkV", SGFieldTypeString, &BusNameNomKV).BaseCase(bcfsCustom),
    KsProperty<&NomKV>(ksfield::BusNomVolt, "NomkV").BaseCase(bcfsCustom),
    KsProperty<&GenID>(ksfield::GenID, "ID").BaseCase(bcfsCustom),
    KsProperty<&UseCurve>(ksfield::GenUseCapCurve, "UseCapCurve").BaseCase(bcfsCustom),
    KsProperty<&MW, &SetMW>(ksfield::GenMW, "MW").BaseCase(bcfsCustom).Auth(1000).PresentOnBadText(),
    KsProperty<&MaxVar, &SetMaxVar>(ksfield::GenMVRMax, "MvarMax").BaseCase(bcfsCustom).Auth(1000)
        .PresentOnBadText(),
    KsProperty<&MinVar, &SetMinVar>(ksfield::GenMVRMin, "MvarMin").BaseCase(bcfsCustom).Auth(1000)
        .PresentOnBadText(),
};
}  // namespace

KS_CLASS_IMPL(TGenVarLim, .Name = "ReactiveCapability", .PrettyName = "Reactive Capability", .Path = "Network",
              .Fields = kPointRows, .Keys = KsKeys({ksfield::BusNum, 0}, {ksfield::GenID, 0}, {ksfield::GenMW, 0}),
              .SecondaryKeys = KsKeys({ksfield::BusName_NomVolt, 0}, {ksfield::GenID, 0}, {ksfield::GenMW, 0}),
              .DisplayFiltered = true)

// Fields the point has no row for are its generator's.
std::string TGenVarLim::SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const {
  if (KsClass().FindFieldRow(field) || !TheGenVarLimGen) return TKsObject::SGGetFieldObj(field, location, digits, rod);
  return TheGenVarLimGen->SGGetFieldObj(field, location, digits, rod);
}

double TGenVarLim::SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType,
                                 bool& valid) const {
  if (KsClass().FindFieldRow(field) || !TheGenVarLimGen)
    return TKsObject::SGGetValueObj(field, location, outputType, valid);
  return TheGenVarLimGen->SGGetValueObj(field, location, outputType, valid);
}

bool TGenVarLim::PutData(TSGFieldType field, const std::string& value, const std::string& header,
                         std::int32_t location) {
  if (KsClass().FindFieldRow(field) || !TheGenVarLimGen) return TKsObject::PutData(field, value, header, location);
  return TheGenVarLimGen->PutData(field, value, header, location);
}

int TGenVarLim::EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const {
  if (KsClass().FindFieldRow(field) || !TheGenVarLimGen) return TKsObject::EnterAuthorityLevel(field, location);
  return TheGenVarLimGen->EnterAuthorityLevel(field, location);
}

IKsDataModel* TGenVarLim::getDataModel() const {
  return TheGenVarLimGen ? TheGenVarLimGen->getDataModel() : nullptr;
}
