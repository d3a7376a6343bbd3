// The AC branch of a bus's connection entry, read from the entry itself so that the walks
// here do not depend on how the bus answers for its connections.
#pragma once

#include "case/branches/TRLine.h"
#include "case/elements/Bus.h"

inline TTRLine* ConnectionBranch(const TConnection* c) {
  if (!c || c->cat != ac) return nullptr;
  if (TTRLine* line = c->TheLine()) return line;
  return dynamic_cast<TTRLine*>(c->TheBranch);
}
