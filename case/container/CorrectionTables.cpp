// Transformer impedance correction tables beyond insertion and lookup by number.
#include <set>

#include "case/branches/TRLine.h"
#include "case/branches/XFCorrection.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "platform/StrUtils.h"

TXFCorrection* TPowerSystem::FindXFCorByName(const std::string& name) const {
  const std::string key = UpperCase(name);
  for (std::int32_t i = 1; i <= lvXFCor(); ++i)
    if (UpperCase(XFCor(i)->TableName) == key) return XFCor(i);
  return nullptr;
}

std::int32_t TPowerSystem::XFCorrectionNumberUsing(const TXFCorrection* table) const {
  std::int32_t n = 0;
  for (const TTRLine* line = Lines; line; line = line->next)
    if (line->pxf && line->pxf->xftable == table) ++n;
  return n;
}

// Tested against every table, so that the answer is free also while temporary renumbering
// has left the array out of number order.
std::int32_t TPowerSystem::FindNextAvailXFCorNum() const {
  std::set<std::int32_t> used;
  for (std::int32_t i = 1; i <= lvXFCor(); ++i) used.insert(XFCor(i)->TableNumber);
  std::int32_t candidate = 1;
  while (used.count(candidate)) ++candidate;
  return candidate;
}

void TPowerSystem::RelinkAllXFCorrectionTables() {
  for (TTRLine* line = Lines; line; line = line->next)
    if (line->pxf) line->pxf->xftable = line->pxf->tablenum >= 1 ? FindXFCorrection(line->pxf->tablenum) : nullptr;
}

void TPowerSystem::RenumberInvalidXFCors(std::vector<TXFCorrection*>& tables, std::vector<std::int32_t>& oldNumbers) {
  for (std::int32_t i = 1; i <= lvXFCor(); ++i) {
    tables.push_back(XFCor(i));
    oldNumbers.push_back(XFCor(i)->TableNumber);
  }
  for (std::int32_t i = lvXFCor(); i >= 1; --i)
    if (XFCor(i)->TableNumber > 127) XFCor(i)->TableNumber = FindNextAvailXFCorNum();
}

void TPowerSystem::ResetAllXFCorNumbersToOldTableNumbers(const std::vector<TXFCorrection*>& tables,
                                                         const std::vector<std::int32_t>& oldNumbers) {
  for (std::size_t i = 0; i < tables.size() && i < oldNumbers.size(); ++i)
    if (tables[i]) tables[i]->TableNumber = oldNumbers[i];
}
