#pragma once

#include "enhdataset.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace varelo {

class TCachedTable;

// What the user edits together is saved together: a master record (a
// document, a payment) with its detail rows and the rows of other tables the
// change touches. Once a dataset has a unit of work:
// - editing a detail puts the master into edit (taking its record lock), and
//   the detail's changes stay in memory, seen by this window only;
// - posting the master writes the master row, every detail's changes and
//   whatever OnApply writes in one transaction, under the master's lock, or
//   nothing at all: a failure leaves the master in edit and the details'
//   changes pending, so that the user corrects them and saves again;
// - cancelling the master cancels the details' changes too;
// - deleting the master deletes its detail rows (and what OnApplyDelete
//   deletes) in the same transaction.
// The unit installs itself on the master; the master must outlive it.
class TUnitOfWork : public QObject {
    Q_OBJECT
public:
    explicit TUnitOfWork(TEnhDataSet* master, QObject* parent = nullptr);
    ~TUnitOfWork() override;

    TEnhDataSet* Master() const { return m_master; }
    // A detail whose link fields (detailFields, "A;B") hold the master's
    // masterFields. The unit loads it whenever the master moves.
    void AddDetail(TCachedTable* detail, const QString& masterFields, const QString& detailFields);

    // Inside the save's transaction, after the master row and the details are
    // written; the master's fields show what was written.
    TDataSetEvent OnApply;
    // Inside the delete's transaction, after the master row and its details.
    TDataSetEvent OnApplyDelete;
    // Inside the delete's transaction, once the master row is gone: false
    // keeps the detail rows (another master row carries the same link, as
    // imported data may). Unset: the details go with the master.
    std::function<bool(TEnhDataSet* master)> DeletesDetails;

    // The master or a detail holds changes not yet saved.
    bool HasPendingUpdates() const;
    // Saves everything (the master's Post) or cancels everything.
    void Save();
    void CancelAll();

    // Called by the master dataset.
    void PrepareApply();
    void Apply(const QVariantList& masterRow);
    void ApplyDelete(const QVariantList& masterRow);
    void Committed();
    void Cancelled();

private:
    struct Detail {
        QPointer<TCachedTable> table;
        QStringList masterFields;
    };
    QVariantList LinkOf(const Detail& d, const QVariantList& masterRow) const;
    QVariantList CurrentLink(const Detail& d) const;
    void Follow(bool fresh);
    void MasterMustEdit();

    QPointer<TEnhDataSet> m_master;
    QList<Detail> m_details;
    TEventGuards m_hooks;
    bool m_detailStarting = false;
};

} // namespace varelo
