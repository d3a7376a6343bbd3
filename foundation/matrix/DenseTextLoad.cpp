// Reading a real dense matrix from comma-separated text.
#include <memory>
#include <string>
#include <vector>

#include "foundation/files/FileStringList.h"
#include "foundation/matrix/DenseMatrix.h"
#include "foundation/numtext/NumberParse.h"
#include "foundation/text/StringClassUnit.h"
#include "platform/FileUtils.h"

std::unique_ptr<TKsFullMatrix> TKsFullMatrix::LoadFromTextFile(const std::string& aFileName, int aColCount,
                                                               bool HasColHeader,
                                                               std::vector<std::string>* aColHeader) {
  auto m = std::make_unique<TKsFullMatrix>(std::string(), false);
  if (!FileExists(aFileName)) return m;
  auto list = TFileStringList::CreateAndLoadAvoidNulls(aFileName);
  m->SetCount(1, aColCount);
  int r = 1;
  const size_t need = aColCount > 0 ? static_cast<size_t>(aColCount) : 0;
  while (!list->SeekEOF()) {
    const std::string line = list->ReadLnSkipComments("#");
    auto tokens = StringClass::tokenize(line, ",", '\'');
    if (!tokens) continue;
    if (HasColHeader) {
      // Only the first line read is a header, whether or not it has enough names.
      if (aColHeader && tokens->size() >= need) aColHeader->assign(tokens->begin(), tokens->begin() + need);
      HasColHeader = false;
      continue;
    }
    if (tokens->size() < need) continue;
    m->SetCount(r, aColCount);
    for (int c = 1; c <= aColCount; ++c) m->SetValueFast(r, c, StrToFloatDefault((*tokens)[c - 1], 0.0));
    ++r;
  }
  return m;
}
