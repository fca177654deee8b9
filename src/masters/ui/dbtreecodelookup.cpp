/*
 * Builds the project or cost-center look-up box. RulesOf picks the TTreeCodes rules for the kind,
 * and their NewChoices query feeds the combo's list. Pick runs the tree picker and selects the
 * matching entry, re-reading the list once when the code is not there yet.
 */
#include "dbtreecodelookup.h"

#include "data/enhdatabase.h"
#include "data/enhquery.h"
#include "data/greekfold.h"
#include "masters/ui/frmprojectselect.h"

namespace varelo {

namespace {

std::unique_ptr<TTreeCodes> RulesOf(TEnhDatabase* db, TTreeCodeKind kind)
{
    // Any kind other than Projects gets cost-center rules.
    if (kind == TTreeCodeKind::Projects)
        return std::make_unique<TProjects>(db);
    return std::make_unique<TCostCenters>(db);
}

const QString CodeField = QStringLiteral("CD");
const QString DescrField = QStringLiteral("DESCR");

} // namespace

// m_rules is declared before m_choices, so it is built first and NewChoices can be called in the
// initializer.
TDBTreeCodeLookup::TDBTreeCodeLookup(TEnhDatabase* db, TTreeCodeKind kind, QWidget* parent)
    : TDBLookupCombo(parent), m_rules(RulesOf(db, kind)), m_choices(m_rules->NewChoices())
{
    SetListSource(m_choices.get(), CodeField, DescrField);
    SetCodeWidth(6);
}

TDBTreeCodeLookup::~TDBTreeCodeLookup()
{
    // The list goes before the box: the box lets go of it first.
    SetListSource(nullptr, CodeField, DescrField);
}

void TDBTreeCodeLookup::Refresh()
{
    // The parameter is set before reopening, so the "none" row carries the current description.
    m_choices->SetParam(QStringLiteral("none"), m_rules->NoneDescription());
    m_choices->Close();
    m_choices->Open();
}

bool TDBTreeCodeLookup::Pick()
{
    if (isReadOnly())
        return false;
    TFrmTreeCodeSelect picker(m_rules->Database(), Kind(), this);
    picker.Position(text());
    if (picker.exec() != QDialog::Accepted)
        return false;
    // Codes are compared trimmed and folded on both sides, so a code that differs only in case or
    // surrounding spaces still matches.
    const QString code = FoldCase(picker.Code().trimmed());
    auto find = [&] {
        const QList<TLookupEntry>& entries = Entries();
        for (int i = 0; i < entries.size(); ++i)
            if (FoldCase(entries[i].code.trimmed()) == code)
                return i;
        return -1;
    };
    int index = find();
    if (index < 0) {
        Refresh(); // an item made since the list was read
        index = find();
    }
    // A code still absent after the refresh, such as a folder's, which the list never holds, is
    // not taken.
    if (index < 0)
        return false;
    Choose(index);
    return true;
}

} // namespace varelo
