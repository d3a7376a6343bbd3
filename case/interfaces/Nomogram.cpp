#include "case/interfaces/Nomogram.h"

#include <cmath>
#include <numbers>

#include "case/container/PowerSystem.h"
#include "objects/core/KsRecordStream.h"
#include "platform/StrUtils.h"

KS_CLASS_IMPL(TNomogramBreakPoint, .Name = "NomogramBreakPoint", .PrettyName = "Nomogram Break Point")

namespace {
constexpr double kPi = std::numbers::pi;

// The direction of a vector in (-pi, pi].
double ArcTan2Quadrant(double x, double y) {
  if (x == 0) return y < 0 ? -kPi / 2 : kPi / 2;
  double a = std::atan(y / x);
  if (x < 0) a += a <= 0 ? kPi : -kPi;
  return a;
}

struct TBreakPointValues {
  float a = 0, b = 0;
  bool operator==(const TBreakPointValues&) const = default;
};

// A strictly clockwise turn of less than 180 degrees from u to v.
bool ClockwiseTurn(const TBreakPointValues& u0, const TBreakPointValues& u1, const TBreakPointValues& v0, const TBreakPointValues& v1) {
  double tv = ArcTan2Quadrant(static_cast<double>(v1.a) - v0.a, static_cast<double>(v1.b) - v0.b);
  if (tv > 0) tv -= 2 * kPi;
  const double tu = ArcTan2Quadrant(static_cast<double>(u1.a) - u0.a, static_cast<double>(u1.b) - u0.b);
  double d = tv - tu;
  d = 2 * kPi * std::fmod(d / (2 * kPi), 1.0);
  return d > -kPi && d < 0;
}
}  // namespace

TNomogram::TNomogram(const std::string& name, TPowerSystem* ps) : Name(name), ThePS(ps) {
  const BranchLimitArray none{};
  InterfaceA = std::make_unique<TInterface>(ps, 0, "Nomogram A " + name, none);
  InterfaceB = std::make_unique<TInterface>(ps, 0, "Nomogram B " + name, none);
}

TNomogram::~TNomogram() { ClearInterfacesInPSWithLinksToThisNomogram(); }

TNomogramBreakPoint* TNomogram::BreakPointByIndex(int index) const {
  if (index < 0 || index >= BreakPointCount()) return nullptr;
  return NomogramBreakPoints[static_cast<std::size_t>(index)].get();
}
void TNomogram::AppendBreakPoint(float a, float b) { NomogramBreakPoints.push_back(std::make_unique<TNomogramBreakPoint>(a, b)); }
void TNomogram::AddInterfacesToPSFromNomogramDefinition() { ClearInterfacesInPSWithLinksToThisNomogram(); }
void TNomogram::GetInterfacesInPSWithLinksToThisNomogram(std::vector<TNomogramInterface*>& theList) const {
  theList.clear();
  if (!ThePS) return;
  for (std::int32_t k = 0; k < ThePS->InterfaceCount(); ++k)
    if (auto* s = dynamic_cast<TNomogramInterface*>(ThePS->InterfaceAtIndex0Fast(k)); s && s->Nomogram() == this)
      theList.push_back(s);
}
void TNomogram::ClearInterfacesInPSWithLinksToThisNomogram() {}

bool TNomogram::CheckNomogramBreakPoints(const std::vector<std::unique_ptr<TNomogramBreakPoint>>* bps,
                                         double displayFactor, int& errInt, std::string& errmsg) {
  errInt = -1;
  errmsg.clear();
  if (bps == nullptr) {
    errmsg = "No breakpoints specified";
    return false;
  }
  std::vector<TBreakPointValues> p;
  for (const auto& bp : *bps)
    p.push_back({static_cast<float>(bp->LimIntA * displayFactor), static_cast<float>(bp->LimIntB * displayFactor)});
  const auto fail = [&](std::size_t number, const char* sentence) {
    errInt = static_cast<int>(number);
    errmsg = "Error in breakpoint number " + std::to_string(number) + sentence;
    return false;
  };
  const std::size_t n = p.size();
  if (n < 2) return true;
  if (p[1] == p[0]) return fail(2, ".  Two breakpoints are equal.");
  if (n == 2) return true;
  if (n == 3 && p[2] == p[0]) return fail(3, ".  Area can not be closed with only three breakpoints.");
  bool closed = false;
  for (std::size_t k = 3; k <= n; ++k) {
    const TBreakPointValues& pk = p[k - 1];
    const TBreakPointValues& pk1 = p[k - 2];
    const TBreakPointValues& pk2 = p[k - 3];
    if (closed) return fail(k, ".  Area is already closed.");
    if (pk == pk1) return fail(k, ".  Two breakpoints are equal.");
    bool ok = ClockwiseTurn(pk2, pk1, pk1, pk);
    if (ok) {
      if (pk == p[0]) {
        closed = true;
        ok = ClockwiseTurn(pk1, pk, p[0], p[1]);
      } else {
        ok = ClockwiseTurn(pk1, pk, pk, p[0]) && ClockwiseTurn(pk, p[0], p[0], p[1]);
      }
    }
    if (!ok) return fail(k, ".  Curve non-convex.");
  }
  return true;
}

// The interfaces' flows are read once their flows are built; none until then.
std::unique_ptr<TNomogramOperatingPoint> TNomogram::GetOperatingPoint() const { return nullptr; }

void TNomogram::ChangePUValuesForNewSBase(double oldSBase, double newSBase) {
  if (oldSBase == 0 || newSBase == 0) return;
  const double ratio = oldSBase / newSBase;
  for (const auto& bp : NomogramBreakPoints) {
    bp->LimIntA = static_cast<float>(bp->LimIntA * ratio);
    bp->LimIntB = static_cast<float>(bp->LimIntB * ratio);
  }
}
void TNomogram::SetMonEle(std::int32_t monEle) {
  MonEle = monEle;
  std::vector<TNomogramInterface*> segments;
  GetInterfacesInPSWithLinksToThisNomogram(segments);
  for (TNomogramInterface* s : segments) s->MonEle = monEle;
}
std::string TNomogram::whoAmI(TIDType, int) const { return Trim(Name); }

void TNomogramInterface::Assign(const TKsObject& source) {
  if (source.InheritsFrom(&TNomogramInterface::ClassObject)) TInterface::Assign(source);
}

TNomogram* TNomogramList::Item(int i) const {
  return (i < 0 || i >= Count()) ? nullptr : items_[static_cast<std::size_t>(i)].get();
}
TNomogram* TNomogramList::FindNomogram(const std::string& theName) const {
  const std::string key = UpperCase(theName);
  for (const auto& n : items_)
    if (UpperCase(n->Name) == key) return n.get();
  return nullptr;
}
TNomogram* TNomogramList::Add(std::unique_ptr<TNomogram> nomogram) {
  items_.push_back(std::move(nomogram));
  return items_.back().get();
}
std::unique_ptr<TNomogram> TNomogramList::Extract(const std::string& theName) {
  const std::string key = UpperCase(theName);
  for (auto it = items_.begin(); it != items_.end(); ++it)
    if (UpperCase((*it)->Name) == key) {
      std::unique_ptr<TNomogram> taken = std::move(*it);
      items_.erase(it);
      return taken;
    }
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Record

namespace {
constexpr std::int32_t kFirstLongMonEleVersion = 389;
constexpr std::int64_t kBreakPointSize = 8;
}  // namespace

TNomogram::TNomogram(TKsRecordReader& r, TPowerSystem* ps) : TPSElement(r), ThePS(ps) {
  const std::int32_t v = r.Version();
  Name = r.ReadString();
  MonEle = v >= kFirstLongMonEleVersion ? r.ReadInteger() : static_cast<std::int8_t>(r.ReadByte());
  const std::int32_t n = r.ReadCount32(kBreakPointSize);
  for (std::int32_t i = 0; i < n; ++i) {
    const float a = r.ReadSingle();
    const float b = r.ReadSingle();
    AppendBreakPoint(a, b);
  }
  InterfaceA = std::make_unique<TInterface>(r, ps, false);
  InterfaceA->finishStreamLoad(r, nullptr);
  InterfaceB = std::make_unique<TInterface>(r, ps, false);
  InterfaceB->finishStreamLoad(r, nullptr);
  if (v >= kFirstLongMonEleVersion) r.Skip(r.ReadCount32(1));
  AddInterfacesToPSFromNomogramDefinition();
}

void TNomogram::Store(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  TPSElement::Store(w);
  w.WriteString(Name);
  if (v >= kFirstLongMonEleVersion) w.WriteInteger(MonEle);
  else w.WriteByte(MonEle > 127 ? 1 : (MonEle < -127 ? 0xFF : static_cast<std::uint8_t>(MonEle & 0xFF)));
  w.WriteInteger(BreakPointCount());
  for (const auto& bp : NomogramBreakPoints) {
    w.WriteSingle(bp->LimIntA);
    w.WriteSingle(bp->LimIntB);
  }
  for (const TInterface* in : {InterfaceA.get(), InterfaceB.get()}) {
    if (in != nullptr) {
      in->Store(w);
      in->finishStreamStore(w);
    } else {
      const TInterface empty(ThePS, 0, std::string(), BranchLimitArray{});
      empty.Store(w);
      empty.finishStreamStore(w);
    }
  }
  if (v >= kFirstLongMonEleVersion) w.WriteInteger(0);
}
