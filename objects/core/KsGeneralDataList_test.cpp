#include "objects/core/KsGeneralDataList.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// Counts its destructions, to show that clearing frees each record once.
int gDestroyed = 0;
class TCountedRecord : public TKsGeneralDataListObject {
 public:
  using TKsGeneralDataListObject::TKsGeneralDataListObject;
  ~TCountedRecord() override { ++gDestroyed; }
};

TKsOwned<TKsGeneralDataListObject> Record(TKsObject* obj) {
  return TKsOwned<TKsGeneralDataListObject>(new TCountedRecord(obj));
}
}  // namespace

TEST(KsGeneralDataList, FindOnEmptyListOrNull) {
  TKsGeneralDataList list;
  int position = 7;
  EXPECT_EQ(list.findDataObject(nullptr, position), nullptr);
  EXPECT_EQ(position, 0);
  TKsObject obj;
  EXPECT_EQ(list.findDataObject(&obj, position), nullptr);
  EXPECT_EQ(position, 0);
  EXPECT_TRUE(list.isSorted());
}

TEST(KsGeneralDataList, SortedFindGivesIndexOrInsertionPoint) {
  // Five objects in identity order; the list holds the 2nd, 3rd and 4th.
  std::vector<std::unique_ptr<TKsObject>> owned;
  for (int i = 0; i < 5; ++i) owned.push_back(std::make_unique<TKsObject>());
  std::vector<TKsObject*> objs;
  for (auto& o : owned) objs.push_back(o.get());
  std::sort(objs.begin(), objs.end(), std::less<TKsObject*>());
  TKsGeneralDataList list;
  list.addRecord(Record(objs[3]));
  list.addRecord(Record(objs[1]));
  list.addRecord(Record(objs[2]));
  list.doSort();
  struct Case {
    int object;
    bool found;
    int position;
  };
  for (const Case& c : {Case{0, false, 0}, Case{1, true, 0}, Case{2, true, 1}, Case{3, true, 2}, Case{4, false, 3}}) {
    int position = -1;
    TKsGeneralDataListObject* record = list.findDataObject(objs[static_cast<std::size_t>(c.object)], position);
    EXPECT_EQ(record != nullptr, c.found) << c.object;
    EXPECT_EQ(position, c.position) << c.object;
    if (record) {
      EXPECT_EQ(record->getKsObject(), objs[static_cast<std::size_t>(c.object)]);
    }
  }
  list.setSorted(false);
  int position = -1;
  EXPECT_EQ(list.findDataObject(objs[4], position), nullptr);
  EXPECT_EQ(position, 3);
  EXPECT_NE(list.findDataObject(objs[2], position), nullptr);
}

TEST(KsGeneralDataList, ClearFreesEachRecordOnce) {
  TKsObject a, b;
  gDestroyed = 0;
  {
    TKsGeneralDataList list;
    list.addRecord(Record(&a));
    list.addRecord(Record(&b));
    list.clearRecords();
    EXPECT_EQ(gDestroyed, 2);
    EXPECT_EQ(list.Count(), 0);
    list.addRecord(Record(&a));
  }
  EXPECT_EQ(gDestroyed, 3);
  TKsGeneralDataListObject empty;
  EXPECT_EQ(empty.getKsObjectAsString(idNum, true), "");
  TKsGeneralDataListObject withObject(&a);
  EXPECT_EQ(withObject.getKsObjectAsString(idNum, true), "KsObject ");
}
