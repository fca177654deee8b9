/*
 * Implements the look-ups and refusals for transaction types (ACCTRNTB). Texts reads the value
 * lists, the subsystems and the person categories once into a TTypeTexts, whose methods turn
 * stored codes into the texts List shows. The in-use answer from AskUsage drives the edit,
 * code-change and delete checks. InstallOn wires those checks, the new-row default and the
 * subsystem rule into a table's events. MayCollect is shared by the post check and the
 * field-change handler, so both apply the same rule.
 */
#include "transactiontypes.h"

#include "core/codetable.h"
#include "core/parameters.h"
#include "core/referencedata.h"
#include "core/subsystemrules.h"

#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/greekfold.h"
#include "data/vareloerror.h"

#include <QSqlQuery>
#include <algorithm>

namespace varelo {

namespace {

const QString CodeField = QStringLiteral("CD");
const QString SubSysField = QStringLiteral("SubSys");
// The delivery-notes collection mark that MayCollect governs.
const QString CollectField = QStringLiteral("ConsignmentCollection");

// The stored form of a flag as the value lists spell it: "0", "1"; empty for none.
QString FlagCode(const QVariant& value)
{
    // Null or invalid values read as no flag.
    if (value.isNull() || !value.isValid())
        return {};
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return {};
    bool ok = false;
    const int n = text.toInt(&ok);
    // Numeric text is normalised so it matches the list codes: "01" gives 1, which gives "1".
    // Non-numeric text is kept as trimmed.
    return ok ? QString::number(n) : text;
}

QString TextIn(const QList<TValueEntry>& list, const QString& code)
{
    // An empty code shows as empty and is never looked up.
    if (code.isEmpty())
        return {};
    // Codes are compared with EqualFolded, the program's folding rule, rather than exact equality.
    for (const TValueEntry& e : list)
        if (EqualFolded(e.code, code))
            return e.text;
    return code; // a value the list lacks is shown as stored
}

// Walks the query from its current position. Column 0 is the stored code and column 1 the shown
// text.
QList<TValueEntry> Entries(QSqlQuery q)
{
    QList<TValueEntry> entries;
    while (q.next())
        entries.append({q.value(0).toString(), q.value(1).toString()});
    return entries;
}

} // namespace

// Effects use the list read by Texts; BankEffect uses the fixed BankEffects list instead.
QString TTypeTexts::Effect(const QVariant& value) const { return TextIn(effects, FlagCode(value)); }

QString TTypeTexts::BankEffect(const QVariant& value) const
{
    return TextIn(TTransactionTypes::BankEffects(), FlagCode(value));
}

QString TTypeTexts::Subsystem(const QString& code) const { return TextIn(subsystems, code.trimmed()); }

// Texts keys categories by the folded, trimmed code, so the look-up folds the same way. An unknown
// category gives an empty string, whereas Subsystem falls back to the code.
QString TTypeTexts::Category(const QString& code) const { return categories.value(FoldCase(code.trimmed())); }

QList<TValueEntry> TTransactionTypes::ValueList(const QString& category) const
{
    // The category is bound as the single ? argument.
    return Entries(m_db->Exec(m_db->Expand(QStringLiteral("SELECT {CD}, {Dscr} FROM {PRMHLP} WHERE {Category} = ? "
                                                          "ORDER BY {CD}")),
                              {category}));
}

QList<TValueEntry> TTransactionTypes::Subsystems() const
{
    return Entries(m_db->Exec(m_db->Expand(QStringLiteral("SELECT {CD}, {DESCR} FROM {SYSTEMS} ORDER BY {CD}"))));
}

QList<TValueEntry> TTransactionTypes::BankEffects()
{
    return {{QStringLiteral("1"), QStringLiteral("Εισροές")}, {QStringLiteral("0"), QStringLiteral("Εκροές")}};
}

TTypeTexts TTransactionTypes::Texts() const
{
    TTypeTexts texts;
    // ValueList::Effects here is the category constant passed to the ValueList method.
    texts.effects = ValueList(ValueList::Effects);
    texts.subsystems = Subsystems();
    QSqlQuery q = m_db->Exec(m_db->Expand(QStringLiteral("SELECT {CD}, {DESCR} FROM {PRSCAT}")));
    while (q.next())
        texts.categories.insert(FoldCase(q.value(0).toString().trimmed()), q.value(1).toString());
    return texts;
}

bool TTransactionTypes::Exists(const QString& code) const
{
    // Only the CD column is matched.
    return KeyExists(m_db, QStringLiteral("ACCTRNTB"), {CodeField}, {code});
}

bool TTransactionTypes::InUse(const QString& code) const
{
    // The records that name types belong to the money subsystem, which answers.
    return AskUsage(m_db, TransactionTypeInUseQuery, code);
}

void TTransactionTypes::CheckMayEdit(const QString& code) const
{
    // A type not in use is editable without reading the parameter.
    if (!InUse(code))
        return;
    // The lock is a company parameter although the types are shared by every
    // company: the context's company's switch decides.
    const QString lock = RequireCompanyParameter(m_db, m_context().companyCode, Param::LockUsedTypes);
    // Only "1" refuses; any other value falls through to the warning, and the edit goes on.
    if (lock == QLatin1String("1"))
        throw VareloError(QStringLiteral("Δεν μπορεί να γίνει Μεταβολή. Υπάρχουν Κινήσεις"));
    // Without a handler the warning is skipped, and the edit still goes on.
    if (OnInformation)
        OnInformation(QStringLiteral("Προσοχή!! Υπάρχουν Κινήσεις"));
}

void TTransactionTypes::CheckCodeChange(const QString& oldCode, const QString& newCode) const
{
    // InUse is asked only when the code really changes, so a post that keeps the code skips the
    // query.
    if (oldCode != newCode && InUse(oldCode))
        throw VareloError(QStringLiteral("Δεν Επιτρέπεται η Αλλαγή στον Κωδικό \r\nΥπάρχουν Κινήσεις"));
}

void TTransactionTypes::CheckMayDelete(const QString& code) const
{
    if (InUse(code))
        throw VareloError(QStringLiteral("Δεν μπορεί να γίνει Διαγραφή. Υπάρχουν Κινήσεις"));
}

QList<TTransactionTypeRow> TTransactionTypes::List() const
{
    // The texts are read once before the loop, so the rows cost no extra queries.
    const TTypeTexts texts = Texts();
    QSqlQuery q = m_db->Exec(m_db->Expand(QStringLiteral("SELECT {CD}, {DESCR}, {SubSys}, {GRP_ACC}, {Prs}, {Prj}, "
                                                         "{Partner}, {Cash}, {Banks}, {IN_DATE} FROM {ACCTRNTB}")));
    QList<TTransactionTypeRow> rows;
    while (q.next()) {
        TTransactionTypeRow r;
        r.code = q.value(0).toString();
        r.descr = q.value(1).toString();
        r.subSys = q.value(2).toString();
        r.subSysDescr = texts.Subsystem(r.subSys);
        r.category = q.value(3).toString();
        r.categoryDescr = texts.Category(r.category);
        r.prs = texts.Effect(q.value(4));
        r.prj = texts.Effect(q.value(5));
        r.partner = texts.Effect(q.value(6));
        r.cash = texts.Effect(q.value(7));
        r.banks = texts.BankEffect(q.value(8));
        r.inDate = StoredDate(q.value(9));
        rows.append(r);
    }
    // Sorted here with the program's folding rule, so that both engines give
    // the same order.
    std::stable_sort(rows.begin(), rows.end(), [](const TTransactionTypeRow& a, const TTransactionTypeRow& b) {
        if (const int c = CompareFolded(a.subSysDescr, b.subSysDescr))
            return c < 0;
        return CompareFolded(a.code, b.code) < 0;
    });
    return rows;
}

// The code is trimmed first, so " 5" is refused too.
bool TTransactionTypes::MayCollect(const QString& subSys) { return subSys.trimmed() != QLatin1String("5"); }

void TTransactionTypes::InstallOn(TEnhTable* types)
{
    TCodeTableRules rules;
    rules.table = QStringLiteral("ACCTRNTB");
    // A new row starts with collection off.
    rules.onNewRecord = [](TEnhDataSet* ds) { ds->FieldByName(CollectField)->SetValue(false); };
    rules.beforePost = [this](TEnhDataSet* ds) {
        // Only an edited row has an old code to compare with.
        if (ds->State() == TDataSetState::Edit) {
            const TField* code = ds->FieldByName(CodeField);
            // The old code is taken from the saved values by the field's index, so renaming a type
            // in use throws before the post.
            CheckCodeChange(ds->OldValues().value(code->Index()).toString(), code->AsString());
        }
        // The rule is applied again at post, not only on change, so a row with subsystem 5 is
        // never saved with the mark on.
        if (!MayCollect(ds->FieldByName(SubSysField)->AsString()))
            ds->FieldByName(CollectField)->SetValue(false);
    };
    rules.beforeDelete = [this](TEnhDataSet* ds) { CheckMayDelete(ds->FieldByName(CodeField)->AsString()); };
    InstallCodeTableRules(m_db, types, rules);
    // The edit check sits on BeforeEdit, so a lock of "1" stops the row before it enters edit.
    types->BeforeEdit += [this](TEnhDataSet* ds) { CheckMayEdit(ds->FieldByName(CodeField)->AsString()); };

    // A material-documents type loses the mark at once. Fields are made anew
    // at every open.
    auto hookFields = [](TEnhDataSet* ds) {
        ds->FieldByName(SubSysField)->OnChange = [](TField* f) {
            if (!MayCollect(f->AsString()))
                f->DataSet()->FieldByName(CollectField)->SetValue(false);
        };
    };
    // The handler is attached after every open because the fields are made anew each time.
    types->AfterOpen += hookFields;
    // A table already open gets the handler at once, since AfterOpen will not fire for it.
    if (types->Active())
        hookFields(types);
}

} // namespace varelo
