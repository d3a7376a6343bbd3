// Phase shifters without a parallel path: shifting the angle of one cannot move its flow, so
// the controls skip it. Two searches grow alternately from its terminals over closed AC
// branches with the phase shifter taken out; touching each other means a parallel path,
// running out on one side means radial. The work is bounded by the smaller side.
#include <deque>
#include <vector>

#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"

namespace {
constexpr std::int16_t kPhaseShifterType = 4;
}

void TPowerSystem::SetRadialPhaseShifterFlags() {
  const std::int32_t n = lvbus();
  // One label per bus position for the whole call; a stamp that grows by 2 per phase shifter
  // makes earlier labels count as unvisited without clearing.
  std::vector<std::int64_t> label(static_cast<std::size_t>(n) + 1, 0);
  std::int64_t v = 1;
  std::deque<TBus*> a, b;
  auto slot = [&](const TBus* bus) -> std::int64_t* {
    if (!bus || bus->fybspos < 1 || bus->fybspos > n || Bus(bus->fybspos) != bus) return nullptr;
    return &label[static_cast<std::size_t>(bus->fybspos)];
  };
  for (TTRLine* line = Lines; line; line = line->next) {
    if (!line->pxf) continue;
    bool radial = false;
    std::int64_t* fromLabel = slot(line->pfbs);
    std::int64_t* toLabel = slot(line->ptbs);
    if (line->btype == kPhaseShifterType && line->FullyClosed() && fromLabel && toLabel) {
      a.clear();
      b.clear();
      const std::uint8_t status = line->fStatus;
      line->fStatus = 0;  // taken out for the test only
      *fromLabel = v;
      a.push_back(line->pfbs);
      *toLabel = v + 1;
      b.push_back(line->ptbs);
      radial = true;
      // Grows one side by one bus; false when it touched the other side.
      auto grow = [&](std::deque<TBus*>& queue, std::int64_t own, std::int64_t other) {
        TBus* bus = queue.front();
        queue.pop_front();
        for (const TConnection* c = bus->conhd; c; c = c->next) {
          if (c->cat != ac || !c->TheBranch || !static_cast<const TTRLine*>(c->TheBranch)->FullyClosed()) continue;
          std::int64_t* l = slot(c->TheBus);
          if (!l) continue;
          if (*l < v) {
            *l = own;
            queue.push_back(c->TheBus);
          } else if (*l == other) {
            return false;
          }
        }
        return true;
      };
      while (!a.empty() && !b.empty() && radial) {
        radial = grow(a, v, v + 1);
        if (radial && !a.empty()) radial = grow(b, v + 1, v);
      }
      line->fStatus = status;
      v += 2;
    }
    line->pxf->SetIsRadialPhaseShifter(radial);
  }
}
