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
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/hvdc/DCLine.h"
#include "foundation/containers/KsVector.h"
#include "foundation/matrix/SparMatN.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/options/SolutionOptions.h"
#include "powerflow/solution/ControlSteps.h"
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

namespace {
// The unit-conductance network of one group's closed devices, with a net injection per member;
// the potentials it solves for give each device its flow.
class TDeviceNetwork {
 public:
  explicit TDeviceNetwork(std::int32_t n) : n_(n), p_(n), q_(n) {
    p_.SetCount(n);
    q_.SetCount(n);
  }
  void AddDevice(TTRLine* line, std::int32_t i, std::int32_t j) {
    recorded_.push_back({line, i, j});
    if (i == j) return;  // a device from a bus to itself carries nothing
    laplacian_[{i, i}] += 1;
    laplacian_[{j, j}] += 1;
    laplacian_[{i, j}] -= 1;
    laplacian_[{j, i}] -= 1;
  }
  void Ground(std::int32_t k) { laplacian_[{k, k}] += 1; }
  // A bus without a closed device keeps a potential of its own.
  void GroundIfIsolated(std::int32_t k) {
    if (laplacian_[{k, k}] < 1e-6) laplacian_[{k, k}] += 1;
  }
  void Inject(std::int32_t k, double p, double q) {
    if (k < 1 || k > n_) return;
    p_.Vector()[k] += p;
    q_.Vector()[k] += q;
  }
  // correctZeros: a vanishing pivot grounds its connected part; otherwise the part must
  // already be grounded.
  void SolveAndAssign(bool correctZeros) {
    TSparMat m(n_, 0);
    for (const auto& [rc, value] : laplacian_) m.SMAdd(rc.first, rc.second, value, true);
    m.SMAddFillTinney2();
    m.SMSetDiag();
    std::int32_t errRow = 0, errPos = 0;
    if (correctZeros)
      m.SMFactorAndCorrectZerosOnDiagonal(errRow, errPos, nullptr);
    else
      m.SMFactor(errRow, errPos);
    for (TKsDVector* v : {&p_, &q_}) {
      m.SMForwrdKsD(*v);
      m.SMBackwrdKsD(*v, errRow, errPos);
    }
    const double* vp = p_.Vector();
    const double* vq = q_.Vector();
    for (const TDevice& d : recorded_) {
      const double dp = vp[d.from] - vp[d.to], dq = vq[d.from] - vq[d.to];
      d.line->SetBreakerPQ(std::isfinite(dp) ? dp : 0, std::isfinite(dq) ? dq : 0);
    }
  }

 private:
  std::int32_t n_;
  TKsDVector p_, q_;
  std::vector<TDevice> recorded_;
  std::map<std::pair<std::int32_t, std::int32_t>, double> laplacian_;
};

// 1-based positions of buses among the members; 0 for others.
class TMemberPositions {
 public:
  explicit TMemberPositions(const std::vector<TBus*>& members) {
    for (std::size_t k = 0; k < members.size(); ++k) at_.emplace(members[k], static_cast<std::int32_t>(k + 1));
  }
  std::int32_t operator()(const TBus* bus) const {
    auto it = at_.find(bus);
    return it == at_.end() ? 0 : it->second;
  }

 private:
  std::unordered_map<const TBus*, std::int32_t> at_;
};

}  // namespace

void CalculateTopoGroupBranchFlows(const std::vector<TBus*>& members, const std::vector<TTRLine*>& devices,
                                   bool superbus, bool useDCPF) {
  const auto n = static_cast<std::int32_t>(members.size());
  if (n == 0) return;
  const TMemberPositions at(members);
  TDeviceNetwork network(n);
  for (TTRLine* line : devices) {
    if (!line || !line->pfbs || !line->ptbs) continue;
    const bool closed = line->FullyClosed();
    if (closed && line->ConsolidateBranch()) {
      const std::int32_t i = at(line->pfbs), j = at(line->ptbs);
      if (i != 0 && j != 0) network.AddDevice(line, i, j);
    } else if (closed && line->getStatus() == 1 && line->pfbs->fpNode == line->ptbs->fpNode) {
      ResetBypassedTransformer(*line);
    } else if (!closed && line->pfbs->fpNode == line->ptbs->fpNode) {
      line->SetBreakerPQ(0, 0);
    }
  }
  for (std::int32_t k = 1; k <= n; ++k) {
    network.GroundIfIsolated(k);
    const auto [pk, qk] = NetInjection(*members[static_cast<std::size_t>(k - 1)], superbus, useDCPF);
    network.Inject(k, pk, qk);
  }
  network.SolveAndAssign(true);
}

void WhileConsolidatedCalculateTopoGroupBranchFlows(TBus& pnode, const std::vector<TBus*>& members,
                                                    const std::vector<TTRLine*>& devices, bool useDCPF) {
  const auto n = static_cast<std::int32_t>(members.size());
  if (n == 0) return;
  const TMemberPositions at(members);
  TDeviceNetwork network(n);
  for (TTRLine* line : devices) {
    if (!line) continue;
    const std::int32_t i = at(line->OrigPfbs ? line->OrigPfbs : line->pfbs);
    const std::int32_t j = at(line->OrigPtbs ? line->OrigPtbs : line->ptbs);
    if (line->FullyClosed() && line->ConsolidateBranch() && i != 0 && j != 0)
      network.AddDevice(line, i, j);
    else
      line->SetBreakerPQ(0, 0);
  }
  network.Ground(n);
  for (std::int32_t k = 1; k <= n; ++k) {
    network.GroundIfIsolated(k);
    const TBus& m = *members[static_cast<std::size_t>(k - 1)];
    const double v2 = m.fvolt * m.fvolt;
    network.Inject(k, -m.OrigG * v2, m.OrigBCap * v2);
  }
  if (pnode.fstatus == 1) {
    if (pnode.gens)
      for (TGen* g : *pnode.gens)
        if (g && g->getStatus() == 1) network.Inject(at(g->OrigBus ? g->OrigBus : &pnode), g->TermMW(false), g->mvr);
    for (TBusLoad* l = pnode.BusLoad; l; l = l->next)
      network.Inject(at(l->OrigBus ? l->OrigBus : &pnode), -l->MW(useDCPF), -l->MVR(useDCPF));
    for (int k = 0; k < pnode.NumSwitchedShunts(); ++k) {
      TSwitchedSHunt* s = pnode.GetSwitchedShuntAtPos(k);
      if (s && s->StatusIncludingReferenceLineStatusBoolean())
        network.Inject(at(s->OrigBus ? s->OrigBus : &pnode), -s->ShuntValue(ptP, false, useDCPF),
                       s->ShuntValue(ptQ, false, useDCPF));
    }
  }
  for (const TConnection* c = pnode.conhd; c; c = c->next) {
    if (!c->TheBranch) continue;
    double lp = 0, lq = 0;
    if (c->cat == ac) {
      auto* line = static_cast<TTRLine*>(c->TheBranch);
      line->PQ(&pnode, lp, lq, useDCPF);
      TBus* home = line->pfbs == &pnode ? (line->OrigPfbs ? line->OrigPfbs : line->pfbs)
                                        : (line->OrigPtbs ? line->OrigPtbs : line->ptbs);
      network.Inject(at(home), -lp, -lq);
    } else if (c->cat == ltdcline) {
      auto* dc = static_cast<TDCLine*>(c->TheBranch);
      dc->StaticPQ(&pnode, useDCPF, lp, lq);
      TBus* home = dc->pRBus == &pnode ? (dc->OrigpRBus ? dc->OrigpRBus : dc->pRBus)
                                       : (dc->OrigpIBus ? dc->OrigpIBus : dc->pIBus);
      network.Inject(at(home), -lp, -lq);
    }
  }
  network.SolveAndAssign(false);
}

void CalculateSubnetBranchFlows(TPowerSystem& ps, bool useDCPF) {
  for (const TPowerSystem::TSubnet& subnet : ps.Subnets)
    CalculateTopoGroupBranchFlows(subnet.Buses, subnet.Breakers, false, useDCPF);
}

void CalculateConsolidatedSuperbusFlows(TPowerSystem& ps, bool useDCPF) {
  for (const TPowerSystem::TSubnet& subnet : ps.Subnets) {
    // The superbuses of the subnet: its buses grouped by pnode, in order of first appearance.
    std::vector<TBus*> pnodes;
    std::unordered_map<TBus*, std::vector<TBus*>> members;
    for (TBus* b : subnet.Buses) {
      if (!b || !b->fpNode) continue;
      auto [it, added] = members.try_emplace(b->fpNode);
      if (added) pnodes.push_back(b->fpNode);
      it->second.push_back(b);
    }
    std::unordered_map<TBus*, std::vector<TTRLine*>> devices;
    for (TTRLine* line : subnet.Breakers) {
      if (!line) continue;
      TBus* from = line->OrigPfbs ? line->OrigPfbs : line->pfbs;
      TBus* to = line->OrigPtbs ? line->OrigPtbs : line->ptbs;
      if (from && to && from->fpNode && from->fpNode == to->fpNode) devices[from->fpNode].push_back(line);
    }
    for (TBus* pnode : pnodes)
      WhileConsolidatedCalculateTopoGroupBranchFlows(*pnode, members[pnode], devices[pnode], useDCPF);
  }
}

void MapConsolidatedPnodeVoltages(TPowerSystem& ps) {
  for (const TPowerSystem::TSubnet& subnet : ps.Subnets)
    for (TBus* b : subnet.Buses) {
      const TBus* pnode = b ? b->fpNode : nullptr;
      if (!pnode || pnode == b) continue;
      b->fe = pnode->fe;
      b->ff = pnode->ff;
      b->fvolt = pnode->fvolt;
      b->fangle = pnode->fangle;
      b->fstatus = pnode->fstatus;
    }
}

void TPowerFlowControls::CalculateTopologyGroupFlows(TPowerSystem& ps, bool dcMode) {
  CalculateConsolidatedSuperbusFlows(ps, dcMode);
}
void TPowerFlowControls::MapPnodeVoltages(TPowerSystem& ps) { MapConsolidatedPnodeVoltages(ps); }
