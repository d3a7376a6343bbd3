#include "caseio/text/MatPowerReader.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "case/base/CaseErrors.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/BidCurve.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/GenVarLim.h"
#include "case/elements/SwitchedShunt.h"
#include "caseio/text/CaseReaderRoutines.h"
#include "caseio/text/CaseTextValues.h"
#include "caseio/text/MatPowerFormat.h"
#include "foundation/files/FileStringList.h"
#include "objects/options/SolutionOptions.h"
#include "platform/StrUtils.h"

namespace {

// Renames, among the bus's branches to lower-numbered buses, each that repeats the circuit of
// the one before it to the same bus.
void RenumberDuplicateCircuitsAt(TBus* bus) {
  // The previous branch's circuit as read: a run of three "1" branches becomes 1, 2, 3
  // rather than 1, 2, 1. Only a rename needs a copy of it.
  TConnection* prev = nullptr;
  TTRLine* renamed = nullptr;
  std::string renamedFrom;
  for (TConnection* c = bus->conhd; c; prev = c, c = c->next) {
    if (!prev || prev->cat != ac || c->cat != ac || prev->TheBus != c->TheBus || !c->TheBus ||
        c->TheBus->fnum >= bus->fnum)
      continue;
    auto* before = dynamic_cast<TTRLine*>(prev->TheBranch);
    auto* line = dynamic_cast<TTRLine*>(c->TheBranch);
    if (!before || !line || !line->pfbs) continue;
    const std::string& beforeCircuit = before == renamed ? renamedFrom : before->circuit;
    if (UpperCase(Trim(beforeCircuit)) != UpperCase(Trim(line->circuit))) continue;
    renamedFrom = line->circuit;
    renamed = line;
    line->circuit = line->pfbs->FirstUnusedCircuit(line->ptbs);
  }
}

class TMatPowerReader {
 public:
  // The lines as the lexical clean-up keeps them (views that must outlive the reader).
  TMatPowerReader(std::vector<std::string_view> lines, TPowerSystem& ps) : lines_(std::move(lines)), ps_(ps) {}
  void Read();

 private:
  // The next line; asking past the end fails the read.
  std::string_view NextLine() {
    if (pos_ >= lines_.size()) RaiseCaseHalt(kMsgMatPowerUnexpectedEnd);
    return lines_[pos_++];
  }
  bool AtEnd() const { return pos_ >= lines_.size(); }
  double Base() const {
    const double base = GetSystemMVABase();
    return base > 0 ? base : 100.0;
  }

  void ReadBusBlock();
  void ReadBusNames();
  void ReadGenBlock();
  void ReadGenTypeOrFuel(bool fuel);
  void ReadBranchBlock();
  void ReadGenCostBlock();
  void ReadDCLineBlock();
  TGen* AddGen(TBus* bus, const std::string& id, double mw, double mvr, double maxVar, double minVar,
               double maxMW, double minMW, double voltSet, bool inService);

  std::vector<std::string_view> lines_;
  TPowerSystem& ps_;
  std::size_t pos_ = 0;
  int version_ = 2;
  std::vector<TBus*> buses_;  // by row of the bus block; null for a row that made no bus
  std::vector<TGen*> gens_;   // by row of the last generator block, rows without a bus left out
  std::vector<std::string_view> values_;
  TTRLine* cursor_ = nullptr;
  // A case without buses before the read has no connection lists but those its branches make,
  // so only the buses that gained a second branch to one neighbour can hold parallels.
  bool connectionsCurrent_ = false;
  std::unordered_set<std::uint64_t> busPairs_;  // lower and higher bus number of each branch read
  std::vector<TBus*> parallelBuses_;           // the higher-numbered bus of each repeated pair
};

void TMatPowerReader::Read() {
  while (!AtEnd() && !MatPowerStartsWith(lines_[pos_], "function mpc")) ++pos_;
  if (!AtEnd()) ++pos_;
  cursor_ = GetLastTRLine(ps_, true);
  connectionsCurrent_ = ps_.lvbus() == 0 && ps_.NonPnodeList.empty();
  while (!AtEnd()) {
    const std::string_view line = NextLine();
    if (MatPowerStartsWith(line, "mpc.version =")) {
      SplitMatPowerValues(line, values_);
      version_ = MatPowerInt(values_, 3, 2);
    } else if (MatPowerStartsWith(line, "mpc.basemva =")) {
      SplitMatPowerValues(line, values_);
      std::string msg;
      TTavSolutionOptions::setPerUnitBase(MatPowerReal(values_, 3, 100), msg);
    } else if (MatPowerStartsWith(line, "mpc.bus =")) {
      ReadBusBlock();
    } else if (MatPowerStartsWith(line, "mpc.bus_name =")) {
      if (ps_.lvbus() > 0) ReadBusNames();
    } else if (MatPowerStartsWith(line, "mpc.gen =")) {
      gens_.clear();
      ReadGenBlock();
    } else if (MatPowerStartsWith(line, "mpc.gentype =")) {
      ReadGenTypeOrFuel(false);
    } else if (MatPowerStartsWith(line, "mpc.genfuel =")) {
      ReadGenTypeOrFuel(true);
    } else if (MatPowerStartsWith(line, "mpc.branch =")) {
      ReadBranchBlock();
    } else if (MatPowerStartsWith(line, "mpc.gencost =")) {
      ReadGenCostBlock();
    } else if (MatPowerStartsWith(line, "mpc.dcline =")) {
      ReadDCLineBlock();
    }
  }
  if (!connectionsCurrent_) {
    RenumberDuplicateCircuits(ps_);
    return;
  }
  std::sort(parallelBuses_.begin(), parallelBuses_.end());
  parallelBuses_.erase(std::unique(parallelBuses_.begin(), parallelBuses_.end()), parallelBuses_.end());
  for (TBus* bus : parallelBuses_) RenumberDuplicateCircuitsAt(bus);
}

void TMatPowerReader::ReadBusBlock() {
  const double base = Base();
  for (;;) {
    const std::string_view line = NextLine();
    if (!line.empty() && line[0] == ']') return;
    SplitMatPowerValues(line, values_);
    const std::int32_t number = MatPowerInt(values_, 1, 9999);
    const std::int32_t type = MatPowerInt(values_, 2, 1);
    const double pd = MatPowerReal(values_, 3, 0), qd = MatPowerReal(values_, 4, 0);
    const double gs = MatPowerReal(values_, 5, 0), bs = MatPowerReal(values_, 6, 0);
    const std::int32_t area = MatPowerInt(values_, 7, 1);
    const double vm = MatPowerReal(values_, 8, 1), va = MatPowerReal(values_, 9, 0);
    double kv = MatPowerReal(values_, 10, 138);
    if (kv <= 0) kv = 138;
    const std::int32_t zone = MatPowerInt(values_, 11, 1);
    const double vmax = MatPowerReal(values_, 12, 1.05), vmin = MatPowerReal(values_, 13, 0.95);
    // A second row with the same number would make two buses of one number.
    if (ps_.PSFindBus(number)) {
      buses_.push_back(nullptr);
      continue;
    }
    const std::string name = values_.empty() ? std::to_string(number) : std::string(values_[0]);
    auto* bus = new TBus(&ps_, name, number, area, area, zone, vm, va, FiniteSingle(kv), 0, 0);
    bus->fMyCat = static_cast<std::int16_t>(type == 1 ? 0 : type);
    if (ps_.InsertTheBusIntoBusArray(bus, true, true) == 0) {
      TKsObject::Free(bus);
      RaiseCaseHalt(ps_.LastRefusal());
    }
    buses_.push_back(bus);
    if (pd != 0 || qd != 0)
      bus->BLAdd(new TBusLoad(bus, "1", 1, FiniteSingle(pd / base), FiniteSingle(qd / base), 0, 0, 0, 0),
                 true);
    if (gs != 0 || bs != 0) {
      auto* shunt = new TSwitchedSHunt(bus, " 1", 1, FiniteSingle(bs / base));
      shunt->PRIVATE_ConMode = 0;
      shunt->fnblocks = 1;
      shunt->blocks[1] = FiniteSingle(bs / base);
      shunt->steps[1] = 1;
      shunt->fVHigh = FiniteSingle(vmax);
      shunt->fVLow = FiniteSingle(vmin);
      shunt->PRIVATE_NomValueG = FiniteSingle(gs / base);
      shunt->CanBeSwitchedInInnerPowerFlowLoop = false;
      shunt->PRIVATE_MinContinuousElement = 0;
      shunt->PRIVATE_MaxContinuousElement = 0;
      if (!bus->ShuntList) bus->ShuntList = std::make_unique<TSwitchedShuntList>();
      bus->ShuntList->Add(TKsOwned<TSwitchedSHunt>(shunt));
    }
  }
}

void TMatPowerReader::ReadBusNames() {
  std::size_t k = 0;
  for (;;) {
    const std::string_view line = NextLine();
    if (!line.empty() && line[0] == '}') return;
    if (!line.empty() && (line[0] == ']' || line[0] == '%')) continue;
    const std::size_t row = k++;
    if (row >= buses_.size() || !buses_[row]) continue;
    std::string name;
    name.reserve(line.size());
    for (char c : line)
      if (c != '"') name += c == '\t' ? ' ' : c;
    name = MatPowerUnquote(name);
    for (std::size_t p = name.find("''"); p != std::string::npos; p = name.find("''", p + 1)) name.erase(p, 1);
    ps_.UpdateBusListForRenaming(buses_[row], name);
  }
}

TGen* TMatPowerReader::AddGen(TBus* bus, const std::string& id, double mw, double mvr, double maxVar,
                              double minVar, double maxMW, double minMW, double voltSet, bool inService) {
  auto* gen = new TGen(id, bus, bus, bus->fnum, mw, mvr, voltSet > 0 ? voltSet : 1.0, maxVar, minVar, maxMW,
                       minMW, inService ? 1 : 0);
  SetNewGenDefaults(*gen);
  if (ps_.InsertGenIntoGenArray(gen) == 0) {
    TKsObject::Free(gen);
    RaiseCaseHalt(kMsgMatPowerMaxGens);
  }
  gen->InitializeSetOffAVR();
  return gen;
}

void TMatPowerReader::ReadGenBlock() {
  const double base = Base();
  for (;;) {
    const std::string_view line = NextLine();
    if (!line.empty() && line[0] == ']') return;
    SplitMatPowerValues(line, values_);
    TBus* bus = ps_.PSFindBus(MatPowerInt(values_, 1, 9999));
    if (!bus) continue;
    const double pg = MatPowerReal(values_, 2, 0), qg = MatPowerReal(values_, 3, 0);
    const double qmax = MatPowerReal(values_, 4, 0), qmin = MatPowerReal(values_, 5, 0);
    const double vg = MatPowerReal(values_, 6, 1);
    const std::int32_t status = MatPowerInt(values_, 8, 1);
    const double pmax = MatPowerReal(values_, 9, 0), pmin = MatPowerReal(values_, 10, 0);
    double pc1 = 0, pc2 = 0, qc1min = 0, qc1max = 0, qc2min = 0, qc2max = 0;
    if (version_ > 1) {
      pc1 = MatPowerReal(values_, 11, 0);
      pc2 = MatPowerReal(values_, 12, 0);
      qc1min = MatPowerReal(values_, 13, 0);
      qc1max = MatPowerReal(values_, 14, 0);
      qc2min = MatPowerReal(values_, 15, 0);
      qc2max = MatPowerReal(values_, 16, 0);
    }
    const double apf = MatPowerReal(values_, 21, pmax);
    TGen* gen = AddGen(bus, bus->GenNextID(" 1"), FiniteSingle(pg / base), FiniteSingle(qg / base),
                       FiniteSingle(qmax / base), FiniteSingle(qmin / base), FiniteSingle(pmax / base),
                       FiniteSingle(pmin / base), FiniteSingle(vg), status > 0);
    // MATPOWER's MW limits are dispatch limits: the unit follows AGC so that they are kept.
    gen->fAGCable = true;
    gen->parfac = FiniteSingle(apf > 0 ? apf : pmax);
    const bool curveGiven = (pc1 != 0 || pc2 != 0) && (qc1min != 0 || qc1max != 0 || qc2min != 0 || qc2max != 0);
    const bool differs = !(qc1min == qmin && qc2min == qmin) || !(qc1max == qmax && qc2max == qmax);
    if (curveGiven && differs) {
      gen->UseCapCurve = true;
      if (!gen->VarLim) gen->VarLim = std::make_unique<TGenVarLimList>();
      auto add = [&](double mw, double mn, double mx) {
        gen->VarLim->AddCapabilityPoint(TKsOwned<TGenVarLim>(new TGenVarLim(
            gen, FiniteSingle(mw / base), FiniteSingle(mn / base), FiniteSingle(mx / base))));
      };
      add(pc1, qc1min, qc1max);
      if (pg > pc1 && pg < pc2) add(pg, qmin, qmax);
      add(pc2, qc2min, qc2max);
    }
    gens_.push_back(gen);
  }
}

void TMatPowerReader::ReadGenTypeOrFuel(bool fuel) {
  std::size_t k = 0;
  for (;;) {
    const std::string_view line = NextLine();
    if (!line.empty() && line[0] == '}') return;
    if (!line.empty() && (line[0] == ']' || line[0] == '%')) continue;
    const std::size_t row = k++;
    if (row >= gens_.size()) continue;
    const std::string text = MatPowerUnquote(line);
    if (fuel)
      gens_[row]->fFuelType = DecodeMatPowerFuelType(text);
    else
      gens_[row]->fUnitType = DecodeMatPowerUnitType(text);
  }
}

void TMatPowerReader::ReadBranchBlock() {
  const double base = Base();
  for (;;) {
    const std::string_view line = NextLine();
    if (!line.empty() && line[0] == ']') return;
    SplitMatPowerValues(line, values_);
    const std::int32_t from = MatPowerInt(values_, 1, 0), to = MatPowerInt(values_, 2, 0);
    TBus* fromBus = ps_.PSFindBus(from);
    TBus* toBus = ps_.PSFindBus(to);
    if (!fromBus || !toBus) continue;
    const double r = MatPowerReal(values_, 3, 0), x = MatPowerReal(values_, 4, 0), b = MatPowerReal(values_, 5, 0);
    const double rateA = MatPowerReal(values_, 6, 0), rateB = MatPowerReal(values_, 7, 0),
                 rateC = MatPowerReal(values_, 8, 0);
    float tap = FiniteSingle(MatPowerReal(values_, 9, 1));
    if (tap <= 0) tap = 1;
    const double shift = MatPowerReal(values_, 10, 0);
    const std::int32_t status = MatPowerInt(values_, 11, 1);
    double angmin = 0, angmax = 0;
    if (version_ >= 1) {
      angmin = MatPowerReal(values_, 12, 0);
      angmax = MatPowerReal(values_, 13, 0);
    }
    TTRLine* line2 = AddOrModifyTRLine(
        ps_, false, from, to, "1 ", FiniteSingle(r), FiniteSingle(x), FiniteSingle(b),
        FiniteSingle(tap), FiniteSingle(shift), FiniteSingle(rateA / base),
        FiniteSingle(rateB / base), FiniteSingle(rateC / base), static_cast<std::uint8_t>(status),
        cursor_, -1);
    if (!line2) continue;
    if (connectionsCurrent_ && fromBus != toBus) {
      const auto [low, high] = std::minmax(fromBus->fnum, toBus->fnum);
      const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(low)) << 32) |
                                static_cast<std::uint32_t>(high);
      if (!busPairs_.insert(key).second) parallelBuses_.push_back(fromBus->fnum > toBus->fnum ? fromBus : toBus);
    }
    const float tapF = tap;
    if (fromBus->fnomvoltage != toBus->fnomvoltage || tapF != 1.0f || shift != 0) {
      line2->SetIsXF(true);
      line2->pxf = std::make_unique<TXFormer>(0, line2, nullptr, 0.51, 1.5, 0.51, 1.5, 0.00625, 0, 0);
      line2->SetTapRat(tap);
      line2->pxf->SetLocalControlMode(xflcmNone);
      if (shift != 0) {
        line2->btype = kXFTypePhase;
        line2->pxf->SetTapMin(FiniteSingle(angmin));
        line2->pxf->SetTapMax(FiniteSingle(angmax));
      } else {
        line2->btype = tapF != 1.0f ? kXFTypeLTC : kXFTypeFixed;
      }
    }
  }
}

void TMatPowerReader::ReadGenCostBlock() {
  const double base = Base();
  std::size_t k = 0;
  for (;;) {
    const std::string_view line = NextLine();
    if (!line.empty() && line[0] == ']') return;
    const std::size_t row = k++;
    if (row >= gens_.size()) continue;
    SplitMatPowerValues(line, values_);
    const std::int32_t model = MatPowerInt(values_, 1, 2);
    const std::int32_t ncost = MatPowerInt(values_, 4, 0);
    if (ncost <= 0) continue;
    TGen* gen = gens_[row];
    if (model == 1) {
      gen->fCostModel = gcmtLinear;
      TGenBid::BidsClear(gen->bids);
      TGenBid* last = nullptr;
      double prevX = 0, prevY = 0;
      for (std::int32_t p = 0; p < ncost; ++p) {
        const double x = MatPowerReal(values_, 5 + 2 * static_cast<std::size_t>(p), 0);
        const double y = MatPowerReal(values_, 6 + 2 * static_cast<std::size_t>(p), 0);
        if (p == 0) {
          gen->ConstantFixedCost = FiniteSingle(y);
        } else if (x > prevX) {
          auto* bid = new TGenBid(gen, FiniteSingle(prevX / base), FiniteSingle((y - prevY) / (x - prevX)));
          if (last)
            last->Next = bid;
          else
            gen->bids = bid;
          last = bid;
        }
        prevX = x;
        prevY = y;
      }
    } else {
      gen->fCostModel = gcmtCubic;
      // The last four coefficients at most: constant, linear, quadratic, cubic.
      float* terms[] = {&gen->ioaFixedCost, &gen->iob, &gen->ioc, &gen->iod};
      for (std::int32_t t = 0; t < 4 && t < ncost; ++t)
        *terms[t] = FiniteSingle(MatPowerReal(values_, 4 + static_cast<std::size_t>(ncost - t), 0));
    }
  }
}

void TMatPowerReader::ReadDCLineBlock() {
  const double base = Base();
  for (;;) {
    const std::string_view line = NextLine();
    if (!line.empty() && line[0] == ']') return;
    SplitMatPowerValues(line, values_);
    TBus* fromBus = ps_.PSFindBus(MatPowerInt(values_, 1, 0));
    if (!fromBus) continue;
    TBus* toBus = ps_.PSFindBus(MatPowerInt(values_, 2, 0));
    const bool on = MatPowerInt(values_, 3, 1) > 0;
    const double pf = FiniteSingle(MatPowerReal(values_, 4, 0) / base),
                 pt = FiniteSingle(MatPowerReal(values_, 5, 0) / base);
    const double qf = FiniteSingle(MatPowerReal(values_, 6, 0) / base),
                 qt = FiniteSingle(MatPowerReal(values_, 7, 0) / base);
    const double vf = FiniteSingle(MatPowerReal(values_, 8, 0)), vt = FiniteSingle(MatPowerReal(values_, 9, 0));
    AddGen(fromBus, fromBus->GenNextID("DC"), -pf, qf, qf, qf, -pf, -pf, vf, on)->parfac = 0;
    if (toBus) AddGen(toBus, toBus->GenNextID("DC"), pt, qt, qt, qt, pt, pt, vt, on)->parfac = 0;
  }
}

}  // namespace

void ReadMatPowerCase(const std::vector<std::string>& lines, TPowerSystem& ps) {
  std::vector<std::string_view> views;
  PrepareMatPowerLineViews(lines, views);
  TMatPowerReader(std::move(views), ps).Read();
}

void ReadMatPowerCaseFile(const std::string& fileName, TPowerSystem& ps) {
  auto list = TFileStringList::CreateAndLoadAvoidNulls(fileName);
  std::vector<std::string_view> views;
  views.reserve(static_cast<std::size_t>(list->Count()));
  for (int i = 0; i < list->Count(); ++i)
    if (const std::string_view clean = CleanMatPowerLine(list->Strings(i)); !clean.empty()) views.push_back(clean);
  TMatPowerReader(std::move(views), ps).Read();
}

void RenumberDuplicateCircuits(TPowerSystem& ps) {
  ps.BuildConnect();
  for (std::int32_t k = 1; k <= ps.lvbus(); ++k) RenumberDuplicateCircuitsAt(ps.Bus(k));
}
