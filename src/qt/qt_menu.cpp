/*
 * Builds Qt menus from menu data, then finds and updates their actions by command number. Number
 * and check state are properties on the action itself, so a lookup walks the menus instead of a
 * separate table. The stored check state is kept apart from the mark on display, which may also
 * follow a callback.
 */
#include "qt/qt_menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "qt/qt_text.h"

namespace harmovel::platform {
namespace {

constexpr char kCommandProperty[] = "hvCommand";
constexpr char kCheckedProperty[] = "hvChecked";

// Checkable is set first because an action that is not checkable cannot show a mark.
void ShowCheckMark(QAction& action, bool checked) {
    action.setCheckable(checked);
    action.setChecked(checked);
}

QAction* AddCommand(QWidget& owner, const MenuItem& item) {
    auto* action = new QAction(FromLatin1Text(item.text), &owner);
    action->setProperty(kCommandProperty, item.command);
    action->setEnabled(item.enabled);
    QList<QKeySequence> keys;
    for (const std::string& k : item.shortcuts)
        keys << QKeySequence(QString::fromStdString(k), QKeySequence::PortableText);
    action->setShortcuts(keys);
    SetItemChecked(*action, item.checked);
    owner.addAction(action);
    return action;
}

}  // namespace

void FillQMenu(QMenu& menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        // A break on the very first item adds no line, as no column comes before it.
        if (item.columnBreak && !menu.actions().isEmpty()) menu.addSeparator();
        switch (item.kind) {
            case MenuItem::Kind::kSeparator:
                menu.addSeparator();
                break;
            case MenuItem::Kind::kSubmenu: {
                auto* sub = new QMenu(FromLatin1Text(item.text), &menu);
                sub->setEnabled(item.enabled);
                FillQMenu(*sub, item.items);
                menu.addMenu(sub);
                break;
            }
            case MenuItem::Kind::kCommand:
                AddCommand(menu, item);
                break;
        }
    }
}

void FillQMenuBar(QMenuBar& bar, const Menu& menu) {
    bar.clear();
    for (const MenuItem& item : menu.items) {
        switch (item.kind) {
            case MenuItem::Kind::kSeparator:
                bar.addSeparator();
                break;
            case MenuItem::Kind::kSubmenu: {
                auto* sub = new QMenu(FromLatin1Text(item.text), &bar);
                FillQMenu(*sub, item.items);
                bar.addMenu(sub)->setEnabled(item.enabled);
                break;
            }
            case MenuItem::Kind::kCommand:
                AddCommand(bar, item);
                break;
        }
    }
}

int CommandOf(const QAction* action) {
    if (action == nullptr) return 0;
    const QVariant v = action->property(kCommandProperty);
    return v.isValid() ? v.toInt() : 0;
}

// An action is compared before its submenu is searched, and the first match wins. Command 0 finds
// nothing, because separators and submenus answer 0 too.
QAction* FindCommandAction(const QList<QAction*>& actions, int command) {
    for (QAction* a : actions) {
        if (CommandOf(a) == command && command != 0) return a;
        if (QMenu* sub = a->menu()) {
            if (QAction* found = FindCommandAction(sub->actions(), command)) return found;
        }
    }
    return nullptr;
}

// The property is the lasting record: Qt flips a checkable action's own state on a click but
// leaves the property alone.
void SetItemChecked(QAction& action, bool checked) {
    action.setProperty(kCheckedProperty, checked);
    ShowCheckMark(action, checked);
}

bool ItemChecked(const QAction& action) { return action.property(kCheckedProperty).toBool(); }

void RefreshCheckMarks(QMenu& menu, const std::function<bool(int)>& isChecked) {
    for (QAction* a : menu.actions()) {
        const int command = CommandOf(a);
        if (command == 0) continue;
        // Changes only the display: with false stored and true answered the mark shows, then goes
        // at the next refresh answered false. A stored true wins without asking.
        ShowCheckMark(*a, ItemChecked(*a) || (isChecked && isChecked(command)));
    }
}

}  // namespace harmovel::platform
