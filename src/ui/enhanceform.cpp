#include "enhanceform.h"

#include "data/enhdataset.h"
#include "data/enhdatasource.h"
#include "dialogs.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

namespace varelo {

TEnhanceForm::TEnhanceForm(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

TEnhanceForm::~TEnhanceForm() = default;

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
    if (!AskYesNo(this, QStringLiteral("Εχουν γίνει αλλαγές. Να ακυρωθούν;"))) return false;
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
