#pragma once
// Menus as data turned into Qt menus. Each command item becomes an action carrying its command
// number; a check mark is shown only where an item is checked, as on the platform's own menus
// (an unchecked item shows no empty box).
#include <QList>
#include <functional>
#include <vector>

#include "platform/host.h"

class QAction;
class QMenu;
class QMenuBar;

namespace harmovel::platform {

// Appends the items to `menu`, submenus included. Qt menus cannot start a column where asked
// (they wrap into columns only when taller than the screen), so a column break shows as a
// separator before the item that starts the new column.
void FillQMenu(QMenu& menu, const std::vector<MenuItem>& items);

// Replaces the menu bar's contents: top-level submenus become its menus, top-level commands
// its direct actions.
void FillQMenuBar(QMenuBar& bar, const Menu& menu);

// The command an action raises; 0 for separators, submenus and foreign actions.
int CommandOf(const QAction* action);

// The action of `command` among `actions` and their submenus, depth first; nullptr if none.
QAction* FindCommandAction(const QList<QAction*>& actions, int command);

// The check state set by the menu's description or by the program, kept on the action.
void SetItemChecked(QAction& action, bool checked);
bool ItemChecked(const QAction& action);

// Shows the check marks of a menu's direct items as it opens: the item's own state, or what
// `isChecked` answers for its command.
void RefreshCheckMarks(QMenu& menu, const std::function<bool(int)>& isChecked);

}  // namespace harmovel::platform
