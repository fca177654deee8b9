/*
 * Builds a tool-bar drop-down of sort orders and keeps its check mark in step with the order in
 * force. AddSortButton makes a text-only button whose menu holds one checkable action per caption,
 * all in one QActionGroup, and ties Alt+T and Ctrl+digit keys to the window through
 * SetWindowShortcut. MarkSort later checks an entry by its position.
 */
#include "sortbutton.h"

#include "errorhandler.h"
#include "frmbasic.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace varelo {

QToolButton* AddSortButton(QToolBar* bar, QWidget* window, const QStringList& captions, int current,
                           std::function<void(int)> choose)
{
    auto* button = new QToolButton(window);
    button->setObjectName(QStringLiteral("btnSort"));
    button->setText(QStringLiteral("Ταξινόμηση"));
    button->setToolTip(QStringLiteral("Ταξινόμηση"));
    // Alt+T opens the list; each order has Ctrl with its place in the list.
    auto* open = new QAction(button);
    SetWindowShortcut(window, open, QKeySequence(Qt::ALT | Qt::Key_T));
    // Alt+T pops the menu up as a click on the button would; the action belongs to the button and
    // goes with it.
    QObject::connect(open, &QAction::triggered, button, [button] { button->showMenu(); });
    button->setToolTip(QStringLiteral("Ταξινόμηση (%1)").arg(open->shortcut().toString(QKeySequence::NativeText)));
    auto* menu = new QMenu(button);
    auto* group = new QActionGroup(menu);
    for (int i = 0; i < captions.size(); ++i) {
        QAction* a = group->addAction(captions[i]);
        a->setCheckable(true);
        a->setChecked(i == current);
        a->setToolTip(captions[i]);
        // Only the first nine entries get a key: i = 2 gives Ctrl+3, and a tenth entry can be
        // chosen only from the menu.
        if (i < 9) SetWindowShortcut(window, a, QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)));
        // Each entry keeps its own copy of i, so `choose` learns the chosen position; RunGuarded
        // takes what `choose` throws, with `window` owning the message.
        QObject::connect(a, &QAction::triggered, window, [window, choose, i] { RunGuarded([&] { choose(i); }, window); });
        menu->addAction(a);
    }
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(button);
    return button;
}

void MarkSort(QToolButton* button, int index)
{
    // Positions match the captions because AddSortButton adds the actions to the menu in caption
    // order.
    const QList<QAction*> actions = button->menu()->actions();
    for (int i = 0; i < actions.size(); ++i)
        actions[i]->setChecked(i == index);
}

} // namespace varelo
