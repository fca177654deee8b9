#include "enhanceform.h"

#include "data/datamodule.h"
#include "data/enhdataset.h"
#include "data/enhdatasource.h"
#include "dialogs.h"
#include "errorhandler.h"
#include "fielddatalink.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>

namespace varelo {

TEnhanceForm::TEnhanceForm(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

TEnhanceForm::~TEnhanceForm() {
    m_hooks.Clear();
    QList<TEnhDataSet*> shown;
    for (const auto& m : m_modules)
        shown << m->DataSets();
    for (const QPointer<TEnhDataSet>& ds : m_registered)
        if (ds) shown << ds.data();
    for (TEnhDataSet* ds : shown)
        disconnect(ds, nullptr, this, nullptr);
    // Nothing the window holds may call back into the part already gone.
    for (QObject* o : findChildren<QObject*>())
        disconnect(o, nullptr, this, nullptr);
    // Helpers that follow a dataset and drive widgets (record navigators)
    // first, then the widgets, whose field links leave the data sources
    // while the datasets still stand, then the sources.
    QList<QPointer<QObject>> order;
    for (QObject* o : children())
        if (!o->isWidgetType() && !qobject_cast<TEnhDataSource*>(o) && !qobject_cast<TEnhDataSet*>(o))
            order << o;
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        order << w;
    for (TEnhDataSource* s : findChildren<TEnhDataSource*>(Qt::FindDirectChildrenOnly))
        order << s;
    for (const QPointer<QObject>& o : order)
        delete o.data();
    while (!m_modules.empty())
        m_modules.pop_back();
}

void TEnhanceForm::AdoptModule(std::unique_ptr<TDataModule> module) {
    if (!module) return;
    for (TEnhDataSet* ds : module->DataSets())
        RegisterDataSet(ds);
    m_modules.push_back(std::move(module));
}

void TEnhanceForm::RegisterDataSet(TEnhDataSet* dataset) {
    if (dataset && !m_registered.contains(dataset)) m_registered.append(dataset);
}

void TEnhanceForm::UnregisterDataSet(TEnhDataSet* dataset) {
    m_registered.removeAll(dataset);
}

QList<TEnhDataSet*> TEnhanceForm::PendingDataSets() const {
    QList<TEnhDataSet*> all;
    auto add = [&all](TEnhDataSet* ds) {
        if (ds && !all.contains(ds)) all.append(ds);
    };
    for (TEnhDataSet* ds : findChildren<TEnhDataSet*>())
        add(ds);
    for (TEnhDataSource* src : findChildren<TEnhDataSource*>())
        add(src->DataSet());
    for (const QPointer<TEnhDataSet>& ds : m_registered)
        add(ds.data());
    for (const auto& m : m_modules)
        for (TEnhDataSet* ds : m->DataSets())
            add(ds);

    QList<TEnhDataSet*> pending;
    for (TEnhDataSet* ds : all)
        if (ds->IsEditing() && ds->Modified()) pending.append(ds);
    return pending;
}

bool TEnhanceForm::CloseQuery() {
    return CloseGuard();
}

bool TEnhanceForm::CloseGuard() {
    const QList<TEnhDataSet*> pending = PendingDataSets();
    if (pending.isEmpty()) return true;
    if (!AskYesNo(this, QStringLiteral("Εχουν γίνει αλλαγές. Να ακυρωθούν;"), TDefaultButton::No)) return false;
    // Cancelling one dataset may end the edit of another (a detail of a
    // master), so each is asked again before it is cancelled.
    for (TEnhDataSet* ds : pending)
        if (ds->IsEditing()) ds->Cancel();
    return true;
}

QWidget* TEnhanceForm::FrameWidget() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
    return this;
}

void TEnhanceForm::CloseWindow() {
    FrameWidget()->close();
}

void TEnhanceForm::SetModalResult(int result) {
    m_modalResult = result;
    if (result != 0) CloseWindow();
}

namespace {

// The dataset of the bound control that has the focus (or of the bound
// control a focused inner widget belongs to: the line edit of a combo box).
TEnhDataSet* FocusedRecord(QWidget* form) {
    for (QWidget* w = QApplication::focusWidget(); w && w != form; w = w->parentWidget()) {
        if (auto* link = w->findChild<TFieldDataLink*>(QString(), Qt::FindDirectChildrenOnly))
            return link->DataSet();
    }
    return nullptr;
}

} // namespace

void TEnhanceForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        TEnhDataSet* ds = FocusedRecord(this);
        if (ds && ds->IsEditing()) {
            QPointer<QWidget> focus = QApplication::focusWidget();
            if (!ds->Modified() ||
                AskYesNo(this, QStringLiteral("Εχουν γίνει αλλαγές. Να ακυρωθούν;"), TDefaultButton::No))
                RunGuarded([ds] { if (ds->IsEditing()) ds->Cancel(); }, this);
            if (focus) focus->setFocus(Qt::OtherFocusReason);
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void TEnhanceForm::closeEvent(QCloseEvent* event) {
    if (!CloseQuery()) {
        // A refused close is not a modal answer.
        m_modalResult = 0;
        event->ignore();
        return;
    }
    WindowClosing();
    event->accept();
}

} // namespace varelo
