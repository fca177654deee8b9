#include "sortbutton.h"

#include "errorhandler.h"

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
    auto* menu = new QMenu(button);
    auto* group = new QActionGroup(menu);
    for (int i = 0; i < captions.size(); ++i) {
        QAction* a = group->addAction(captions[i]);
        a->setCheckable(true);
        a->setChecked(i == current);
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
    const QList<QAction*> actions = button->menu()->actions();
    for (int i = 0; i < actions.size(); ++i)
        actions[i]->setChecked(i == index);
}

} // namespace varelo
