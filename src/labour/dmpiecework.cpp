/*
 * Keeps piece-work items, each item's subcontractor assignments and each assignment's dated unit
 * prices as three tables chained master to detail: PIECEWORK drives PIECEWORKPERSON, which drives
 * PIECEWORKCOST, each detail following its master's Id. Calculated fields show a unit's
 * description and a subcontractor's name beside the stored code or id, read from two caches:
 * m_measures, rebuilt in Open, and m_names, filled on demand and by SubcontractorChoices. The
 * grids pick by text, and OnChange handlers map the chosen text back to a code or id. A detail row
 * can only be inserted under a shown master, and deletes stop while dependent rows exist.
 * PriceInForce and Locate both take the latest price dated on or before a day.
 */
#include "dmpiecework.h"

#include "core/fieldhelpers.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/vareloerror.h"
#include "labour/dmpieceworktrans.h"

#include <QSqlQuery>

namespace varelo {

namespace {

// A null id gives an empty name without a query. Any other id is read once and its result is
// cached, even an empty one, so later calls for that id do not query again.
QString NameOf(TEnhDatabase* db, QHash<int, QString>& names, const QVariant& id)
{
    if (id.isNull()) return {};
    const int key = id.toInt();
    const auto found = names.constFind(key);
    if (found != names.constEnd()) return *found;
    const QString name =
        db->Scalar(db->Expand(QStringLiteral("SELECT {FIRM} FROM {PERSONS} WHERE {Id} = ?")), {key}).toString();
    names.insert(key, name);
    return name;
}

// The text of a choice: its name with its code, so that two of one name
// stay apart.
QString ChoiceText(const QString& name, const QString& code)
{
    // For example, description "Metre" and code "m" give "Metre  (m)". Open relies on this
    // two-space separator to cut the description back out.
    return QStringLiteral("%1  (%2)").arg(name.trimmed(), code.trimmed());
}

QStringList Texts(const QList<TPieceWorkChoice>& choices)
{
    QStringList texts;
    for (const TPieceWorkChoice& c : choices)
        texts << c.text;
    return texts;
}

// The value of the choice shown by the text; nothing when none is.
std::optional<QVariant> ValueOf(const QList<TPieceWorkChoice>& choices, const QString& text)
{
    for (const TPieceWorkChoice& c : choices)
        if (c.text == text) return c.value;
    return std::nullopt;
}

} // namespace

TDmPieceWork::TDmPieceWork(TEnhDatabase* db) : TDataModule(db)
{
    m_items = NewTable(QStringLiteral("PIECEWORK"));
    m_items->SetIndexName(QStringLiteral("IName"));
    m_items->SetAutoIncrement(QStringLiteral("Id"));
    m_items->AddCalcField(QStringLiteral("MesText"), TFieldType::String);
    // The handler captures the shared store rather than this, and looks codes up in upper case. A
    // code missing from the store is shown as the code itself.
    m_items->OnCalcFields += [measures = m_measures](TEnhDataSet* ds) {
        const QString code = ds->FieldByName(QStringLiteral("MesCode"))->AsString().trimmed();
        ds->FieldByName(QStringLiteral("MesText"))->SetValue(measures->value(code.toUpper(), code));
    };

    m_assignments = NewTable(QStringLiteral("PIECEWORKPERSON"));
    m_assignments->SetIndexName(QStringLiteral("IPwIdPrsId"));
    m_assignments->SetAutoIncrement(QStringLiteral("Id"));
    m_assignments->AddCalcField(QStringLiteral("PrsName"), TFieldType::String);
    // Captures the name store and the database by value, so the handler works without going
    // through the module.
    m_assignments->OnCalcFields += [names = m_names, db](TEnhDataSet* ds) {
        ds->FieldByName(QStringLiteral("PrsName"))
            ->SetValue(NameOf(db, *names, ds->FieldByName(QStringLiteral("PrsId"))->Value()));
    };
    // Assignments follow the current item, and prices follow the current assignment.
    m_assignments->SetMasterSource(m_items, QStringLiteral("Id"));

    m_prices = NewTable(QStringLiteral("PIECEWORKCOST"));
    m_prices->SetIndexName(QStringLiteral("IDate"));
    m_prices->SetAutoIncrement(QStringLiteral("Id"));
    m_prices->SetMasterSource(m_assignments, QStringLiteral("Id"));

    InstallItemRules();
    InstallAssignmentRules();
    InstallPriceRules();
}

TDmPieceWork::~TDmPieceWork() = default;

void TDmPieceWork::Open()
{
    // The store is rebuilt before any table opens, so the calculated fields worked out on opening
    // already see the descriptions.
    m_measures->clear();
    for (const TPieceWorkChoice& c : MeasureChoices()) {
        // The text shown in the grid is the description alone.
        const QString code = c.value.toString();
        // Keyed by the upper-cased code, with the description alone as the value. For example,
        // "Metre  (m)" is stored under "M" as "Metre".
        m_measures->insert(code.toUpper(), c.text.left(c.text.lastIndexOf(QStringLiteral("  ("))));
    }
    // Only closed tables are opened, master before details, so calling Open again keeps tables
    // that are already open.
    for (TEnhTable* t : {m_items, m_assignments, m_prices})
        if (!t->Active()) t->Open();
    m_items->First();
}

bool TDmPieceWork::ItemShown() const
{
    // Also true while a first row is being typed into an empty table.
    return m_items->Active() && (m_items->IsEditing() || !m_items->IsEmpty());
}

bool TDmPieceWork::AssignmentShown() const
{
    return m_assignments->Active() && (m_assignments->IsEditing() || !m_assignments->IsEmpty());
}

void TDmPieceWork::InstallItemRules()
{
    TEnhTable* t = m_items;
    t->BeforePost += [](TEnhDataSet* ds) {
        RequireText(ds->FieldByName(QStringLiteral("Name")));
        RequireText(ds->FieldByName(QStringLiteral("MesCode")));
    };
    // Pending price and assignment edits are saved first, in that order, detail before its master.
    t->BeforeDelete += [this](TEnhDataSet* ds) {
        // What is being typed under the item is saved first, so that the
        // checks below see it.
        m_prices->CheckBrowseMode();
        m_assignments->CheckBrowseMode();
        const QVariant id = ds->FieldByName(QStringLiteral("Id"))->Value();
        // An item with subcontractors stays, without a word.
        if (Database()->Exists(Database()->Expand(QStringLiteral("SELECT 1 FROM {PIECEWORKPERSON} WHERE {PWId} = ?")),
                               {id}))
            Abort();
        CheckItemHasNoRows(Database(), id.toInt());
    };
    t->AfterOpen += [this](TEnhDataSet* ds) {
        // The unit chosen in the grid by its text.
        ds->FieldByName(QStringLiteral("MesText"))->OnChange = [this](TField* f) {
            // A text that matches no choice leaves MesCode unchanged. Each change queries FMEASURE
            // again.
            if (const std::optional<QVariant> code = ValueOf(MeasureChoices(), f->AsString()))
                m_items->FieldByName(QStringLiteral("MesCode"))->SetValue(*code);
        };
    };
}

void TDmPieceWork::InstallAssignmentRules()
{
    TEnhTable* t = m_assignments;
    t->BeforeInsert += [this](TEnhDataSet*) {
        // A pending item is saved before the check, so the Id copied in OnNewRecord is that of a
        // saved row.
        m_items->CheckBrowseMode();
        if (!ItemShown()) throw VareloError(QStringLiteral("Δεν έχει οριστεί το Συνεργείο - Φατούρα"));
    };
    t->OnNewRecord += [this](TEnhDataSet* ds) {
        ds->FieldByName(QStringLiteral("PWId"))->SetValue(m_items->FieldByName(QStringLiteral("Id"))->Value());
    };
    t->BeforePost += [this](TEnhDataSet* ds) {
        const TField* person = ds->FieldByName(QStringLiteral("PrsId"));
        if (person->IsNull()) return; // the required-field check names it
        // One assignment per subcontractor and item: the price look-up
        // finds one.
        QString sql = QStringLiteral("SELECT 1 FROM {PIECEWORKPERSON} WHERE {PWId} = ? AND {PrsId} = ?");
        QVariantList values{ds->FieldByName(QStringLiteral("PWId"))->Value(), person->Value()};
        if (ds->State() == TDataSetState::Edit) {
            sql += QStringLiteral(" AND {Id} <> ?");
            values << ds->FieldByName(QStringLiteral("Id"))->Value();
        }
        if (Database()->Exists(Database()->Expand(sql), values))
            throw TFieldError(QStringLiteral("Ο Υπεργολάβος έχει ήδη οριστεί στη Φατούρα"), ds,
                              QStringLiteral("PrsId"));
    };
    t->BeforeDelete += [this](TEnhDataSet* ds) {
        m_prices->CheckBrowseMode();
        // An assignment that has prices is refused, naming the reason.
        if (Database()->Exists(Database()->Expand(QStringLiteral("SELECT 1 FROM {PIECEWORKCOST} WHERE {PwPId} = ?")),
                               {ds->FieldByName(QStringLiteral("Id"))->Value()}))
            throw VareloError(QStringLiteral("Εχουν οριστεί οικονομικά στοιχεία του Υπεργολάβου, αδύνατος η διαγραφή"));
    };
    t->AfterOpen += [this](TEnhDataSet* ds) {
        // A subcontractor is what an assignment is for.
        ds->FieldByName(QStringLiteral("PrsId"))->SetRequired(true);
        ds->FieldByName(QStringLiteral("PrsName"))->OnChange = [this](TField* f) {
            // Only a text from the subcontractor list sets PrsId. Anything else leaves the current
            // id as it was.
            if (const std::optional<QVariant> id = ValueOf(SubcontractorChoices(), f->AsString()))
                m_assignments->FieldByName(QStringLiteral("PrsId"))->SetValue(*id);
        };
    };
}

void TDmPieceWork::InstallPriceRules()
{
    TEnhTable* t = m_prices;
    t->BeforeInsert += [this](TEnhDataSet*) {
        // A pending assignment is saved first, so the new price takes the Id of a saved
        // assignment.
        m_assignments->CheckBrowseMode();
        if (!AssignmentShown()) throw VareloError(QStringLiteral("Δεν έχει οριστεί ο Υπεργολάβος"));
    };
    t->OnNewRecord += [this](TEnhDataSet* ds) {
        ds->FieldByName(QStringLiteral("PwPId"))->SetValue(m_assignments->FieldByName(QStringLiteral("Id"))->Value());
        // A new price defaults to today.
        ds->FieldByName(QStringLiteral("Date"))->SetValue(QDate::currentDate());
    };
    t->AfterOpen += [](TEnhDataSet* ds) {
        for (const char* f : {"Quantity", "Price"})
            SetFloatFormat(ds->FieldByName(QLatin1String(f)), 2, false, true);
    };
}

std::optional<double> TDmPieceWork::PriceInForce(int itemId, int personId, const QDate& day) const
{
    // An invalid day gives nothing without a query.
    if (!day.isValid()) return std::nullopt;
    // Of two prices of one day, the one entered last (the greater Id).
    QSqlQuery q =
        Database()->Exec(Database()->Expand(QStringLiteral("SELECT c.{Price} FROM {PIECEWORKCOST} c "
                                                           "JOIN {PIECEWORKPERSON} p ON p.{Id} = c.{PwPId} "
                                                           "JOIN {PIECEWORK} w ON w.{Id} = p.{PWId} "
                                                           "WHERE w.{Id} = ? AND p.{PrsId} = ? AND c.{Date} <= ? "
                                                           "ORDER BY c.{Date} DESC, c.{Id} DESC")),
                         {itemId, personId, day});
    // The first row is the price in force. For example, with prices on days 1 and 10 of a month
    // and a query for day 5, the row of day 1 is returned. With only a row of day 10, nothing is
    // returned.
    if (!q.next()) return std::nullopt;
    return q.value(0).toDouble();
}

void TDmPieceWork::CheckSubcontractorNotInUse(TEnhDatabase* db, int personId)
{
    // Static and given its database, so it can be called without a module, for example before a
    // person is deleted.
    if (db->Exists(db->Expand(QStringLiteral("SELECT 1 FROM {PIECEWORKPERSON} WHERE {PrsId} = ?")), {personId}))
        throw VareloError(QStringLiteral("Το πρόσωπο έχει οριστεί σαν υπεργολάβος σε Φατούρα - Συνεργείο"));
}

TPieceWorkFound TDmPieceWork::Locate(int itemId, int personId, const QDate& day)
{
    // Opens the tables on demand. A pending item edit is saved before the cursor moves.
    if (!m_items->Active()) Open();
    m_items->CheckBrowseMode();
    if (!m_items->Locate(QStringLiteral("Id"), {itemId})) return TPieceWorkFound::Nothing;
    // The search runs among the assignments of the item just located, because the detail follows
    // its master.
    if (!m_assignments->Locate(QStringLiteral("PrsId"), {personId})) return TPieceWorkFound::Item;
    const QVariant inForce = Database()->Scalar(
        Database()->Expand(QStringLiteral("SELECT {Id} FROM {PIECEWORKCOST} WHERE {PwPId} = ? AND {Date} <= ? "
                                          "ORDER BY {Date} DESC, {Id} DESC")),
        {m_assignments->FieldByName(QStringLiteral("Id"))->Value(), day});
    // When no price is dated on or before the day, or the found row cannot be located, the grid
    // stands on the first price in date order.
    if (inForce.isNull() || !inForce.isValid() || !m_prices->Locate(QStringLiteral("Id"), {inForce})) m_prices->First();
    return TPieceWorkFound::Assignment;
}

QList<TPieceWorkChoice> TDmPieceWork::MeasureChoices() const
{
    QList<TPieceWorkChoice> choices;
    QSqlQuery q = Database()->Exec(
        Database()->Expand(QStringLiteral("SELECT {MesCode}, {MesDescription} FROM {FMEASURE} ORDER BY {MesCode}")));
    while (q.next()) {
        // Codes are trimmed, so the stored value and the text agree with the trimmed code that the
        // calculated field looks up.
        const QString code = q.value(0).toString().trimmed();
        choices << TPieceWorkChoice{code, ChoiceText(q.value(1).toString(), code)};
    }
    return choices;
}

QList<TPieceWorkChoice> TDmPieceWork::SubcontractorChoices() const
{
    QList<TPieceWorkChoice> choices;
    // Only persons whose category has PieceWorker set, bound as a parameter, and only those with
    // an id. They are ordered by name, then code.
    QSqlQuery q = Database()->Exec(Database()->Expand(QStringLiteral(
                                       "SELECT p.{Id}, p.{CD}, p.{FIRM} FROM {PERSONS} p "
                                       "JOIN {PRSCAT} c ON c.{CD} = p.{CAT_CD} "
                                       "WHERE c.{PieceWorker} = ? AND p.{Id} IS NOT NULL ORDER BY p.{FIRM}, p.{CD}")),
                                   {true});
    while (q.next()) {
        const int id = q.value(0).toInt();
        // Fills the name cache as it goes, so the label and grid names of these persons need no
        // further query.
        m_names->insert(id, q.value(2).toString());
        choices << TPieceWorkChoice{id, ChoiceText(q.value(2).toString(), q.value(1).toString())};
    }
    return choices;
}

QStringList TDmPieceWork::MeasureTexts() const
{
    return Texts(MeasureChoices());
}

QStringList TDmPieceWork::SubcontractorTexts() const
{
    return Texts(SubcontractorChoices());
}

QString TDmPieceWork::CurrentItemName() const
{
    return ItemShown() ? m_items->FieldByName(QStringLiteral("Name"))->AsString() : QString();
}

QString TDmPieceWork::CurrentSubcontractorName() const
{
    // Empty when no assignment is shown. Otherwise the name comes through the shared cache.
    return AssignmentShown() ? PersonName(m_assignments->FieldByName(QStringLiteral("PrsId"))->Value()) : QString();
}

QString TDmPieceWork::PersonName(const QVariant& id) const
{
    return NameOf(Database(), *m_names, id);
}

} // namespace varelo
