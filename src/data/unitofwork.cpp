/*
 * Binds a master dataset to cached detail tables. The unit follows the master's current record and
 * reloads each detail by its link values. Before any detail change it puts the master into edit,
 * and after detail posts or deletes it marks the master modified. When the master saves or
 * deletes, it calls PrepareApply, then Apply or ApplyDelete with the written row, then Committed
 * or Cancelled.
 */
#include "unitofwork.h"

#include "cachedtable.h"
#include "vareloerror.h"

namespace varelo {

TUnitOfWork::TUnitOfWork(TEnhDataSet* master, QObject* parent) : QObject(parent), m_master(master)
{
    master->SetUnitOfWork(this);
    connect(master, &TEnhDataSet::currentChanged, this, [this] { Follow(false); });
    // Entering edit reads the master again under its lock; the details too,
    // unless a detail's own edit is what put the master into edit.
    m_hooks << master->AfterEdit.Add([this](TEnhDataSet*) {
        if (!m_detailStarting)
            Follow(true);
    });
}

TUnitOfWork::~TUnitOfWork()
{
    if (m_master && m_master->UnitOfWork() == this)
        m_master->SetUnitOfWork(nullptr);
}

void TUnitOfWork::AddDetail(TCachedTable* detail, const QString& masterFields, const QString& detailFields)
{
    Detail d;
    d.table = detail;
    for (const QString& f : masterFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        d.masterFields << f.trimmed();
    detail->SetLinkFields(detailFields);
    // Any detail insert, edit or delete first puts the master into edit, so the master's lock is
    // taken before the detail changes.
    auto mustEdit = [this](TEnhDataSet*) { MasterMustEdit(); };
    m_hooks << detail->BeforeInsert.Add(mustEdit) << detail->BeforeEdit.Add(mustEdit)
            << detail->BeforeDelete.Add(mustEdit);
    auto changed = [this](TEnhDataSet*) {
        if (m_master)
            m_master->MarkModified();
    };
    m_hooks << detail->AfterPost.Add(changed) << detail->AfterDelete.Add(changed);
    m_details << d;
    // The detail is loaded at once with the master's current link values.
    detail->LoadLinked(CurrentLink(d));
}

void TUnitOfWork::MasterMustEdit()
{
    if (!m_master || m_master->IsEditing())
        return;
    if (m_master->IsEmpty())
        throw VareloError(QStringLiteral("Δεν υπάρχει εγγραφή στην οποία να ανήκει η γραμμή"));
    // The flag stops the AfterEdit hook from reloading the details, which would drop the detail
    // change just starting; it is cleared whether Edit succeeds or throws.
    m_detailStarting = true;
    try {
        m_master->Edit();
    } catch (...) {
        m_detailStarting = false;
        throw;
    }
    m_detailStarting = false;
}

QVariantList TUnitOfWork::LinkOf(const Detail& d, const QVariantList& masterRow) const
{
    // Values come from the row the master passes, by field index, rather than from the master's
    // current field values.
    QVariantList values;
    for (const QString& f : d.masterFields)
        values << masterRow.value(m_master->FieldByName(f)->Index());
    return values;
}

QVariantList TUnitOfWork::CurrentLink(const Detail& d) const
{
    QVariantList values;
    // With no active master, or an empty master not in edit, every link value is a null QVariant;
    // a new master record in edit still supplies its fields.
    const bool none = !m_master || !m_master->Active() ||
                      (m_master->State() != TDataSetState::Edit && m_master->IsEmpty());
    for (const QString& f : d.masterFields)
        values << (none ? QVariant() : m_master->FieldByName(f)->Value());
    return values;
}

void TUnitOfWork::Follow(bool fresh)
{
    if (!m_master)
        return;
    for (const Detail& d : std::as_const(m_details)) {
        // Details holding unsaved changes are never reloaded, so their pending rows survive; the
        // others reload when fresh, when the link changed or when closed.
        if (!d.table || d.table->HasPendingUpdates())
            continue;
        const QVariantList link = CurrentLink(d);
        if (fresh || link != d.table->LoadedLink() || !d.table->Active())
            d.table->LoadLinked(link);
    }
}

bool TUnitOfWork::HasPendingUpdates() const
{
    if (m_master && m_master->IsEditing() && m_master->Modified())
        return true;
    return std::any_of(m_details.begin(), m_details.end(), [](const Detail& d) {
        return d.table && (d.table->HasPendingUpdates() || (d.table->IsEditing() && d.table->Modified()));
    });
}

void TUnitOfWork::Save()
{
    if (m_master)
        m_master->Post();
}

void TUnitOfWork::CancelAll()
{
    if (m_master && m_master->IsEditing())
        m_master->Cancel();
    else
        Cancelled();
}

void TUnitOfWork::PrepareApply()
{
    for (const Detail& d : std::as_const(m_details))
        if (d.table && d.table->IsEditing())
            d.table->CheckBrowseMode();
}

void TUnitOfWork::Apply(const QVariantList& masterRow)
{
    for (const Detail& d : std::as_const(m_details))
        if (d.table && d.table->Active())
            d.table->ApplyUpdates(LinkOf(d, masterRow));
    OnApply(m_master);
}

void TUnitOfWork::ApplyDelete(const QVariantList& masterRow)
{
    // When DeletesDetails is unset, the linked rows are always deleted; when it is set, they are
    // deleted only if it returns true.
    if (!DeletesDetails || DeletesDetails(m_master))
        for (const Detail& d : std::as_const(m_details))
            if (d.table)
                d.table->DeleteLinked(LinkOf(d, masterRow));
    OnApplyDelete(m_master);
}

void TUnitOfWork::Committed()
{
    for (const Detail& d : std::as_const(m_details))
        if (d.table)
            d.table->CommitUpdates();
}

void TUnitOfWork::Cancelled()
{
    for (const Detail& d : std::as_const(m_details))
        if (d.table)
            d.table->CancelUpdates();
    // The master may have moved back to another record (a new one given up).
    Follow(false);
}

} // namespace varelo
