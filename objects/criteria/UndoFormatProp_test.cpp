#include "objects/criteria/UndoFormatProp.h"

#include <gtest/gtest.h>

#include <vector>

#include "objects/criteria/CriteriaTestSupport.h"

namespace {
class TCritSubItem2 : public TCritItem {
  KS_CLASS(TCritSubItem2, TCritItem)
};
KS_CLASS_IMPL(TCritSubItem2, .Name = "CritSubItem2")

TEST(UndoFormatPropTest, PutsBackTheOldValueOnlyOnItsClass) {
  TKsOwned<TCritItem> item(new TCritItem());
  item->FName = "old";
  auto setter = std::make_shared<const std::function<void(const std::string&)>>(
      [p = item.get()](const std::string& v) { p->FName = v; });
  TUndoFormatPropNonChar<std::string> record(*item, item->FName, setter);
  item->FName = "new";

  TKsOwned<TCritSubItem2> sub(new TCritSubItem2());
  TKsObject* wrong = sub.get();
  EXPECT_THROW(record.Undo(wrong), EInvalidType);
  EXPECT_EQ(item->FName, "new");

  TKsObject* right = item.get();
  record.Undo(right);
  EXPECT_EQ(item->FName, "old");
  item->FName = "again";
  record.Undo(right);  // the record keeps its value
  EXPECT_EQ(item->FName, "old");

  // The remembered list is the caller's copy: later changes do not reach it.
  std::vector<double> levels{1, 2};
  item->FLevels = levels;
  auto listSetter = std::make_shared<const std::function<void(const std::vector<double>&)>>(
      [p = item.get()](const std::vector<double>& v) { p->FLevels = v; });
  TUndoFormatPropNonChar<std::vector<double>> listRecord(*item, item->FLevels, listSetter);
  item->FLevels.push_back(3);
  listRecord.Undo(right);
  EXPECT_EQ(item->FLevels, levels);

  TUndoFormatPropNonChar<std::string> longText(*item, std::string(5000, 'x'), setter);
  EXPECT_EQ(longText.getMemSize(), record.getMemSize());
}
}  // namespace
