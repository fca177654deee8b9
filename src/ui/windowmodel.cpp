#include "windowmodel.h"
#include <QApplication>
#include <QAbstractButton>
#include <QTabBar>
#include <QTimer>

#include <algorithm>

#include "core/globaldata.h"
#include "enhanceform.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <memory>
#include <stdexcept>

namespace varelo {

namespace {

QPointer<QMdiArea>& Host() {
    static QPointer<QMdiArea> host;
    return host;
}

// Ends a modal run when its window hides (closing hides it) or goes.
class TModalWatcher : public QObject {
public:
    TModalWatcher(QWidget* form, QEventLoop* loop) : m_loop(loop) { form->installEventFilter(this); }
    bool eventFilter(QObject* obj, QEvent* event) override {
        if (event->type() == QEvent::Hide) m_loop->quit();
        return QObject::eventFilter(obj, event);
    }

private:
    QEventLoop* m_loop;
};

} // namespace

void SetMdiHost(QMdiArea* area) {
    Host() = area;
}

QMdiArea* MdiHost() {
    return Host().data();
}

void ActivateForm(QWidget* form) {
    if (!form) return;
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    QWidget* frame = sub ? static_cast<QWidget*>(sub) : form->window();
    if (form->isHidden()) form->show();
    if (frame->isHidden())
        frame->show();
    else if (frame->isMinimized())
        frame->showNormal();
    if (sub && sub->mdiArea()) {
        sub->mdiArea()->setActiveSubWindow(sub);
    } else {
        frame->raise();
        frame->activateWindow();
    }
    // The keyboard goes into the window: to the control that last had it, or
    // else to its first data control. Done once the menu that opened the
    // window has closed, which would otherwise take the focus back.
    QTimer::singleShot(0, form, [form] {
        if (!form->isVisible()) return;
        const QWidget* now = QApplication::focusWidget();
        if (now && form->isAncestorOf(now)) return;
        QWidget* target = form->focusWidget();
        for (QWidget* w = form->nextInFocusChain(); !target && w && w != form; w = w->nextInFocusChain()) {
            if (!form->isAncestorOf(w) || !w->isVisible() || !w->isEnabled()) continue;
            if (!(w->focusPolicy() & Qt::TabFocus)) continue;
            if (qobject_cast<QTabBar*>(w) || qobject_cast<QAbstractButton*>(w)) continue;
            target = w;
        }
        if (target) target->setFocus(Qt::OtherFocusReason);
    });
}

int ExecModal(QWidget* form) {
    if (auto* dialog = qobject_cast<QDialog*>(form)) return dialog->exec();

    if (!form->isWindow()) form->setWindowFlag(Qt::Window, true);
    form->setWindowModality(Qt::ApplicationModal);
    QPointer<QWidget> guard(form);
    QEventLoop loop;
    TModalWatcher watcher(form, &loop);
    QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form->show();
    loop.exec(QEventLoop::DialogExec);
    if (!guard) return 0;
    form->removeEventFilter(&watcher);
    auto* enh = qobject_cast<TEnhanceForm*>(form);
    return enh ? enh->ModalResult() : 0;
}

int ShowModalForm(const TFormFactory& create, QWidget* owner) {
    std::unique_ptr<QWidget> form(create(owner));
    if (!form) return 0;
    // The window is destroyed here, not when it closes.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    return ExecModal(form.get());
}

QMdiSubWindow* AddToMdiHost(QWidget* form) {
    QMdiArea* area = MdiHost();
    if (!area) return nullptr;
    const bool sized = form->testAttribute(Qt::WA_Resized);
    const QSize size = form->size();
    QMdiSubWindow* sub = area->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The frame takes the size the window was designed with, plus its own
    // borders and title.
    if (sized && form->sizeHint().isValid()) sub->resize(size + (sub->sizeHint() - form->sizeHint()));
    sub->setWindowIcon(form->windowIcon());
    // The window's own close button answers Ctrl+F4 and Ctrl+W (through its
    // close guard); the frame's menu keeps its entries without those keys,
    // so that the keys are not claimed twice.
    if (QMenu* menu = sub->systemMenu()) {
        const QList<QKeySequence> closeKeys{QKeySequence(Qt::CTRL | Qt::Key_F4), QKeySequence(Qt::CTRL | Qt::Key_W)};
        for (QAction* a : menu->actions()) {
            QList<QKeySequence> keys = a->shortcuts();
            keys.removeIf([&closeKeys](const QKeySequence& k) { return closeKeys.contains(k); });
            if (keys.size() != a->shortcuts().size())
                a->setShortcuts(keys);
        }
    }
    // A window that closes itself takes its frame along.
    QObject::connect(form, &QObject::destroyed, sub, &QObject::deleteLater);
    return sub;
}

namespace {

// Brings a child window that would stand partly outside the main window's
// work area back inside it, its title bar always in sight: a window larger
// than the area is made as large as the area (its own scroll bars or layout
// take the rest).
void KeepInsideArea(QMdiSubWindow* sub) {
    const QMdiArea* area = sub->mdiArea();
    if (!area || sub->isMaximized() || sub->isMinimized()) return;
    const QRect inside = area->viewport()->rect();
    if (inside.width() <= 0 || inside.height() <= 0) return;
    QRect g = sub->geometry();
    g.setWidth(std::min(g.width(), inside.width()));
    g.setHeight(std::min(g.height(), inside.height()));
    if (g.right() > inside.right()) g.moveLeft(inside.right() + 1 - g.width());
    if (g.bottom() > inside.bottom()) g.moveTop(inside.bottom() + 1 - g.height());
    g.moveLeft(std::max(0, g.left()));
    g.moveTop(std::max(0, g.top()));
    if (g.size() != sub->size()) sub->resize(g.size());
    if (g.topLeft() != sub->pos()) sub->move(g.topLeft());
}

} // namespace

QWidget* OpenChildForm(QWidget* existing, const TFormFactory& create) {
    QWidget* form = existing;
    QMdiSubWindow* added = nullptr;
    if (!form) {
        QWidget* owner = MdiHost() ? MdiHost()->window() : nullptr;
        form = create(owner);
        if (!form) return nullptr;
        form->setAttribute(Qt::WA_DeleteOnClose);
        added = AddToMdiHost(form);
        if (!added && owner && !form->isWindow()) form->setWindowFlag(Qt::Window, true);
    }
    ActivateForm(form);
    // Placed by the area or from the settings when first shown.
    if (added) KeepInsideArea(added);
    return form;
}

namespace {

// The program's open windows: the MDI host's, else the top-level ones.
QList<QPointer<TEnhanceForm>> OpenForms() {
    QList<QPointer<TEnhanceForm>> forms;
    if (MdiHost()) {
        for (QMdiSubWindow* sub : MdiHost()->subWindowList())
            if (auto* form = qobject_cast<TEnhanceForm*>(sub->widget())) forms << form;
    } else {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TEnhanceForm*>(w); form && form->isVisible()) forms << form;
    }
    return forms;
}

} // namespace

bool PrepareCompanyChange(QWidget* except) {
    for (const QPointer<TEnhanceForm>& form : OpenForms()) {
        if (!form || form == except) continue;
        switch (form->CompanyFollow()) {
        case TCompanyFollow::Unaffected:
            break;
        case TCompanyFollow::Follows:
            if (!form->CloseGuard()) return false;
            break;
        case TCompanyFollow::Closes: {
            const QPointer<QWidget> frame = form->FrameWidget();
            frame->close();
            if (frame && frame->isVisible()) return false;
            break;
        }
        }
    }
    return true;
}

void AnnounceCompanyChange() {
    for (const QPointer<TEnhanceForm>& form : OpenForms())
        if (form && form->CompanyFollow() == TCompanyFollow::Follows) form->CompanyChanged();
}

QString CurrencyCaption(bool euro) {
    return euro ? QStringLiteral("Ευρώ") : QStringLiteral("Δραχμές");
}

QSize FitToControls(const QRect& controls, int margin) {
    return QSize(controls.x() + controls.width() + margin, controls.y() + controls.height() + margin);
}

void RunReportDialog(const std::function<QDialog*(QWidget* owner)>& create, QWidget* owner) {
    std::unique_ptr<QDialog> dialog(create(owner));
    if (!dialog) return;
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* criteria = dynamic_cast<IReportCriteria*>(dialog.get());
    if (!criteria) throw std::logic_error("report dialog without IReportCriteria");

    if (dialog->layout())
        dialog->adjustSize();
    else
        dialog->resize(FitToControls(dialog->childrenRect()));
    criteria->SetCurrencyCaption(CurrencyCaption(Global().Session->euroMode));
    while (dialog->exec() == QDialog::Accepted)
        criteria->RunReport();
}

} // namespace varelo
