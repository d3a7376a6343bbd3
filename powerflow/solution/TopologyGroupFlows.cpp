#include "powerflow/solution/TopologyGroupFlows.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "foundation/containers/KsVector.h"
#include "foundation/matrix/SparMatN.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/options/SolutionOptions.h"
#include "powerflow/solution/SolutionLog.h"

namespace {
// Topology warnings stand out on a light-green fill.
constexpr TColor kTopologyFill = 200 | (255 << 8) | (200 << 16);

void Warn(const std::string& text) { pflog::Colored(text, clBlack, kTopologyFill); }

struct TDevice {
  TTRLine* line;
  std::int32_t from, to;  // 1-based member positions
};

// Net injection of a member bus, less what leaves the group through other branches.
std::pair<double, double> NetInjection(TBus& bus, bool superbus, bool useDCPF) {
  double p = 0, q = 0;
  const bool connected = bus.fstatus != 0;
  if (connected) {
    p -= bus.BLMW(useDCPF);
    q -= bus.BLMvr(useDCPF);
  }
  // Every online generator counts, those hidden from the user too.
  p += bus.SumGenMW(true);
  q += bus.SumGenMVR(true, true);
  // Actual values of the in-service shunts.
  p -= bus.TotalSwitchedShuntValue(ptP, false, false, false);
  q += bus.TotalSwitchedShuntValue(ptQ, false, false, false);
  if (connected) {
    p -= bus.BusShunt(ptP, false);
    q += bus.BusShunt(ptQ, false);
  }
  for (const TConnection* c = bus.conhd; c; c = c->next) {
    if (c->cat != ac || !c->TheBranch || !c->TheBus || c->TheBus->fpNode == bus.fpNode) continue;
    const auto* line = static_cast<const TTRLine*>(c->TheBranch);
    if (!superbus && line->ConsolidateBranch()) continue;
    if (!line->FullyClosed() || line->StatusJustChanged()) continue;
    double lp = 0, lq = 0;
    line->PQ(&bus, lp, lq, useDCPF);
    p -= lp;
    q -= lq;
  }
  return {p, q};
}

void ResetBypassedTransformer(TTRLine& line) {
  const std::string who = line.whoAmI(idNameNum, 0);
  if (std::fabs(line.taprat() - 1) > 1e-6) {
    Warn("Warning: Branch " + who + " has a tap ratio of " + FloatToStrWidth(line.taprat(), 7, 5) +
         ", but is bypassed by other closed switching devices. Tap ratio has been changed to 1.0000");
    line.SetTapRat(1);
  }
  if (std::fabs(line.phase) > 0.001) {
    Warn("Warning: Branch " + who + " has a phase shift of " + FloatToStrWidth(line.phase, 7, 3) +
         ", but is bypassed by other closed switching devices. Phase has been changed to 0.0000");
    line.phase = 0;
  }
}
}  // namespace

void CalculateTopoGroupBranchFlows(const std::vector<TBus*>& members, const std::vector<TTRLine*>& devices,
                                   bool superbus, bool useDCPF) {
  const auto n = static_cast<std::int32_t>(members.size());
  if (n == 0) return;
  std::unordered_map<const TBus*, std::int32_t> position;
  for (std::int32_t k = 0; k < n; ++k) position.emplace(members[static_cast<std::size_t>(k)], k + 1);
  auto at = [&](const TBus* bus) {
    auto it = position.find(bus);
    return it == position.end() ? 0 : it->second;
  };

  std::vector<TDevice> recorded;
  recorded.reserve(devices.size());
  std::map<std::pair<std::int32_t, std::int32_t>, double> laplacian;
  for (TTRLine* line : devices) {
    if (!line || !line->pfbs || !line->ptbs) continue;
    const bool closed = line->FullyClosed();
    if (closed && line->ConsolidateBranch()) {
      const std::int32_t i = at(line->pfbs), j = at(line->ptbs);
      if (i == 0 || j == 0) continue;
      recorded.push_back({line, i, j});
      if (i == j) continue;  // a device from a bus to itself carries nothing
      laplacian[{i, i}] += 1;
      laplacian[{j, j}] += 1;
      laplacian[{i, j}] -= 1;
      laplacian[{j, i}] -= 1;
    } else if (closed && line->getStatus() == 1 && line->pfbs->fpNode == line->ptbs->fpNode) {
      ResetBypassedTransformer(*line);
    } else if (!closed && line->pfbs->fpNode == line->ptbs->fpNode) {
      line->SetBreakerPQ(0, 0);
    }
  }

  TSparMat m(n, 0);
  TKsDVector p(n), q(n);
  p.SetCount(n);
  q.SetCount(n);
  for (std::int32_t k = 1; k <= n; ++k) {
    // A bus without a closed device keeps a potential of its own.
    if (laplacian[{k, k}] < 1e-6) laplacian[{k, k}] += 1;
    const auto [pk, qk] = NetInjection(*members[static_cast<std::size_t>(k - 1)], superbus, useDCPF);
    p.Vector()[k] = pk;
    q.Vector()[k] = qk;
  }
  for (const auto& [rc, value] : laplacian) m.SMAdd(rc.first, rc.second, value, true);
  m.SMAddFillTinney2();
  m.SMSetDiag();
  std::int32_t errRow = 0, errPos = 0;
  // A vanishing pivot grounds its connected part: the potentials are fixed up to a constant.
  m.SMFactorAndCorrectZerosOnDiagonal(errRow, errPos, nullptr);
  for (TKsDVector* v : {&p, &q}) {
    m.SMForwrdKsD(*v);
    m.SMBackwrdKsD(*v, errRow, errPos);
  }
  const double* vp = p.Vector();
  const double* vq = q.Vector();
  for (const TDevice& d : recorded) {
    const double dp = vp[d.from] - vp[d.to], dq = vq[d.from] - vq[d.to];
    d.line->SetBreakerPQ(std::isfinite(dp) ? dp : 0, std::isfinite(dq) ? dq : 0);
  }
}

void CalculateSubnetBranchFlows(TPowerSystem& ps, bool useDCPF) {
  for (const TPowerSystem::TSubnet& subnet : ps.Subnets)
    CalculateTopoGroupBranchFlows(subnet.Buses, subnet.Breakers, false, useDCPF);
}
