// Building popup menus item by item: each item is owned by its menu, carries a caption and a
// click handler, and is added at the end or inserted at a position, in the menu itself or
// among the sub-items of one of its items.
#pragma once

#include <functional>
#include <string>

class QAction;
class QMenu;

using TKsMenuClick = std::function<void()>;

// Appends an item to the menu.
void AddPopupMenuItem(QMenu* menu, QAction*& item, const std::string& caption, const TKsMenuClick& onClick);
// Inserts an item at index among the menu's items (at the end when index is past them).
void InsertPopupMenuItem(int index, QMenu* menu, QAction*& item, const std::string& caption,
                         const TKsMenuClick& onClick);
// Appends an item to the sub-items of the menu's item at index (which becomes a sub-menu).
// item is null when the menu has no item at index.
void AddPopupSubMenuItem(int index, QMenu* menu, QAction*& item, const std::string& caption,
                         const TKsMenuClick& onClick);
// Inserts an item at subIndex among the sub-items of the menu's item at index.
void InsertPopupSubMenuItem(int index, int subIndex, QMenu* menu, QAction*& item, const std::string& caption,
                            const TKsMenuClick& onClick);
