#include "dmpieceworktrans.h"

#include "core/fieldhelpers.h"
#include "core/formats.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/unitofwork.h"
#include "data/vareloerror.h"
#include "labour/dmpiecework.h"
#include "labour/employeework.h"
#include "labour/payrunledger.h"
#include "money/rounding.h"

#include <QScopedValueRollback>
#include <QSqlQuery>

namespace varelo {

namespace {

const QString MonthMessage = QStringLiteral("Στις 2 ημερομηνίες το Ετος και ο Μήνας πρέπει να ταυτίζονται");

QString BehindText(const QDate& day)
{
    return QStringLiteral("Υπάρχει κίνηση μισθοδοσίας μετά την %1").arg(FormatDate(day));
}

// "%.2n": two decimals with the thousands grouped.
QString N2(double v)
{
    return FormatFloat(QStringLiteral("#,##0.00"), v);
}

QString NameOf(TEnhDatabase* db, QHash<int, QString>& names, const char* sql, const QVariant& id)
{
    if (id.isNull()) return {};
    const int key = id.toInt();
    const auto found = names.constFind(key);
    if (found != names.constEnd()) return *found;
    const QString name = db->Scalar(db->Expand(QString::fromUtf8(sql)), {key}).toString();
    names.insert(key, name);
    return name;
}

const char* const ItemNameSql = "SELECT {Name} FROM {PIECEWORK} WHERE {Id} = ?";
const char* const PersonNameSql = "SELECT {FIRM} FROM {PERSONS} WHERE {Id} = ?";

QList<TPieceWorkChoice> Choices(TEnhDatabase* db, const char* sql, QHash<int, QString>& names, bool withCode,
                                const QVariantList& values = {})
{
    QList<TPieceWorkChoice> choices;
    QSqlQuery q = db->Exec(db->Expand(QString::fromUtf8(sql)), values);
    while (q.next()) {
        const int id = q.value(0).toInt();
        const QString name = q.value(1).toString();
        names.insert(id, name);
        // Two of one name stay apart by their code, or their number.
        const QString tag = withCode ? q.value(2).toString().trimmed() : QString::number(id);
        choices << TPieceWorkChoice{id, QStringLiteral("%1  (%2)").arg(name.trimmed(), tag)};
    }
    return choices;
}

QStringList Texts(const QList<TPieceWorkChoice>& choices)
{
    QStringList texts;
    for (const TPieceWorkChoice& c : choices)
        texts << c.text;
    return texts;
}

} // namespace

void CheckItemHasNoRows(TEnhDatabase* db, int itemId)
{
    if (db->Exists(db->Expand(QStringLiteral("SELECT 1 FROM {PIECEWORKTRANS} WHERE {PieceWorkId} = ?")), {itemId}))
        throw VareloError(QStringLiteral("Υπάρχουν κινήσεις φατούρας"));
}

void CheckPersonHasNoRows(TEnhDatabase* db, int personId)
{
    if (db->Exists(db->Expand(QStringLiteral("SELECT 1 FROM {PIECEWORKTRANS} WHERE {PrsId} = ?")), {personId}))
        throw VareloError(QStringLiteral("Υπάρχουν κινήσεις Συνεργείων - Φατούρας"));
}

TDmPieceWorkTrans::TDmPieceWorkTrans(TEnhDatabase* db) : TDataModule(db)
{
    m_pieceWork = new TDmPieceWork(db);
    m_pieceWork->setParent(this);
    m_rows = NewTable(QStringLiteral("PIECEWORKTRANS"));
    m_rows->SetIndexName(QStringLiteral("IDate"));
    // The names of the item and of the subcontractor, beside their ids; the
    // grid chooses them by these.
    m_rows->AddCalcField(QStringLiteral("PieceWorkName"), TFieldType::String);
    m_rows->AddCalcField(QStringLiteral("PrsName"), TFieldType::String);
    m_rows->OnCalcFields += [items = m_itemNames, persons = m_personNames, db](TEnhDataSet* ds) {
        ds->FieldByName(QStringLiteral("PieceWorkName"))
            ->SetValue(NameOf(db, *items, ItemNameSql, ds->FieldByName(QStringLiteral("PieceWorkId"))->Value()));
        ds->FieldByName(QStringLiteral("PrsName"))
            ->SetValue(NameOf(db, *persons, PersonNameSql, ds->FieldByName(QStringLiteral("PrsId"))->Value()));
    };
    // The day, the span, the item and the subcontractor of the row last saved
    // start the next one.
    m_rows->SetCarryFields(QStringLiteral("Date;DateEos;PieceWorkId;PrsId"));
    m_unit = std::make_unique<TUnitOfWork>(m_rows);
    InstallRules();
}

TDmPieceWorkTrans::~TDmPieceWorkTrans() = default;

void TDmPieceWorkTrans::OpenProject(int projectId)
{
    if (projectId == m_project && m_rows->Active()) return;
    m_rows->CheckBrowseMode();
    m_project = projectId;
    m_rows->SetFilter(Database()->Expand(QStringLiteral("{ContractId} = ?")), {projectId},
                      {QStringLiteral("ContractId")});
    if (!m_rows->Active()) m_rows->Open();
    m_rows->First();
}

void TDmPieceWorkTrans::Reread()
{
    m_itemNames->clear();
    m_personNames->clear();
    if (m_rows->Active() && !m_rows->IsEditing()) m_rows->Refresh();
}

bool TDmPieceWorkTrans::Ask(const QString& question) const
{
    return OnQuestion && OnQuestion(question);
}

void TDmPieceWorkTrans::Inform(const QString& message) const
{
    if (OnInformation) OnInformation(message);
}

QList<TPieceWorkChoice> TDmPieceWorkTrans::ItemChoices() const
{
    return Choices(Database(), "SELECT {Id}, {Name} FROM {PIECEWORK} ORDER BY {Name}, {Id}", *m_itemNames, false);
}

QList<TPieceWorkChoice> TDmPieceWorkTrans::PersonChoices() const
{
    // Every person may be chosen; the subcontractors of the row's item come
    // first, so that the usual choice is at the top of a long list.
    const QVariant item = m_rows->Active() ? m_rows->FieldByName(QStringLiteral("PieceWorkId"))->Value() : QVariant();
    return Choices(Database(),
                   "SELECT p.{Id}, p.{FIRM}, p.{CD} FROM {PERSONS} p WHERE p.{Id} IS NOT NULL ORDER BY "
                   "CASE WHEN EXISTS (SELECT 1 FROM {PIECEWORKPERSON} a WHERE a.{PWId} = ? AND a.{PrsId} = p.{Id}) "
                   "THEN 0 ELSE 1 END, p.{FIRM}, p.{CD}",
                   *m_personNames, true, {item.isNull() ? QVariant(0) : QVariant(item.toInt())});
}

QStringList TDmPieceWorkTrans::ItemTexts() const
{
    return Texts(ItemChoices());
}

QStringList TDmPieceWorkTrans::PersonTexts() const
{
    return Texts(PersonChoices());
}

bool TDmPieceWorkTrans::BehindPayRun(const QVariant& person, const QDate& day) const
{
    if (person.isNull() || !day.isValid()) return false;
    return TPayRunLedger(Database(), TPayRunOwner::Crew)
        .SettledOnOrAfter(person.toInt(), day, SettlementTypes(TPayRunOwner::Crew));
}

void TDmPieceWorkTrans::Value()
{
    QScopedValueRollback guard(m_computing, true);
    const TField* price = m_rows->FieldByName(QStringLiteral("UnitPrice"));
    const TField* quantity = m_rows->FieldByName(QStringLiteral("Quantity"));
    TField* cost = m_rows->FieldByName(QStringLiteral("Cost"));
    if (price->IsNull() || quantity->IsNull())
        cost->Clear();
    else
        cost->SetValue(RoundAmount(price->AsFloat() * quantity->AsFloat(), 2));
}

void TDmPieceWorkTrans::TakePrice()
{
    const TField* item = m_rows->FieldByName(QStringLiteral("PieceWorkId"));
    const TField* person = m_rows->FieldByName(QStringLiteral("PrsId"));
    const TField* date = m_rows->FieldByName(QStringLiteral("Date"));
    TField* price = m_rows->FieldByName(QStringLiteral("UnitPrice"));
    {
        QScopedValueRollback guard(m_computing, true);
        if (item->IsNull() || person->IsNull() || date->IsNull()) {
            price->Clear();
        } else if (const std::optional<double> found =
                       m_pieceWork->PriceInForce(item->AsInteger(), person->AsInteger(), date->AsDate())) {
            price->SetValue(*found);
        } else {
            // The price stays as it was, for the user to type one.
            Inform(QStringLiteral("Δεν βρέθηκ η τιμή μονάδας"));
        }
    }
    Value();
}

void TDmPieceWorkTrans::InstallRules()
{
    TEnhTable* r = m_rows;
    r->OnNewRecord += [this](TEnhDataSet* ds) {
        QScopedValueRollback guard(m_computing, true);
        ds->FieldByName(QStringLiteral("ContractId"))->SetValue(m_project);
        ds->FieldByName(QStringLiteral("Date"))->SetValue(QDate::currentDate());
    };
    // The carried item, subcontractor and day set no field through its
    // reactions: the price in force is taken once they are in place.
    r->AfterInsert += [this](TEnhDataSet*) {
        if (!m_rows->FieldByName(QStringLiteral("PieceWorkId"))->IsNull() &&
            !m_rows->FieldByName(QStringLiteral("PrsId"))->IsNull())
            TakePrice();
    };
    // A row behind a settlement is paid: it is not edited any more.
    r->BeforeEdit += [this](TEnhDataSet* ds) {
        const QDate day = ds->FieldByName(QStringLiteral("Date"))->AsDate();
        if (BehindPayRun(ds->FieldByName(QStringLiteral("PrsId"))->Value(), day)) throw VareloError(BehindText(day));
    };
    r->AfterEdit += [this](TEnhDataSet* ds) {
        m_editedPerson = ds->FieldByName(QStringLiteral("PrsId"))->Value();
        m_editedDay = ds->FieldByName(QStringLiteral("Date"))->AsDate();
    };
    r->BeforePost += [this](TEnhDataSet* ds) {
        CheckBeforePost(ds);
        m_inserting = ds->State() == TDataSetState::Insert;
    };
    // Asked before the delete starts; the balance follows inside its
    // transaction.
    r->BeforeDelete += [this](TEnhDataSet* ds) {
        if (BehindPayRun(ds->FieldByName(QStringLiteral("PrsId"))->Value(),
                         ds->FieldByName(QStringLiteral("Date"))->AsDate()) &&
            !Ask(QStringLiteral("Η Συνολική Αξία της εγγραφής θα ενημερώσει το υπόλοιπο της τελευταίας "
                                "μισθοδοσίας.\rΝα γίνει η διαγραφή;")))
            Abort();
    };

    // Inside the row's transaction, where another workstation's pay run can
    // no longer slip in between, whether the row lies behind one is asked
    // again: an insert credits the settlement, an edit may neither change a
    // paid row nor move a row behind a pay run, a delete debits it.
    m_unit->OnApply += [this](TEnhDataSet* ds) {
        if (m_inserting) {
            Adjust(ds, true);
            return;
        }
        if (BehindPayRun(m_editedPerson, m_editedDay)) throw VareloError(BehindText(m_editedDay));
        const QDate day = ds->FieldByName(QStringLiteral("Date"))->AsDate();
        if (BehindPayRun(ds->FieldByName(QStringLiteral("PrsId"))->Value(), day)) throw VareloError(BehindText(day));
    };
    m_unit->OnApplyDelete += [this](TEnhDataSet* ds) { Adjust(ds, false); };

    r->AfterOpen += [this](TEnhDataSet* ds) {
        for (const char* f : {"Quantity", "UnitPrice", "Cost"})
            SetFloatFormat(ds->FieldByName(QLatin1String(f)), 2, false, true);
        // The subcontractor is part of the key and what the price and the
        // pay runs go by.
        ds->FieldByName(QStringLiteral("PrsId"))->SetRequired(true);
        ds->FieldByName(QStringLiteral("PieceWorkId"))->OnChange = [this](TField*) {
            if (m_computing) return;
            // Another item: its subcontractor is chosen again.
            {
                QScopedValueRollback guard(m_computing, true);
                m_rows->FieldByName(QStringLiteral("PrsId"))->Clear();
                m_rows->FieldByName(QStringLiteral("UnitPrice"))->Clear();
            }
            Value();
        };
        for (const char* f : {"Date", "PrsId"})
            ds->FieldByName(QLatin1String(f))->OnChange = [this](TField*) {
                if (!m_computing) TakePrice();
            };
        for (const char* f : {"Quantity", "UnitPrice"})
            ds->FieldByName(QLatin1String(f))->OnChange = [this](TField*) {
                if (!m_computing) Value();
            };
        // The grid chooses the item and the subcontractor by their texts.
        ds->FieldByName(QStringLiteral("PieceWorkName"))->OnChange = [this](TField* f) {
            for (const TPieceWorkChoice& c : ItemChoices())
                if (c.text == f->AsString()) {
                    m_rows->FieldByName(QStringLiteral("PieceWorkId"))->SetValue(c.value);
                    return;
                }
        };
        ds->FieldByName(QStringLiteral("PrsName"))->OnChange = [this](TField* f) {
            for (const TPieceWorkChoice& c : PersonChoices())
                if (c.text == f->AsString()) {
                    m_rows->FieldByName(QStringLiteral("PrsId"))->SetValue(c.value);
                    return;
                }
        };
    };
}

void TDmPieceWorkTrans::CheckBeforePost(TEnhDataSet* ds)
{
    auto field = [ds](const char* f) { return ds->FieldByName(QLatin1String(f)); };
    if (!SpanDayCount(field("Date")->AsDate(), field("DateEos")->AsDate())) throw VareloError(MonthMessage);
    const QDate day = field("Date")->AsDate();
    const bool behind = BehindPayRun(field("PrsId")->Value(), day);
    if (ds->State() == TDataSetState::Insert) {
        if (behind && !Ask(QStringLiteral("Υπάρχει κίνηση μισθοδοσίας μετά την %1\rΗ Συνολική Αξία της εγγραφής θα "
                                          "ενημερώσει το υπόλοιπο της τελευταίας μισθοδοσίας.\rΝα γίνει η εισαγωγή;")
                               .arg(FormatDate(day))))
            Abort();
    } else if (behind) {
        // An edit that moves the row behind a pay run (another day, another
        // subcontractor) would leave it unpaid.
        throw VareloError(BehindText(day));
    }
}

void TDmPieceWorkTrans::Adjust(TEnhDataSet* ds, bool inserted)
{
    const QDate day = ds->FieldByName(QStringLiteral("Date"))->AsDate();
    const QVariant person = ds->FieldByName(QStringLiteral("PrsId"))->Value();
    if (!BehindPayRun(person, day)) return;
    const QList<int> types = SettlementTypes(TPayRunOwner::Crew);
    const double cost = ds->FieldByName(QStringLiteral("Cost"))->AsFloat();
    TPayRunLedger(Database(), TPayRunOwner::Crew)
        .Adjust(person.toInt(), types, inserted ? cost : -cost,
                (inserted ? QStringLiteral("Ποσό %1 πιστώθηκε από εισαγωγή κίνησης της %2\r")
                          : QStringLiteral("Ποσό %1 χρεώθηκε από διαγραφή κίνησης της %2\r"))
                    .arg(N2(cost), FormatDate(day)));
}

} // namespace varelo
