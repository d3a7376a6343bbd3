#include "ui/widgets/PopupMenuItems.h"

#include <QAction>
#include <QMenu>

namespace {
QAction* NewItem(QMenu* owner, const std::string& caption, const TKsMenuClick& onClick) {
  auto* action = new QAction(QString::fromStdString(caption), owner);
  if (onClick) QObject::connect(action, &QAction::triggered, owner, [onClick] { onClick(); });
  return action;
}

void InsertAt(QMenu* menu, int index, QAction* action) {
  const QList<QAction*> items = menu->actions();
  if (index >= 0 && index < items.size())
    menu->insertAction(items[index], action);
  else
    menu->addAction(action);
}

// The sub-menu of the menu's item at index, made when the item has none yet; null when the
// menu has no such item.
QMenu* SubMenuAt(QMenu* menu, int index) {
  const QList<QAction*> items = menu->actions();
  if (index < 0 || index >= items.size()) return nullptr;
  QAction* parent = items[index];
  if (parent->menu() == nullptr) {
    auto* sub = new QMenu(menu);
    sub->setTitle(parent->text());
    parent->setMenu(sub);
  }
  return parent->menu();
}
}  // namespace

void AddPopupMenuItem(QMenu* menu, QAction*& item, const std::string& caption, const TKsMenuClick& onClick) {
  item = nullptr;
  if (menu == nullptr) return;
  item = NewItem(menu, caption, onClick);
  menu->addAction(item);
}

void InsertPopupMenuItem(int index, QMenu* menu, QAction*& item, const std::string& caption,
                         const TKsMenuClick& onClick) {
  item = nullptr;
  if (menu == nullptr) return;
  item = NewItem(menu, caption, onClick);
  InsertAt(menu, index, item);
}

void AddPopupSubMenuItem(int index, QMenu* menu, QAction*& item, const std::string& caption,
                         const TKsMenuClick& onClick) {
  item = nullptr;
  if (menu == nullptr) return;
  QMenu* sub = SubMenuAt(menu, index);
  if (sub == nullptr) return;
  item = NewItem(menu, caption, onClick);
  sub->addAction(item);
}

void InsertPopupSubMenuItem(int index, int subIndex, QMenu* menu, QAction*& item, const std::string& caption,
                            const TKsMenuClick& onClick) {
  item = nullptr;
  if (menu == nullptr) return;
  QMenu* sub = SubMenuAt(menu, index);
  if (sub == nullptr) return;
  item = NewItem(menu, caption, onClick);
  InsertAt(sub, subIndex, item);
}
