#include "case/elements/PSShuntObject.h"

#include <cmath>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/Area.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/Zone.h"
#include "objects/core/KsRecordStream.h"

KS_CLASS_IMPL(TPSShuntObject, .Name = "PSShuntObject", .GeoView = true, .DisplayFiltered = true)
KS_CLASS_IMPL(TPSShuntObjectWithOPFReserve, .Name = "PSShuntObjectWithOPFReserve")

namespace {
constexpr std::int32_t kOfferVersion = 184;              // from: the offer flag byte
constexpr std::int32_t kSupplementalOfferVersion = 190;  // from: the supplemental part
}  // namespace

TPSShuntObjectWithOPFReserve::TPSShuntObjectWithOPFReserve(TKsRecordReader& r, bool readRecord)
    : TPSShuntObject(r, readRecord) {
  if (readRecord && r.Version() >= kOfferVersion && r.ReadByte() != 0) OPFReserveMarketBid = LoadOffer(r);
}

void TPSShuntObjectWithOPFReserve::Store(TKsRecordWriter& w) const {
  TPSShuntObject::Store(w);
  if (w.Version() < kOfferVersion) return;
  w.WriteByte(OPFReserveMarketBid ? 1 : 0);
  if (OPFReserveMarketBid) StoreOffer(*OPFReserveMarketBid, w);
}

void TPSShuntObjectWithOPFReserve::StoreOffer(const TOPFReserveMarketBid& o, TKsRecordWriter& w) {
  w.WriteBool(o.RegulationAvailable);
  for (float v : {o.RegulationPrice, o.RegulationMaxUp, o.RegulationMaxDown, o.RegulationMWUp, o.RegulationMWDown})
    w.WriteSingle(v);
  w.WriteBool(o.SpinningAvailable);
  for (float v : {o.SpinningPrice, o.SpinningMax, o.SpinningMW}) w.WriteSingle(v);
  if (w.Version() < kSupplementalOfferVersion) return;
  w.WriteBool(o.SupplementalAvailable);
  for (float v : {o.SupplementalPrice, o.SupplementalMax, o.SupplementalMW, o.RegulationResourceMax,
                  o.RegulationResourceMin})
    w.WriteSingle(v);
}

std::unique_ptr<TOPFReserveMarketBid> TPSShuntObjectWithOPFReserve::LoadOffer(TKsRecordReader& r) {
  auto o = std::make_unique<TOPFReserveMarketBid>();
  o->RegulationAvailable = r.ReadBool();
  for (float* v : {&o->RegulationPrice, &o->RegulationMaxUp, &o->RegulationMaxDown, &o->RegulationMWUp,
                   &o->RegulationMWDown})
    *v = r.ReadSingle();
  o->SpinningAvailable = r.ReadBool();
  for (float* v : {&o->SpinningPrice, &o->SpinningMax, &o->SpinningMW}) *v = r.ReadSingle();
  // Without the supplemental part those six read as zero, not as a new offer's defaults.
  o->SupplementalAvailable = false;
  o->SupplementalPrice = o->SupplementalMax = o->SupplementalMW = 0;
  o->RegulationResourceMax = o->RegulationResourceMin = 0;
  if (r.Version() >= kSupplementalOfferVersion) {
    o->SupplementalAvailable = r.ReadBool();
    for (float* v : {&o->SupplementalPrice, &o->SupplementalMax, &o->SupplementalMW, &o->RegulationResourceMax,
                     &o->RegulationResourceMin})
      *v = r.ReadSingle();
  }
  o->OperationMW = 0;
  return o;
}

// Device capacities and contingency actions are answered by the device classes.
double TPSShuntObject::DeviceTotalMVACapacityPU(bool, bool) const { return 0; }
void TPSShuntObject::OpenOrCloseForCTGAction(bool&, std::uint8_t, float&) {}

TArea* TPSShuntObject::GetShuntObjectArea() const {
  if (PRIVATE_ShuntObjectArea) return PRIVATE_ShuntObjectArea;
  return TheBus ? TheBus->BusArea : nullptr;
}
TZone* TPSShuntObject::GetShuntObjectZone() const {
  if (PRIVATE_ShuntObjectZone) return PRIVATE_ShuntObjectZone;
  return TheBus ? TheBus->BusZone : nullptr;
}
TBalancingAuthority* TPSShuntObject::GetShuntObjectBalancingAuthority() const {
  if (PRIVATE_ShuntObjectBalancingAuthority) return PRIVATE_ShuntObjectBalancingAuthority;
  return TheBus ? TheBus->BusBalancingAuthority : nullptr;
}
TSubstation* TPSShuntObject::GetShuntObjectSubstation() const { return TheBus ? TheBus->fSubstation : nullptr; }

// Tie records of the groups arrive with the groups; until then only the reference changes.
void TPSShuntObject::SetShuntObjectArea(TArea* area, bool) { PRIVATE_ShuntObjectArea = area; }
void TPSShuntObject::SetShuntObjectZone(TZone* zone, bool) { PRIVATE_ShuntObjectZone = zone; }
void TPSShuntObject::SetShuntObjectBalancingAuthority(TBalancingAuthority* ba, bool) {
  PRIVATE_ShuntObjectBalancingAuthority = ba;
}

bool TPSShuntObject::DefaultArea() const {
  return !PRIVATE_ShuntObjectArea || (TheBus && PRIVATE_ShuntObjectAreanum == TheBus->fareanum);
}
bool TPSShuntObject::DefaultZone() const {
  return !PRIVATE_ShuntObjectZone || (TheBus && PRIVATE_ShuntObjectZonenum == TheBus->fzonenum);
}
bool TPSShuntObject::DefaultBalancingAuthority() const {
  return !PRIVATE_ShuntObjectBalancingAuthority ||
         (TheBus && PRIVATE_ShuntObjectBalancingAuthoritynum == TheBus->fBalancingAuthorityNum);
}

// The consolidated bus and ID are reported once the container tells its consolidation state.
TBus* TPSShuntObject::GetShuntObjectKeyBus() const { return TheBus; }
const std::string& TPSShuntObject::GetShuntObjectKeyID() const { return fID; }

int TPSShuntObject::Compare(const TPSShuntObject* left, const TPSShuntObject* right) {
  const std::int32_t a = left->TheBus ? left->TheBus->fnum : 0;
  const std::int32_t b = right->TheBus ? right->TheBus->fnum : 0;
  if (a != b) return a < b ? -1 : 1;
  const int c = left->fID.compare(right->fID);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Group limit reporting arrives with the groups; until then every device reports.
bool TPSShuntObject::ReportLimits(TKsAppType) const { return true; }

IKsDataModel* TPSShuntObject::getDataModel() const { return TheBus ? TheBus->getDataModel() : nullptr; }

void TPSShuntObject::Assign(const TKsObject& source) {
  const auto* src = KsDynCast<TPSShuntObject>(&source);
  if (!src) return;
  PRIVATE_ShuntObjectArea = src->PRIVATE_ShuntObjectArea;
  PRIVATE_ShuntObjectZone = src->PRIVATE_ShuntObjectZone;
  PRIVATE_ShuntObjectBalancingAuthority = src->PRIVATE_ShuntObjectBalancingAuthority;
  PRIVATE_ShuntObjectAreanum = src->PRIVATE_ShuntObjectAreanum;
  PRIVATE_ShuntObjectZonenum = src->PRIVATE_ShuntObjectZonenum;
  PRIVATE_ShuntObjectBalancingAuthoritynum = src->PRIVATE_ShuntObjectBalancingAuthoritynum;
  TPSElement::Assign(source);
}

// ---------------------------------------------------------------------------------------
// Moving a device between buses: the groups it follows and its ties

void TPSShuntObject::PrepareBusChange(TBus* newBus, bool& takeArea, bool& takeZone, bool& takeBalancingAuthority) {
  takeArea = takeZone = takeBalancingAuthority = false;
  if (!TheBus || !newBus) return;
  TPowerSystem* ps = TheBus->BusPS;
  // Per group kind: the device's group (override or bus's), its bus's and the new bus's.
  const struct {
    TBusGroup* own;
    TBusGroup* busGroup;
    TBusGroup* newBusGroup;
    bool* take;
  } sides[] = {
      {GetShuntObjectArea(), TheBus->BusArea, newBus->BusArea, &takeArea},
      {GetShuntObjectZone(), TheBus->BusZone, newBus->BusZone, &takeZone},
      {GetShuntObjectBalancingAuthority(), TheBus->BusBalancingAuthority, newBus->BusBalancingAuthority,
       &takeBalancingAuthority},
  };
  for (const auto& g : sides) {
    if (g.own == g.busGroup) {
      *g.take = g.newBusGroup != g.busGroup;
    } else if (ps) {
      if (g.own) ps->DeleteTieLine(g.own, this);
      if (g.busGroup) ps->DeleteTieLine(g.busGroup, this);
    }
  }
}

void TPSShuntObject::FinishBusChange(bool takeArea, bool takeZone, bool takeBalancingAuthority) {
  if (!TheBus) return;
  if (takeArea) {
    PRIVATE_ShuntObjectArea = TheBus->BusArea;
    PRIVATE_ShuntObjectAreanum = TheBus->fareanum;
  }
  if (takeZone) {
    PRIVATE_ShuntObjectZone = TheBus->BusZone;
    PRIVATE_ShuntObjectZonenum = TheBus->fzonenum;
  }
  if (takeBalancingAuthority) {
    PRIVATE_ShuntObjectBalancingAuthority = TheBus->BusBalancingAuthority;
    PRIVATE_ShuntObjectBalancingAuthoritynum = TheBus->fBalancingAuthorityNum;
  }
  TPowerSystem* ps = TheBus->BusPS;
  if (!ps) return;
  const std::pair<TBusGroup*, TBusGroup*> groups[] = {
      {GetShuntObjectArea(), TheBus->BusArea},
      {GetShuntObjectZone(), TheBus->BusZone},
      {GetShuntObjectBalancingAuthority(), TheBus->BusBalancingAuthority},
  };
  for (const auto& [own, busGroup] : groups) {
    if (own == busGroup) continue;
    if (own) ps->AddTieline(own, GetShuntObjectLType(), this, TheBus);
    if (busGroup) ps->AddTieline(busGroup, GetShuntObjectLType(), this, TheBus);
  }
}

// ---------------------------------------------------------------------------------------
// TPSShuntObject: operations that answer the neutral value until their behaviour is built

// Does nothing for now.
void TPSShuntObject::OpenOrCloseForLinearCTGAction(std::uint8_t, bool, float&) {}

// ---------------------------------------------------------------------------------------
// TPSShuntObjectWithOPFReserve: operations that answer the neutral value until their behaviour is built

// Answers false for now.
bool TPSShuntObjectWithOPFReserve::GetRegulationAvailable() { return false; }

void TOPFReserveMarketBid::ChangePUValuesForNewSBase(double oldSBase, double newSBase) {
  const double a = oldSBase / newSBase;
  if (!std::isfinite(a)) return;
  for (float* v : {&OperationMW, &RegulationMaxUp, &RegulationMaxDown, &RegulationMWUp, &RegulationMWDown, &SpinningMax,
                   &SpinningMW, &SupplementalMax, &SupplementalMW, &RegulationResourceMax, &RegulationResourceMin})
    *v = static_cast<float>(*v * a);
}
