/*
 * Holds the users table and the rights of the current user, under the rules in m_rules, and keeps
 * a supervisor's own users row in edit on demand. The constructor builds three tables: m_users
 * (ordered by IUsrLogName), m_rights as its detail through UsrId, and m_self, a second cursor on
 * FUSERS. It opens the first two and wires guards that make every change to rights pass
 * CheckMayChangeRights. NewUserView and UserView return separate FUSERS tables, owned by the
 * caller and already in insert or edit. HoldSelf and ReleaseSelf open and close m_self.
 */
#include "dmusers.h"

#include "data/enhtable.h"
#include "data/field.h"
#include "data/vareloerror.h"

namespace varelo {

namespace {

const QString RightNameField = QStringLiteral("RightName");

} // namespace

TDmUsers::TDmUsers(TEnhDatabase* db, TContextSource context)
    : TDataModule(db), m_rules(db, std::move(context)), m_users(NewTable(QStringLiteral("FUSERS"))),
      m_rights(NewTable(QStringLiteral("FRIGHTS"))), m_self(NewTable(QStringLiteral("FUSERS")))
{
    m_users->SetIndexName(QStringLiteral("IUsrLogName"));
    m_rules.InstallOn(m_users);
    m_rules.InstallOn(m_self);
    m_rights->AddCalcField(RightNameField, TFieldType::String);
    // RightName is never stored: each time a rights row is calculated, it is filled from that
    // row's RegId through RightName.
    m_rights->OnCalcFields += [](TEnhDataSet* ds) {
        ds->FieldByName(RightNameField)->SetValue(RightName(ds->FieldByName(QStringLiteral("RegId"))->AsInteger()));
    };
    // Rights: supervisors only, and never a row without its task.
    auto supervisorsOnly = [this](TEnhDataSet* ds) {
        try {
            m_rules.CheckMayChangeRights();
        } catch (...) {
            if (ds->IsEditing())
                ds->Cancel();
            throw;
        }
    };
    m_rights->BeforeInsert += supervisorsOnly;
    m_rights->BeforeEdit += supervisorsOnly;
    m_rights->BeforeDelete += supervisorsOnly;
    m_rights->BeforePost += supervisorsOnly;
    // A new rights row takes the UsrId of the users row under the cursor, so it belongs to the
    // master the detail is showing.
    m_rights->OnNewRecord += [this](TEnhDataSet* ds) {
        ds->FieldByName(QStringLiteral("UsrId"))->SetValue(m_users->FieldByName(QStringLiteral("UsrId"))->Value());
    };
    m_rights->BeforePost += [](TEnhDataSet* ds) {
        if (ds->FieldByName(QStringLiteral("RegId"))->IsNull())
            throw VareloError(QStringLiteral("Δεν έχει οριστεί εργασία"));
    };

    m_users->Open();
    m_rights->Open();
    m_rights->FieldByName(RightNameField)->OnChange = [this](TField* f) {
        // The name picked becomes its code; a name not in the list clears it.
        const int code = RightCode(f->AsString());
        TField* reg = m_rights->FieldByName(QStringLiteral("RegId"));
        if (code == 0)
            reg->Clear();
        else
            reg->SetValue(code);
    };
    // From here on m_rights shows only the rows whose UsrId matches the current m_users row.
    m_rights->SetMasterSource(m_users, QStringLiteral("UsrId"));
}

std::unique_ptr<TEnhTable> TDmUsers::NewUserView()
{
    auto view = std::make_unique<TEnhTable>(Database());
    view->SetTableName(QStringLiteral("FUSERS"));
    m_rules.InstallOn(view.get());
    view->Open();
    view->Append();
    // The new row starts with UsrSupervisor false, so a user inserted through this view is not a
    // supervisor unless set otherwise.
    view->FieldByName(QStringLiteral("UsrSupervisor"))->SetValue(false);
    return view;
}

std::unique_ptr<TEnhTable> TDmUsers::UserView(int id)
{
    auto view = std::make_unique<TEnhTable>(Database());
    view->SetTableName(QStringLiteral("FUSERS"));
    m_rules.InstallOn(view.get());
    view->Open();
    // A missing id, such as a row deleted meanwhile, raises a VareloError instead of returning a
    // view on some other row.
    if (!view->FindKey({id}))
        throw VareloError(QStringLiteral("Η εγγραφή έχει διαγραφεί από άλλο χρήστη"));
    view->Edit();
    return view;
}

bool TDmUsers::HoldsSelf() const { return m_self->Active(); }

void TDmUsers::HoldSelf(int userId)
{
    m_self->Open();
    // The table stays open even when the id is not found, so HoldsSelf reports true while no row
    // is in edit.
    if (m_self->FindKey({userId}))
        m_self->Edit();
}

void TDmUsers::ReleaseSelf()
{
    // Cancelling before Close drops any unposted change to the held row, and HoldsSelf then
    // reports false.
    if (m_self->IsEditing())
        m_self->Cancel();
    m_self->Close();
}

} // namespace varelo
