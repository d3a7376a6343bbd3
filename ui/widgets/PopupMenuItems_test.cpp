#include "ui/widgets/PopupMenuItems.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

namespace {
QStringList Captions(const QMenu* menu) {
  QStringList list;
  for (const QAction* a : menu->actions()) list << a->text();
  return list;
}
}  // namespace

TEST(PopupMenuItems, ItemsAreAddedAndInsertedInTheMenuAndItsSubMenus) {
  QMenu menu;
  QAction* item = nullptr;
  int clicks = 0;
  AddPopupMenuItem(&menu, item, "Open", [&] { ++clicks; });
  AddPopupMenuItem(&menu, item, "Close", nullptr);
  InsertPopupMenuItem(1, &menu, item, "Save", nullptr);
  InsertPopupMenuItem(99, &menu, item, "Last", nullptr);
  EXPECT_EQ(Captions(&menu), (QStringList{"Open", "Save", "Close", "Last"}));
  EXPECT_EQ(item->parent(), &menu);
  menu.actions()[0]->trigger();
  EXPECT_EQ(clicks, 1);

  AddPopupSubMenuItem(1, &menu, item, "As Text", nullptr);
  AddPopupSubMenuItem(1, &menu, item, "As Image", [&] { clicks += 10; });
  InsertPopupSubMenuItem(1, 0, &menu, item, "As Aux", nullptr);
  QMenu* sub = menu.actions()[1]->menu();
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(Captions(sub), (QStringList{"As Aux", "As Text", "As Image"}));
  sub->actions()[2]->trigger();
  EXPECT_EQ(clicks, 11);

  AddPopupSubMenuItem(7, &menu, item, "Nowhere", nullptr);
  EXPECT_EQ(item, nullptr);
  EXPECT_EQ(menu.actions().size(), 4);
}
