#include "case/testing/CaseBuilder.h"

#include "case/base/CaseErrors.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/Zone.h"

TCaseBuilder& TCaseBuilder::Area(std::int32_t number, const std::string& name) {
  if (TArea* area = ps_.AreaOfNumber(number)) area->fname = name;
  return *this;
}

TCaseBuilder& TCaseBuilder::Zone(std::int32_t number, const std::string& name) {
  if (TZone* zone = ps_.ZoneOfNumber(number)) zone->fname = name;
  return *this;
}

TCaseBuilder& TCaseBuilder::Bus(std::int32_t number, const std::string& name, float nomKV,
                                std::int32_t area, std::int32_t zone) {
  auto* bus = new TBus(&ps_, name, number, area, 1, zone, 1.0, 0, nomKV, 0, 0);
  if (ps_.InsertTheBusIntoBusArray(bus, true, true) == 0) {
    TKsObject::Free(bus);
    RaiseCaseHalt(ps_.LastRefusal());
  }
  lastBus_ = bus;
  return *this;
}

TCaseBuilder& TCaseBuilder::Load(std::int32_t busNum, const std::string& id, float mw, float mvar) {
  TBus* bus = ps_.PSFindBus(busNum);
  if (!bus) RaiseCaseHalt("no bus " + std::to_string(busNum) + " for a load");
  lastLoad_ = bus->BLAdd(new TBusLoad(bus, id, 1, mw / 100.0f, mvar / 100.0f, 0, 0, 0, 0), true);
  return *this;
}

TCaseBuilder& TCaseBuilder::Gen(std::int32_t busNum, const std::string& id, double mw, double maxMW,
                                double voltPU) {
  TBus* bus = ps_.PSFindBus(busNum);
  if (!bus) RaiseCaseHalt("no bus " + std::to_string(busNum) + " for a generator");
  auto* gen =
      new TGen(id, bus, bus, busNum, mw / 100.0, 0, voltPU, 9.99, -9.99, maxMW / 100.0, 0, 1);
  if (ps_.InsertGenIntoGenArray(gen) == 0) {
    TKsObject::Free(gen);
    RaiseCaseHalt(ps_.LastRefusal());
  }
  lastGen_ = gen;
  return *this;
}

TCaseBuilder& TCaseBuilder::Shunt(std::int32_t busNum, const std::string& id, float nominalMvar) {
  TBus* bus = ps_.PSFindBus(busNum);
  if (!bus) RaiseCaseHalt("no bus " + std::to_string(busNum) + " for a shunt");
  if (!bus->ShuntList) bus->ShuntList = std::make_unique<TSwitchedShuntList>();
  TKsOwned<TSwitchedSHunt> shunt(new TSwitchedSHunt(bus, id, 1, nominalMvar));
  lastShunt_ = shunt.get();
  bus->ShuntList->Add(std::move(shunt));
  return *this;
}

TTRLine* TCaseBuilder::AddBranch(std::int32_t from, std::int32_t to, const std::string& circuit,
                                 int btype, double r, double x, double b, double tap,
                                 double phaseDeg) {
  TBus* f = ps_.PSFindBus(from);
  TBus* t = ps_.PSFindBus(to);
  if (!f || !t)
    RaiseCaseHalt("no bus for branch " + std::to_string(from) + "-" + std::to_string(to));
  TTRLine* standalone = nullptr;
  auto* line = new TTRLine(f, t, circuit, btype, from, to, r, x, b, tap, phaseDeg,
                           BranchLimitArray{}, 1, standalone, true);
  lastLine_ = ps_.InsertLineIntoLines(line, true);
  return lastLine_;
}

TCaseBuilder& TCaseBuilder::Line(std::int32_t from, std::int32_t to, const std::string& circuit,
                                 double r, double x, double b) {
  AddBranch(from, to, circuit, 0, r, x, b, 1.0, 0);
  return *this;
}

TCaseBuilder& TCaseBuilder::Transformer(std::int32_t from, std::int32_t to,
                                        const std::string& circuit, double r, double x, double tap,
                                        double phaseDeg) {
  AddBranch(from, to, circuit, 1, r, x, 0, tap, phaseDeg);
  return *this;
}

std::unique_ptr<TPowerSystem> MakeCase30() {
  auto ps = std::make_unique<TPowerSystem>("Case30");
  TCaseBuilder b(*ps);
  b.Area(1, "North").Area(2, "Middle").Area(3, "South").Zone(1, "HV").Zone(2, "LV");
  for (std::int32_t n = 1; n <= 30; ++n) {
    const bool hv = n <= 11 || n == 28;
    b.Bus(n, "BUS" + std::to_string(n), hv ? 132.0f : 33.0f, n <= 10 ? 1 : (n <= 20 ? 2 : 3),
          hv ? 1 : 2);
  }
  struct Branch {
    std::int32_t f, t;
    double r, x, c;
    double tap;
  };
  static constexpr Branch kBranches[] = {
      {1, 2, 0.0192, 0.0575, 0.0528, 0},  {1, 3, 0.0452, 0.1652, 0.0408, 0},
      {2, 4, 0.0570, 0.1737, 0.0368, 0},  {3, 4, 0.0132, 0.0379, 0.0084, 0},
      {2, 5, 0.0472, 0.1983, 0.0418, 0},  {2, 6, 0.0581, 0.1763, 0.0374, 0},
      {4, 6, 0.0119, 0.0414, 0.0090, 0},  {5, 7, 0.0460, 0.1160, 0.0204, 0},
      {6, 7, 0.0267, 0.0820, 0.0170, 0},  {6, 8, 0.0120, 0.0420, 0.0090, 0},
      {6, 9, 0, 0.2080, 0, 0.978},        {6, 10, 0, 0.5560, 0, 0.969},
      {9, 11, 0, 0.2080, 0, 0},           {9, 10, 0, 0.1100, 0, 0},
      {4, 12, 0, 0.2560, 0, 0.932},       {12, 13, 0, 0.1400, 0, 0},
      {12, 14, 0.1231, 0.2559, 0, 0},     {12, 15, 0.0662, 0.1304, 0, 0},
      {12, 16, 0.0945, 0.1987, 0, 0},     {14, 15, 0.2210, 0.1997, 0, 0},
      {16, 17, 0.0524, 0.1923, 0, 0},     {15, 18, 0.1073, 0.2185, 0, 0},
      {18, 19, 0.0639, 0.1292, 0, 0},     {19, 20, 0.0340, 0.0680, 0, 0},
      {10, 20, 0.0936, 0.2090, 0, 0},     {10, 17, 0.0324, 0.0845, 0, 0},
      {10, 21, 0.0348, 0.0749, 0, 0},     {10, 22, 0.0727, 0.1499, 0, 0},
      {21, 22, 0.0116, 0.0236, 0, 0},     {15, 23, 0.1000, 0.2020, 0, 0},
      {22, 24, 0.1150, 0.1790, 0, 0},     {23, 24, 0.1320, 0.2700, 0, 0},
      {24, 25, 0.1885, 0.3292, 0, 0},     {25, 26, 0.2544, 0.3800, 0, 0},
      {25, 27, 0.1093, 0.2087, 0, 0},     {28, 27, 0, 0.3960, 0, 0.968},
      {27, 29, 0.2198, 0.4153, 0, 0},     {27, 30, 0.3202, 0.6027, 0, 0},
      {29, 30, 0.2399, 0.4533, 0, 0},     {8, 28, 0.0636, 0.2000, 0.0428, 0},
      {6, 28, 0.0169, 0.0599, 0.0130, 0},
  };
  for (const Branch& br : kBranches) {
    if (br.tap != 0)
      b.Transformer(br.f, br.t, "1", br.r, br.x, br.tap);
    else
      b.Line(br.f, br.t, "1", br.r, br.x, br.c);
  }
  struct LoadRow {
    std::int32_t bus;
    float mw, mvar;
  };
  static constexpr LoadRow kLoads[] = {
      {2, 21.7f, 12.7f},  {3, 2.4f, 1.2f},  {4, 7.6f, 1.6f},   {5, 94.2f, 19.0f}, {7, 22.8f, 10.9f},
      {8, 30.0f, 30.0f},  {10, 5.8f, 2.0f}, {12, 11.2f, 7.5f}, {14, 6.2f, 1.6f},  {15, 8.2f, 2.5f},
      {16, 3.5f, 1.8f},   {17, 9.0f, 5.8f}, {18, 3.2f, 0.9f},  {19, 9.5f, 3.4f},  {20, 2.2f, 0.7f},
      {21, 17.5f, 11.2f}, {23, 3.2f, 1.6f}, {24, 8.7f, 6.7f},  {26, 3.5f, 2.3f},  {29, 2.4f, 0.9f},
      {30, 10.6f, 1.9f},
  };
  for (const LoadRow& l : kLoads) b.Load(l.bus, "1", l.mw, l.mvar);
  b.Gen(1, "1", 260.2, 360, 1.06).Gen(2, "1", 40, 140, 1.045).Gen(5, "1", 0, 100, 1.01);
  b.Gen(8, "1", 0, 100, 1.01).Gen(11, "1", 0, 100, 1.082).Gen(13, "1", 0, 100, 1.071);
  b.Shunt(10, "1", 19).Shunt(24, "1", 4.3f);
  return ps;
}
