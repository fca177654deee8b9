/*
 * Builds a whole demo office into a data folder that has no persons or documents yet. Companies,
 * reference tables, banks, persons, partners, projects, cost centers and materials are written
 * first. Then come dated documents with their payments, cash and bank moves of no document, and
 * finally labour, machines and piece work. TBuilder keeps in memory what later steps draw on
 * (persons by role, materials, supplier codes, bank accounts and branches, projects per company),
 * so the steps must run in Run's order. All randomness comes from one TRandom seeded from the
 * options, so a seed repeats the office. The file also provides the tax-number check digit and
 * Greek IBAN helpers.
 */
#include "demooffice.h"

#include "demolabour.h"
#include "demomachines.h"
#include "demopiecework.h"
#include "demorandom.h"
#include "demotexts.h"

#include "core/datafolder.h"
#include "core/nonecode.h"
#include "core/parameters.h"
#include "core/referencedata.h"
#include "data/bulkinsert.h"
#include "data/enhdatabase.h"
#include "data/schema.h"
#include "data/vareloerror.h"
#include "housekeeping/maintenance.h"
#include "masters/projects.h"
#include "money/currency.h"
#include "money/moneyconstants.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <cmath>
#include <memory>

namespace varelo {

using namespace DemoTexts;

namespace {

// Documents written per transaction: big enough that committing costs little,
// small enough that a stop loses little and the server's memory stays low.
constexpr int DocumentsPerTransaction = 5'000;

// Rounds to cents, halves away from zero, as std::round does.
double R2(double v) { return std::round(v * 100.0) / 100.0; }

// The role sets the category's flags in PRSCAT and how names are made. m_roles is keyed by
// int(role).
enum class TRole { Supplier, Customer, Subcontractor, Worker, Office, Public };

struct TCategory {
    const char* code;
    const char* description;
    TRole role;
    // How many persons the category gets. The prefix starts their codes, followed by a 4-digit
    // number, as in ΠΡ0001.
    int count;
    const char* prefix;
};

// The categories and how many persons each has: about 2,000 in all.
const TCategory Categories[] = {
    {"ΠΡΜ", "Προμηθευτές υλικών", TRole::Supplier, 700, "ΠΡ"},
    {"ΠΕΛ", "Πελάτες", TRole::Customer, 600, "ΠΕ"},
    {"ΥΠΓ", "Υπεργολάβοι - Συνεργεία", TRole::Subcontractor, 150, "ΥΠ"},
    {"ΕΡΓ", "Εργατοτεχνίτες", TRole::Worker, 450, "ΕΡ"},
    {"ΥΠΑ", "Υπάλληλοι γραφείου", TRole::Office, 50, "ΥΑ"},
    {"ΔΗΜ", "Δημόσιοι φορείς", TRole::Public, 50, "ΔΗ"},
};

// What later steps need to know about a person that the PERSONS row alone does not give them.
struct TPerson {
    QString code;
    QString name;
    QString iban;
    // An index into SupplierTrades for suppliers and into SubcontractorTrades for subcontractors;
    // 0 for other roles.
    int trade = 0;
    QList<int> supplierCodes; // indexes into the supplier-code list
    // The invoice number the person's next document gets. It starts at 1 to 3000 and rises by one
    // per document, sales included.
    int nextInvoice = 0;
};

struct TMaterial {
    QString code;
    QString description;
    // The base price before the yearly rise, and the typical quantity of one invoice line.
    double price = 0;
    double quantity = 0;
    bool whole = true; // counted in pieces, bags, rolls
};

struct TSupplierCode {
    QString code;
    // An index into m_materials.
    int material = 0;
};

struct TAccount {
    // A bank code of BANKS together with an account Cd of BANKS1 under it.
    QString bank;
    QString account;
};

// The transaction types of the demo, by subsystem: code, description, effect
// on the person (Prs), on the partner, on the cash and on the bank.
struct TTypeRow {
    const char* code;
    const char* description;
    const char* subsystem;
    // A null value leaves the column NULL, for the accounts the type does not touch.
    QVariant prs, partner, cash, banks;
};

class TBuilder {
public:
    // The generator is seeded once here. Every later draw depends on the order of the calls that
    // follow.
    TBuilder(TEnhDatabase* db, const TDemoOptions& options, const TDemoProgress& progress)
        : m_db(db), m_options(options), m_random(options.seed), m_progress(progress)
    {
        m_until = options.until.isValid() ? options.until : QDate::currentDate();
        // The office's five years: m_first is m_until moved back five years and forward a day, so
        // both ends count.
        m_first = m_until.addYears(-5).addDays(1);
    }

    TDemoCounts Run()
    {
        // Checked before anything is written, so a refused run leaves the database untouched.
        CheckEmpty();
        Step(QStringLiteral("Εταιρείες και πίνακες αναφοράς"), 0, 1);
        {
            TTransaction tx(m_db);
            Companies();
            ReferenceTables();
            Banks();
            tx.Commit();
        }
        Step(QStringLiteral("Πρόσωπα"), 0, 1);
        {
            TTransaction tx(m_db);
            // Persons come after Banks, because each person's IBAN is built on a branch from
            // m_branches.
            Persons();
            Partners();
            tx.Commit();
        }
        Step(QStringLiteral("Έργα και κέντρα κόστους"), 0, 1);
        {
            TTransaction tx(m_db);
            Projects();
            CostCenters();
            tx.Commit();
        }
        // Each tree is reindexed once its project and cost-center rows are committed.
        TTreeCodes(m_db, TTreeCodeKind::Projects).Reindex();
        TTreeCodes(m_db, TTreeCodeKind::CostCenters).Reindex();
        {
            TTransaction tx(m_db);
            // Sets each company's default-project parameter to its first project. Projects()
            // guarantees the list is not empty.
            for (int company = 1; company <= 3; ++company)
                m_db->Exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4 = ?")
                               .arg(m_db->Ident(QStringLiteral("PRMS")), m_db->Ident(QStringLiteral("PrmVal")),
                                    m_db->Ident(QStringLiteral("COMPANY_CD")), m_db->Ident(QStringLiteral("CD"))),
                           {m_companyProjects[company].first(), company, Param::DefaultProject});
            tx.Commit();
        }
        Step(QStringLiteral("Υλικά"), 0, 1);
        {
            TTransaction tx(m_db);
            Materials();
            tx.Commit();
        }
        // Documents draw on persons, materials and accounts. Labour comes after them, and then the
        // numbering is rebuilt over everything written.
        Documents();
        FreeMovements();
        Labour();
        Step(QStringLiteral("Αρίθμηση εγγραφών"), 0, 1);
        RebuildNumbering(m_db);
        Step(QStringLiteral("Στατιστικά δεικτών"), 0, 1);
        UpdateStatistics(m_db);
        Step(QStringLiteral("Ολοκληρώθηκε"), 1, 1);
        return m_counts;
    }

private:
    void Step(const QString& step, qint64 done, qint64 total)
    {
        if (m_progress)
            m_progress(step, done, total);
    }

    // Expands the braced names in the text for the database in use.
    QString Sql(const QString& text) const { return m_db->Expand(text); }

    void CheckEmpty()
    {
        // Any person or any document refuses the build, so the demo is never mixed into real data.
        if (m_db->Exists(QStringLiteral("SELECT 1 FROM {PERSONS}")) ||
            m_db->Exists(QStringLiteral("SELECT 1 FROM {PRSTRN}")))
            throw VareloError(QStringLiteral("Η βάση δεδομένων έχει ήδη πρόσωπα ή παραστατικά: το δοκιμαστικό "
                                             "γραφείο γράφεται μόνο σε νέο φάκελο δεδομένων"));
    }

    // A date within the five years, entered a few days after it happened.
    QDate Entered(const QDate& date) { return qMin(m_until, date.addDays(m_random.Below(4))); }

    // A tax number no other person or partner has.
    QString NewTaxNumber(bool firm)
    {
        // Draws until the number is unused by any person or partner, since m_taxNumbers is shared
        // by both.
        for (;;) {
            // Firms start with 09 or 08 and natural persons with 1. Random digits then fill the
            // number up to 8 before the check digit is added.
            const QString first = firm ? QStringLiteral("0%1").arg(m_random.Below(2) ? 9 : 8) : QStringLiteral("1");
            const QString afm = TaxNumberWithCheckDigit(first + m_random.Digits(8 - int(first.size())));
            if (!m_taxNumbers.contains(afm)) {
                m_taxNumbers.insert(afm);
                return afm;
            }
        }
    }

    // A 10-digit number starting with 2.
    QString Phone() { return QStringLiteral("2") + m_random.Digits(9); }

    QString PersonName(bool female)
    {
        // One index picks from both surname lists, so FemaleSurnames must be at least as long as
        // MaleSurnames.
        const int s = m_random.Below(int(MaleSurnames().size()));
        const QString surname = female ? FemaleSurnames().at(s) : MaleSurnames().at(s);
        const QString name = female ? m_random.Pick(FemaleNames()) : m_random.Pick(MaleNames());
        return surname + QLatin1Char(' ') + name;
    }

    // ------------------------------------------------------------ reference data

    void Companies()
    {
        // The names of companies 1 to 3, in order.
        const QStringList names{QStringLiteral("Τεχνική Κατασκευαστική Α.Ε."), QStringLiteral("Δομή Οικοδομική Ε.Π.Ε."),
                                QStringLiteral("Αφοί Ραφαηλίδη Ο.Ε.")};
        for (int c = 1; c <= 3; ++c) {
            // A company that already exists is renamed; a missing one is inserted. Either way its
            // parameters are then ensured.
            if (m_db->Exists(QStringLiteral("SELECT 1 FROM {COMPANIS} WHERE {CD} = ?"), {c}))
                m_db->Exec(Sql(QStringLiteral("UPDATE {COMPANIS} SET {DESCR} = ? WHERE {CD} = ?")), {names[c - 1], c});
            else
                m_db->Exec(Sql(QStringLiteral("INSERT INTO {COMPANIS} ({CD}, {DESCR}, {IN_DATE}) VALUES (?, ?, ?)")),
                           {c, names[c - 1], m_first});
            EnsureParameters(m_db, c);
        }
        m_counts.companies = 3;
    }

    void ReferenceTables()
    {
        // Codes, descriptions and subsystem 1 to 4 of each transaction type; the four values are
        // written to Prs, Partner, Cash and Banks.
        const QList<TTypeRow> types = {
            {"ΤΑΓ", "Τιμολόγιο αγοράς υλικών", "1", 1, {}, {}, {}},
            {"ΤΠΥ", "Τιμολόγιο υπεργολάβου", "1", 1, {}, {}, {}},
            {"ΠΙΣ", "Πιστωτικό προμηθευτή", "1", 0, {}, {}, {}},
            {"ΤΠΩ", "Λογαριασμός πελάτη", "1", 0, {}, {}, {}},
            {"ΑΠΔ", "Απόδειξη δαπάνης", "1", 1, {}, {}, {}},
            {"ΠΛΗ", "Πληρωμή προμηθευτή", "2", 0, {}, 0, {}},
            {"ΕΙΣ", "Είσπραξη από πελάτη", "2", 1, {}, 1, {}},
            {"ΚΕΙ", "Εισφορά συνεταίρου", "3", {}, 1, 1, {}},
            {"ΚΑΝ", "Ανάληψη συνεταίρου", "3", {}, 0, 0, {}},
            {"ΚΕΞ", "Γενικά έξοδα ταμείου", "3", {}, {}, 0, {}},
            {"ΚΚΤ", "Κατάθεση μετρητών σε τράπεζα", "3", {}, {}, 0, {}},
            {"ΒΚΑ", "Κατάθεση μετρητών", "4", {}, {}, {}, 1},
            {"ΒΑΝ", "Ανάληψη μετρητών", "4", {}, {}, {}, 0},
            {"ΒΕΙ", "Είσπραξη αξιογράφου", "4", {}, {}, {}, 1},
            {"ΒΠΛ", "Πληρωμή αξιογράφου", "4", {}, {}, {}, 0},
            {"ΒΜΕ", "Μεταφορά προς δικαιούχο", "4", {}, {}, {}, 0},
            {"ΒΜΠ", "Μεταφορά από πελάτη", "4", {}, {}, {}, 1},
            {"ΒΠΡ", "Προμήθειες και έξοδα τράπεζας", "4", {}, {}, {}, 0},
            {"ΒΤΟ", "Τόκοι καταθέσεων", "4", {}, {}, {}, 1},
        };
        // The insert text is expanded once and reused for every type.
        const QString type = Sql(QStringLiteral(
            "INSERT INTO {ACCTRNTB} ({CD}, {DESCR}, {SubSys}, {Prs}, {Partner}, {Cash}, {Banks}, {IN_DATE}) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const TTypeRow& t : types)
            m_db->Exec(type, {QString::fromUtf8(t.code), QString::fromUtf8(t.description),
                              QString::fromUtf8(t.subsystem), t.prs, t.partner, t.cash, t.banks, m_first});

        const char* const forms[][2] = {
            {"ΤΙΜ", "Τιμολόγιο"},          {"ΤΔΑ", "Τιμολόγιο - Δελτίο Αποστολής"},
            {"ΤΠΥ", "Τιμολόγιο Παροχής Υπηρεσιών"}, {"ΠΙΣ", "Πιστωτικό Τιμολόγιο"},
            {"ΑΛΠ", "Απόδειξη Λιανικής Πώλησης"},    {"ΑΠΥ", "Απόδειξη Παροχής Υπηρεσιών"},
            {"ΔΑΠ", "Δελτίο Αποστολής"},
        };
        for (const auto& f : forms)
            m_db->Exec(Sql(QStringLiteral("INSERT INTO {K_ENTYP} ({CD}, {DESCR}, {IN_DATE}) VALUES (?, ?, ?)")),
                       {QString::fromUtf8(f[0]), QString::fromUtf8(f[1]), m_first});

        // Payment ways get Cd "1" to "4" with 0, 30, 60 or 90 days. Document() dates a payment
        // (payWay − 1) × 30 days after its document, which matches these days.
        const QList<QPair<QString, int>> ways = {{QStringLiteral("Μετρητοίς"), 0},
                                                 {QStringLiteral("Επί πιστώσει 30 ημερών"), 30},
                                                 {QStringLiteral("Επί πιστώσει 60 ημερών"), 60},
                                                 {QStringLiteral("Επί πιστώσει 90 ημερών"), 90}};
        for (int i = 0; i < ways.size(); ++i)
            m_db->Exec(Sql(QStringLiteral("INSERT INTO {PAYWAY} ({Cd}, {DESCR}, {Days}, {IN_DATE}) VALUES (?, ?, ?, ?)")),
                       {QString::number(i + 1), ways[i].first, ways[i].second, m_first});

        // Customers and public bodies get the Customer flag and suppliers the Suplier flag.
        // Workers and office staff get Worker, and subcontractors get PieceWorker. No category is
        // a partner.
        for (const TCategory& c : Categories)
            m_db->Exec(Sql(QStringLiteral("INSERT INTO {PRSCAT} ({CD}, {DESCR}, {Customer}, {Suplier}, {Partner}, "
                                          "{Worker}, {PieceWorker}, {IN_DATE}) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")),
                       {QString::fromUtf8(c.code), QString::fromUtf8(c.description),
                        c.role == TRole::Customer || c.role == TRole::Public, c.role == TRole::Supplier, false,
                        c.role == TRole::Worker || c.role == TRole::Office, c.role == TRole::Subcontractor,
                        m_first});

        // Units of measure the materials are counted in.
        const char* const units[][2] = {{"ΚΙΛΟ", "Κιλό"}, {"ΤΕΜ", "Τεμάχιο"}, {"ΣΑΚΟΣ", "Σάκος"},
                                        {"Μ3", "Κυβικό μέτρο"}, {"Μ2", "Τετραγωνικό μέτρο"},
                                        {"ΜΕΤΡΟ", "Μέτρο"}, {"ΡΟΛΟ", "Ρολό"}};
        // Units are added only where the code is missing, so ones already in the folder are kept.
        for (const auto& u : units)
            if (!m_db->Exists(QStringLiteral("SELECT 1 FROM {FMEASURE} WHERE {MesCode} = ?"), {QString::fromUtf8(u[0])}))
                m_db->Exec(Sql(QStringLiteral("INSERT INTO {FMEASURE} ({MesCode}, {MesDescription}) VALUES (?, ?)")),
                           {QString::fromUtf8(u[0]), QString::fromUtf8(u[1])});

        // Codes are trimmed so that padded keys still match the "1" and "2" the documents use.
        QSqlQuery q = m_db->Exec(Sql(QStringLiteral("SELECT {CD}, {Perc} FROM {VATACC}")));
        while (q.next())
            m_vat.insert(q.value(0).toString().trimmed(), q.value(1).toDouble());
        // Document() prices with VAT codes 1 and 2, so a folder without either is refused here,
        // before any document is written.
        for (const char* code : {"1", "2"})
            if (!m_vat.contains(QLatin1String(code)))
                throw VareloError(QStringLiteral("Λείπει ο κωδικός ΦΠΑ %1").arg(QLatin1String(code)));
    }

    void Banks()
    {
        const char* const banks[][3] = {{"ΕΘΝ", "Εθνική Τράπεζα", "011"},
                                        {"ΠΕΙ", "Τράπεζα Πειραιώς", "017"},
                                        {"ΑΛΦ", "Alpha Bank", "014"},
                                        {"ΕΥΡ", "Eurobank", "026"}};
        // The bank directory's branches of these banks, where the persons'
        // accounts are too.
        TBulkInsert directory(m_db, QStringLiteral("BanksGR"),
                              {"Bank_HEBIC", "Bank_Name", "Branch", "Region", "Address", "Telefon", "IN_DATE"});
        for (const auto& b : banks)
            for (int i = 0; i < 8; ++i) {
                // Branch i of a bank gets 100 + 111·i + 0..99: 100–199 for i = 0, up to 877–976
                // for i = 7. The ranges do not overlap, so a bank's eight branch codes differ.
                const QString hebic = QString::fromUtf8(b[2]) + QStringLiteral("%1").arg(i * 111 + m_random.Below(100) + 100, 4, 10, QLatin1Char('0'));
                // The city index also moves with the number of branches already made, so each bank
                // spreads over different towns.
                const QString city = Cities().at((i * 5 + int(m_branches.size())) % Cities().size());
                directory.Add({hebic, QString::fromUtf8(b[1]), QStringLiteral("Κατάστημα %1").arg(city), city,
                               QStringLiteral("%1 %2").arg(m_random.Pick(Streets())).arg(m_random.Between(1, 120)),
                               Phone(), m_first});
                // The branches are listed bank by bank, eight each, in the order of the banks
                // table.
                m_branches << hebic;
            }
        directory.Flush();
        int bankIndex = 0;
        for (const auto& b : banks) {
            const QString code = QString::fromUtf8(b[0]);
            // Each bank's head branch is the first of its eight.
            const QString hebic = m_branches.at(8 * bankIndex++);
            m_db->Exec(Sql(QStringLiteral("INSERT INTO {BANKS} ({CD}, {DESCR}, {HEBIC}, {IN_DATE}) VALUES (?, ?, ?, ?)")),
                       {code, QString::fromUtf8(b[1]), hebic, m_first});
            // One or two accounts per bank: 01 is a current account and 02 a savings account.
            const int accounts = m_random.Between(1, 2);
            for (int a = 1; a <= accounts; ++a) {
                const QString number = m_random.Digits(14);
                const QString cd = QStringLiteral("0%1").arg(a);
                m_db->Exec(Sql(QStringLiteral("INSERT INTO {BANKS1} ({Bank_Cd}, {Cd}, {Account}, {DESCR}, {IBAN}, "
                                              "{IN_DATE}) VALUES (?, ?, ?, ?, ?, ?)")),
                           {code, cd, number, a == 1 ? QStringLiteral("Λογαριασμός όψεως") : QStringLiteral("Λογαριασμός ταμιευτηρίου"),
                            GreekIban(hebic.left(3), hebic.mid(3, 4), QStringLiteral("00") + number), m_first});
                // Security() chooses among these accounts by company, so their order matters.
                m_accounts << TAccount{code, cd};
            }
        }
    }

    void Persons()
    {
        TBulkInsert persons(m_db, QStringLiteral("PERSONS"),
                            {"Id", "CD", "FIRM", "AFM", "DOY", "CAT_CD", "RESP", "STR", "StrNo", "City", "ZIP_CD",
                             "Tel1", "IN_DATE", "Active", "Responsible", "AMika", "amka", "IkaSurname", "IkaName",
                             "FathName", "DateBirth", "MaritalStatus", "Speciality", "Comments"});
        // Ids run from 1 in category order, matching the order of m_persons.
        int id = 0;
        for (const TCategory& c : Categories) {
            // Filled with indexes into m_persons. PickPerson and the supplier loops use them.
            QList<int>& list = m_roles[int(c.role)];
            for (int i = 1; i <= c.count; ++i) {
                TPerson p;
                p.code = QStringLiteral("%1%2").arg(QString::fromUtf8(c.prefix)).arg(i, 4, 10, QLatin1Char('0'));
                // Suppliers and subcontractors are always firms. Customers are firms 40 % of the
                // time; no other role is.
                const bool firm = c.role == TRole::Supplier || c.role == TRole::Subcontractor ||
                                  (c.role == TRole::Customer && m_random.Chance(40));
                // Firms have no sex. Office staff are female 70 % of the time and other persons 15
                // %.
                const bool female = !firm && (c.role == TRole::Office ? m_random.Chance(70) : m_random.Chance(15));
                const int s = m_random.Below(int(MaleSurnames().size()));
                const QString surname = female ? FemaleSurnames().at(s) : MaleSurnames().at(s);
                const QString first = female ? m_random.Pick(FemaleNames()) : m_random.Pick(MaleNames());
                QVariant resp;
                switch (c.role) {
                case TRole::Supplier:
                    p.trade = m_random.Below(int(SupplierTrades().size()));
                    p.name = QStringLiteral("%1 %2 %3").arg(SupplierTrades().at(p.trade), surname,
                                                            m_random.Chance(50) ? QStringLiteral("Α.Ε.")
                                                                                : QStringLiteral("Ο.Ε."));
                    // A supplier's responsible person is another random name, not the owner whose
                    // surname names the firm.
                    resp = PersonName(m_random.Chance(30));
                    break;
                case TRole::Subcontractor:
                    p.trade = m_random.Below(int(SubcontractorTrades().size()));
                    p.name = QStringLiteral("%1 %2").arg(surname, SubcontractorTrades().at(p.trade));
                    resp = surname + QLatin1Char(' ') + first;
                    break;
                case TRole::Public:
                    p.name = QStringLiteral("Δήμος %1").arg(m_random.Pick(Cities()));
                    // The first 16 public bodies are municipalities. Later ones alternate between
                    // two other kinds by odd and even i, each with a town from Cities.
                    if (i > 16)
                        p.name = QStringLiteral("%1 %2").arg(i % 2 ? QStringLiteral("Σχολική Επιτροπή")
                                                                   : QStringLiteral("Νομικό Πρόσωπο Δήμου"),
                                                             Cities().at(i % Cities().size()));
                    break;
                case TRole::Customer:
                    p.name = firm ? QStringLiteral("%1 %2 Ε.Π.Ε.").arg(surname, m_random.Pick(BuildingKinds()).section(QLatin1Char(' '), 0, 0))
                                  : surname + QLatin1Char(' ') + first;
                    break;
                default:
                    p.name = surname + QLatin1Char(' ') + first;
                }
                // Names are cut to 30 characters, like the responsible person below.
                p.name = p.name.left(30);
                p.nextInvoice = m_random.Between(1, 3000);
                const QString branch = m_random.Pick(m_branches);
                // The account is on a random branch of the directory. Its bank and branch are the
                // first 3 and next 4 characters of the branch code.
                p.iban = GreekIban(branch.left(3), branch.mid(3), m_random.Digits(16));
                const bool worker = c.role == TRole::Worker || c.role == TRole::Office;
                // Only workers and office staff get a birth date, from 1960 up to about 40 years
                // later. The other personnel fields are NULL for everyone else.
                const QDate birth = worker ? QDate(1960, 1, 1).addDays(m_random.Below(40 * 365)) : QDate();
                const QString street = m_random.Pick(Streets());
                // The social-security number is the birth date as ddMMyy followed by 5 random
                // digits. The Responsible flag goes only to workers, about one in ten.
                QVariantList row{++id,
                                 p.code,
                                 p.name,
                                 NewTaxNumber(firm || c.role == TRole::Public),
                                 m_random.Pick(TaxOffices()),
                                 QString::fromUtf8(c.code),
                                 resp.isNull() ? resp : QVariant(resp.toString().left(30)),
                                 street,
                                 QString::number(m_random.Between(1, 180)),
                                 m_random.Pick(Cities()),
                                 QString::number(m_random.Between(10431, 85100)),
                                 Phone(),
                                 m_first.addDays(m_random.Below(365)),
                                 !m_random.Chance(5),
                                 c.role == TRole::Worker && m_random.Chance(10),
                                 worker ? QVariant(m_random.Digits(7)) : QVariant(),
                                 worker ? QVariant(birth.toString(QStringLiteral("ddMMyy")) + m_random.Digits(5)) : QVariant(),
                                 worker ? QVariant(surname.toUpper()) : QVariant(),
                                 worker ? QVariant(first.toUpper()) : QVariant(),
                                 worker ? QVariant(m_random.Pick(MaleNames())) : QVariant(),
                                 birth.isValid() ? QVariant(birth) : QVariant(),
                                 worker ? QVariant(m_random.Below(2)) : QVariant(),
                                 c.role == TRole::Worker ? QVariant(QStringLiteral("9331%1").arg(m_random.Between(1, 3) * 10))
                                                         : QVariant(),
                                 m_random.Chance(5) ? QVariant(QStringLiteral("Πληρωμή μόνο με επιταγή")) : QVariant()};
                persons.Add(row);
                // The person's index is recorded before append, so it equals its position in
                // m_persons.
                list << int(m_persons.size());
                m_persons << p;
            }
        }
        persons.Flush();
        m_counts.persons = int(m_persons.size());
    }

    void Partners()
    {
        TBulkInsert partners(m_db, QStringLiteral("PARTNERS"), {"Company_Cd", "CD", "Name", "AFM", "DOY", "Grp", "IN_DATE"});
        for (int c = 1; c <= 3; ++c) {
            // Each company's no-partner row is added only if it is missing.
            if (!m_db->Exists(QStringLiteral("SELECT 1 FROM {PARTNERS} WHERE {Company_Cd} = ? AND {CD} = ?"), {c, NoneCode}))
                partners.Add({c, NoneCode, QStringLiteral("Χωρίς συνεταίρο"), QVariant(), QVariant(), QVariant(), m_first});
            // Companies 1 and 2 get two partners each and company 3 three, coded ΣΥ01 upward.
            const int count = c == 3 ? 3 : 2;
            for (int i = 1; i <= count; ++i) {
                const QString code = QStringLiteral("ΣΥ%1").arg(i, 2, 10, QLatin1Char('0'));
                // The partners' tax office has room for ten letters.
                QString office;
                // Draws again until the tax office fits in ten characters.
                do
                    office = m_random.Pick(TaxOffices());
                while (office.size() > 10);
                partners.Add({c, code, PersonName(m_random.Chance(30)), NewTaxNumber(false), office, 1, m_first});
                m_partners[c] << code;
            }
        }
        partners.Flush();
    }

    void Projects()
    {
        TBulkInsert rows(m_db, QStringLiteral("PRJS"),
                         {"ID", "HeadProyp", "NodeIndex", "Path", "FLAGS", "CD", "DESCR", "IN_DATE", "LST_TRANS_DATE",
                          "Address", "AddrNo", "Zip", "City"});
        const QStringList& folders = ProjectFolders();
        // Folders take ids right after the root. Projects follow them, so ids stay unique across
        // the tree.
        int id = TreeRootId;
        QList<int> folderIds;
        for (int f = 0; f < folders.size(); ++f) {
            rows.Add({++id, TreeRootId, f, QVariant(), TreeFolderFlag, QVariant(), folders[f], m_first, QVariant(),
                      QVariant(), QVariant(), QVariant(), QVariant()});
            folderIds << id;
        }
        // A running child count per folder gives each project its NodeIndex within that folder.
        QList<int> children(folders.size(), 0);
        for (int i = 1; i <= 300; ++i) {
            const int f = m_random.Below(int(folders.size()));
            const QString code = QStringLiteral("Ε%1").arg(i, 3, 10, QLatin1Char('0'));
            const QString street = m_random.Pick(Streets());
            const QString number = QString::number(m_random.Between(1, 150));
            const QString city = m_random.Pick(Cities());
            QString descr = QStringLiteral("%1 %2 %3").arg(m_random.Pick(BuildingKinds()), street, number);
            // The town when it fits in the description.
            if (descr.size() + city.size() + 2 <= 40)
                descr += QStringLiteral(", ") + city;
            // Starts are spread over the span at i/320. Project 300 starts 300/320 of the way in,
            // so the last sixteenth has no new project.
            const QDate started = m_first.addDays(int(qint64(i) * m_first.daysTo(m_until) / 320));
            rows.Add({++id, folderIds[f], children[f]++, QVariant(), TreeItemFlag, code, descr.left(40), started,
                      QVariant(), street, number, QString::number(m_random.Between(10431, 85100)), city});
            // A company works on a third of the projects, the first one on more.
            const int company = m_random.Chance(50) ? 1 : m_random.Chance(60) ? 2 : 3;
            m_companyProjects[company] << code;
        }
        // A company left with no project falls back to Ε001, so the default-project update and
        // Document() always have one.
        for (int c = 1; c <= 3; ++c)
            if (m_companyProjects[c].isEmpty())
                m_companyProjects[c] << QStringLiteral("Ε001");
        rows.Flush();
        m_counts.projects = 300;
    }

    void CostCenters()
    {
        TBulkInsert rows(m_db, QStringLiteral("CSTCNTR"),
                         {"ID", "HeadProyp", "NodeIndex", "Path", "FLAGS", "CD", "DESCR", "IN_DATE"});
        int id = TreeRootId;
        int number = 0;
        const QList<TCostCenterGroup>& groups = CostCenterGroups();
        for (int g = 0; g < groups.size(); ++g) {
            const int folder = ++id;
            rows.Add({folder, TreeRootId, g, QVariant(), TreeFolderFlag, QVariant(), groups[g].folder, m_first});
            for (int i = 0; i < groups[g].centers.size(); ++i) {
                // Codes run ΚΚ01, ΚΚ02, … across all groups, not per group.
                const QString code = QStringLiteral("ΚΚ%1").arg(++number, 2, 10, QLatin1Char('0'));
                rows.Add({++id, folder, i, QVariant(), TreeItemFlag, code, groups[g].centers[i], m_first});
                m_costCenters << code;
            }
        }
        rows.Flush();
        m_counts.costCenters = int(m_costCenters.size());
    }

    void Materials()
    {
        TBulkInsert materials(m_db, QStringLiteral("MATERIALS"),
                              {"MaterialCode", "MaterialDescription", "MesCode", "DateInserted"});
        QHash<int, QList<int>> byTrade;
        for (const TMaterialFamily& f : MaterialFamilies())
            for (int k = 0; k < f.sizes.size(); ++k) {
                const QString& size = f.sizes[k];
                // Sizes that are numbers make the code ("ΣΙΔ12"); others are numbered.
                bool numeric = false;
                // A whole-number size makes the code directly, as in ΣΙΔ12. Any other size is
                // numbered by its position, starting at 01.
                size.toInt(&numeric);
                TMaterial m;
                m.code = numeric ? f.code + size : QStringLiteral("%1%2").arg(f.code).arg(k + 1, 2, 10, QLatin1Char('0'));
                m.description = f.description + size;
                m.price = f.price;
                m.quantity = f.typicalQuantity;
                // Cubic and square metres, kilos and metres are fractional, so their quantities
                // are kept to tenths rather than whole pieces.
                m.whole = f.unit != QLatin1String("Μ3") && f.unit != QLatin1String("Μ2") &&
                          f.unit != QLatin1String("ΚΙΛΟ") && f.unit != QLatin1String("ΜΕΤΡΟ");
                // Groups material indexes by trade, matched against the suppliers' trade in the
                // loop below.
                byTrade[f.trade] << int(m_materials.size());
                materials.Add({m.code, m.description, f.unit, m_first});
                m_materials << m;
            }
        materials.Flush();
        m_counts.materials = int(m_materials.size());

        // Every supplier sells the materials of his trade and a few others,
        // each under a code of his own.
        TBulkInsert codes(m_db, QStringLiteral("MATERIALSREL"), {"MaterialCode", "CD", "SupCode"});
        for (int index : m_roles[int(TRole::Supplier)]) {
            TPerson& p = m_persons[index];
            QList<int> sold = byTrade.value(p.trade);
            // Adds 0 to 3 random materials. A draw already sold is skipped, so a supplier may end
            // up with fewer extras.
            for (int extra = m_random.Below(4); extra > 0; --extra) {
                const int m = m_random.Below(int(m_materials.size()));
                if (!sold.contains(m))
                    sold << m;
            }
            // The supplier's own coding: 0 gives "base.00k" such as "250.003", 1 reuses the office
            // code, and 2 gives base·1000 + 7k + 1 such as 250015.
            const int style = m_random.Below(3);
            const int base = m_random.Between(10, 899);
            for (int k = 0; k < sold.size(); ++k) {
                const TMaterial& m = m_materials[sold[k]];
                QString code;
                if (style == 0)
                    code = QStringLiteral("%1.%2").arg(base).arg(k + 1, 3, 10, QLatin1Char('0'));
                else if (style == 1)
                    code = m.code;
                else
                    code = QString::number(base * 1000 + 7 * k + 1);
                codes.Add({m.code, p.code, code});
                // Points the supplier at its codes by their index in m_supplierCodes.
                p.supplierCodes << int(m_supplierCodes.size());
                m_supplierCodes << TSupplierCode{code, sold[k]};
            }
        }
        codes.Flush();
    }

    // ------------------------------------------------------------ documents

    struct TWriters {
        // One bulk writer per table, with its own rows per statement. InBatches flushes them all
        // at the end of each transaction.
        TBulkInsert documents, lines, cash, securities, bank;
        explicit TWriters(TEnhDatabase* db)
            : documents(db, QStringLiteral("PRSTRN"),
                        {"COMPANY_CD", "Trn_Id", "FrmId", "Prs_CD", "IN_DATE", "TRN_CD", "CstCntr_Cd", "AMNT",
                         "Prj_cd", "Trn_Dt", "WorkDays", "INV_CD", "INV_SER", "INV_AA", "Vat_perc", "Vat_amnt",
                         "Pay_Cd", "Pay_Date", "Comment", "IsEuroPrs", "PARAKRATHSH"},
                        100),
              lines(db, QStringLiteral("INV"),
                    {"TrnId", "InvId", "MaterCode", "MaterDescr", "VatCategory", "VatPercent", "Quantity", "UnitPrice",
                     "IsDiscountPerc", "DiscountPerc", "DiscountValue", "NetValue", "VatValue", "Total"},
                    100),
              cash(db, QStringLiteral("CASHTRN"),
                   {"FrmId", "Company_cd", "Trn_Id", "In_Date", "Trn_Dt", "Trn_Cd", "Prs_Cd", "Partn_Cd", "Amnt",
                    "Notes", "IsEuroCash"},
                   200),
              securities(db, QStringLiteral("CHKS"),
                         {"Id", "Company_cd", "Trn_Id", "Kind", "Aa", "Trn_cd", "Trn_Dt", "Paid", "Prs_cd",
                          "Partn_Cd", "Status", "Accept", "Amnt", "Bank_Cd", "BankAccCd", "In_date", "Pay_date",
                          "Place", "IsEuroChek", "IBAN"},
                         100),
              bank(db, QStringLiteral("BANKS1TRN"),
                   {"Id", "Company_cd", "Trn_Id", "In_Date", "Trn_Dt", "Trn_Cd", "Partn_Cd", "Amnt", "Banks_Cd",
                    "Banks1_Cd", "CanUpdate", "Notes"},
                   200)
        {
        }
        void Flush()
        {
            documents.Flush();
            lines.Flush();
            cash.Flush();
            securities.Flush();
            bank.Flush();
        }
    };

    enum class TKind { Materials, Services, Credit, Sale, Expense };

    // 55 % materials invoices, 15 % services, 3 % credits, 20 % sales and 7 % expense receipts.
    TKind PickKind()
    {
        const int r = m_random.Below(100);
        if (r < 55)
            return TKind::Materials;
        if (r < 70)
            return TKind::Services;
        if (r < 73)
            return TKind::Credit;
        if (r < 93)
            return TKind::Sale;
        return TKind::Expense;
    }

    int PickCompany()
    {
        const int r = m_random.Below(100);
        // Company 1 gets 55 % of documents, company 2 30 % and company 3 15 %.
        return r < 55 ? 1 : r < 85 ? 2 : 3;
    }

    int PickPerson(TRole role)
    {
        const QList<int>& list = m_roles[int(role)];
        // A few persons do most of the business, as in every office.
        const int n = int(list.size());
        // 60 % of the time the person comes from the first tenth of the role's list, at least one
        // person; otherwise from all of it. With 700 suppliers, the first 70 get most of the
        // business.
        const int i = m_random.Chance(60) ? m_random.Below(qMax(1, n / 10)) : m_random.Below(n);
        return list[i];
    }

    // make(k) for k = 0 .. total - 1, in transactions of a few thousand,
    // with the progress after each.
    void InBatches(const QString& step, qint64 total, const std::function<void(TWriters&, qint64)>& make)
    {
        Step(step, 0, total);
        TWriters w(m_db);
        qint64 k = 0;
        // With total 0 the loop is skipped, so make is never called and no transaction is opened.
        while (k < total) {
            TTransaction tx(m_db);
            const qint64 end = qMin(total, k + DocumentsPerTransaction);
            for (; k < end; ++k)
                make(w, k);
            w.Flush();
            tx.Commit();
            // Progress is reported after each commit, with the count of documents written so far.
            Step(step, k, total);
        }
    }

    void Documents()
    {
        const qint64 total = m_options.documents;
        const qint64 span = qMax<qint64>(1, m_first.daysTo(m_until));
        InBatches(QStringLiteral("Παραστατικά και πληρωμές"), total, [&](TWriters& w, qint64 k) {
            // Document k is placed at k/total of the span, moved by −3 to +3 days and kept within
            // the five years. With 50,000 documents, k = 25,000 falls about 912 days in.
            Document(w, qBound(m_first, m_first.addDays(k * span / total + m_random.Below(7) - 3), m_until));
        });
        m_counts.documents = total;
    }

    // The price of a material on a date: prices rise some 3 % a year.
    double PriceOn(const TMaterial& m, const QDate& date)
    {
        const double years = double(m_first.daysTo(date)) / 365.0;
        // Prices rise 3 % a year, compounded, and each line varies by ±10 %. A base of 10 two
        // years in gives 10 × 1.0609 ≈ 10.61 before the variation.
        const double price = m.price * std::pow(1.03, years) * m_random.Between(0.9, 1.1);
        // Prices below 2 keep three decimals, so cheap items are not rounded to a few cents.
        return price < 2 ? std::round(price * 1000) / 1000 : R2(price);
    }

    void Document(TWriters& w, const QDate& date)
    {
        const TKind kind = PickKind();
        const int company = PickCompany();
        const QStringList& projects = m_companyProjects[company];
        // 8 % of documents are on no project and 30 % on no cost center.
        const QString project = m_random.Chance(8) ? NoneCode : projects.at(m_random.Below(int(projects.size())));
        const QString costCenter = m_random.Chance(30) ? NoneCode : m_random.Pick(m_costCenters);
        const int trnId = ++m_trnId;
        QString type, form, series;
        QString vatCode = QStringLiteral("1");
        int person = 0;
        int payWay = 1;
        double net = 0, vat = 0, withheld = 0;
        QVariant workDays, comment;
        switch (kind) {
        case TKind::Materials: {
            person = PickPerson(TRole::Supplier);
            // A supplier with no codes of its own is replaced by the first supplier.
            if (m_persons[person].supplierCodes.isEmpty())
                person = m_roles[int(TRole::Supplier)].first();
            type = QStringLiteral("ΤΑΓ");
            form = m_random.Chance(70) ? QStringLiteral("ΤΔΑ") : QStringLiteral("ΤΙΜ");
            payWay = m_random.Between(1, 4);
            const TPerson& p = m_persons[person];
            const int lines = m_random.Chance(10) ? m_random.Between(5, 10) : m_random.Between(1, 4);
            const double vatPercent = m_vat.value(vatCode);
            for (int l = 0; l < lines; ++l) {
                const TSupplierCode& code = m_supplierCodes[p.supplierCodes[m_random.Below(int(p.supplierCodes.size()))]];
                const TMaterial& m = m_materials[code.material];
                double quantity = m.quantity * m_random.Between(0.2, 1.5);
                // Whole items are rounded to at least 1. Fractional ones are rounded to tenths,
                // from 0.2 to 1.5 times the typical quantity.
                quantity = m.whole ? std::max(1.0, std::round(quantity)) : std::round(quantity * 10) / 10;
                const double price = PriceOn(m, date);
                const double gross = R2(quantity * price);
                const bool discount = m_random.Chance(10);
                // A 10 % chance of a 5 % discount. The discount amount is written as gross minus
                // net.
                const double lineNet = discount ? R2(gross * 95 / 100) : gross;
                const double lineVat = R2(vatPercent * lineNet / 100);
                w.lines.Add({trnId, ++m_invId, code.code, m.description.left(50), vatCode, vatPercent, quantity, price,
                             discount, discount ? QVariant(5.0) : QVariant(), discount ? QVariant(R2(gross - lineNet)) : QVariant(),
                             lineNet, lineVat, R2(lineNet + lineVat)});
                net += lineNet;
                vat += lineVat;
                ++m_counts.lines;
            }
            // The lines are rounded one by one and their sums rounded again. The document's totals
            // are therefore the sum of the printed lines.
            net = R2(net);
            vat = R2(vat);
            break;
        }
        case TKind::Services:
            person = PickPerson(TRole::Subcontractor);
            type = QStringLiteral("ΤΠΥ");
            form = QStringLiteral("ΤΠΥ");
            payWay = m_random.Between(1, 3);
            net = m_random.Between(50, 1500) * 10.0;
            // 3 % is withheld from a subcontractor's net. For example, a net of 4,000 withholds
            // 120.00.
            withheld = R2(net * 3 / 100);
            workDays = m_random.Between(1, 25);
            comment = QStringLiteral("%1 - %2").arg(SubcontractorTrades().at(m_persons[person].trade),
                                                   m_random.Chance(50) ? QStringLiteral("πιστοποίηση εργασιών")
                                                                       : QStringLiteral("λογαριασμός εργασιών"));
            break;
        case TKind::Credit:
            person = PickPerson(TRole::Supplier);
            type = QStringLiteral("ΠΙΣ");
            form = QStringLiteral("ΠΙΣ");
            net = m_random.Between(20, 800) * 1.0;
            comment = m_random.Chance(50) ? QStringLiteral("Επιστροφή υλικών") : QStringLiteral("Έκπτωση τζίρου");
            break;
        case TKind::Sale:
            person = m_random.Chance(90) ? PickPerson(TRole::Customer) : PickPerson(TRole::Public);
            type = QStringLiteral("ΤΠΩ");
            form = QStringLiteral("ΤΠΥ");
            series = QStringLiteral("Π");
            // Payment way 2 to 4, so a sale is never paid in cash and is due 30 to 90 days later.
            payWay = m_random.Between(2, 4);
            net = m_random.Between(60, 1200) * 50.0;
            comment = m_random.Chance(50) ? QStringLiteral("Λογαριασμός %1ος").arg(m_random.Between(1, 9))
                                          : QVariant();
            break;
        case TKind::Expense:
            person = PickPerson(TRole::Supplier);
            type = QStringLiteral("ΑΠΔ");
            form = QStringLiteral("ΑΛΠ");
            // 30 % of expense receipts use VAT code 2 instead of 1.
            vatCode = m_random.Chance(70) ? QStringLiteral("1") : QStringLiteral("2");
            net = m_random.Between(1000, 30000) / 100.0;
            comment = m_random.Pick(QStringList{QStringLiteral("Αναλώσιμα εργοταξίου"), QStringLiteral("Εργαλεία"),
                                                QStringLiteral("Καύσιμα"), QStringLiteral("Γραφική ύλη")});
            break;
        }
        // Only materials invoices price VAT per line. The other kinds take it from the net and the
        // rate.
        if (kind != TKind::Materials)
            vat = R2(net * m_vat.value(vatCode) / 100);
        TPerson& p = m_persons[person];
        // The person's counter advances even on a sale, but a sale takes the company's own running
        // number instead.
        int number = p.nextInvoice++;
        if (kind == TKind::Sale)
            number = ++m_saleNumber[company];
        if (series.isEmpty() && m_random.Chance(20))
            series = QStringLiteral("Α");
        // Payment way 1 is due the same day, and each later way 30 days more.
        const QDate payDate = date.addDays((payWay - 1) * 30);
        // FrmId 1 marks the document. A payment is a second PRSTRN row with FrmId 2 and the same
        // form, series and number.
        w.documents.Add({company, trnId, 1, p.code, Entered(date), type, costCenter, net, project, date, workDays, form,
                         series.isEmpty() ? QVariant() : QVariant(series), number, vatCode, vat, payWay, payDate,
                         comment, EuroMark, withheld});

        // Most documents are settled when their time comes; the newest, and
        // a few older ones, are still open.
        if (kind == TKind::Credit || !m_random.Chance(kind == TKind::Expense ? 70 : 88))
            return;
        // An expense is paid on its date. Others are paid 0 to 14 days after they fall due, and a
        // payment after m_until is not written.
        const QDate paid = kind == TKind::Expense ? date : payDate.addDays(m_random.Below(15));
        if (paid > m_until)
            return;
        Payment(w, company, p, kind == TKind::Sale, date, paid, project, costCenter, form, series, number, net, vat,
                withheld, vatCode, payWay);
    }

    void Payment(TWriters& w, int company, const TPerson& p, bool receipt, const QDate& documentDate, const QDate& date,
                 const QString& project, const QString& costCenter, const QString& form, const QString& series,
                 int number, double net, double vat, double withheld, const QString& vatCode, int payWay)
    {
        const int trnId = ++m_trnId;
        const QString type = receipt ? QStringLiteral("ΕΙΣ") : QStringLiteral("ΠΛΗ");
        const QString text = QStringLiteral("Εξόφληση %1 %2%3 της %4")
                                 .arg(form, series.isEmpty() ? QString() : series + QLatin1Char(' '))
                                 .arg(number)
                                 .arg(documentDate.toString(QStringLiteral("dd/MM/yyyy")));
        const QDate entered = Entered(date);
        w.documents.Add({company, trnId, 2, p.code, entered, type, costCenter, net, project, date, QVariant(), form,
                         series.isEmpty() ? QVariant() : QVariant(series), number, vatCode, vat, payWay, date, text,
                         EuroMark, withheld});
        ++m_counts.payments;

        // The amount due is net plus VAT less what was withheld.
        const double due = R2(net + vat - withheld);
        auto cash = [&](double amount) {
            w.cash.Add({QVariant(), company, trnId, entered, date, type, p.code, NoneCode, amount, QVariant(), EuroMark});
            ++m_counts.cashRows;
        };
        if (due <= 500) {
            cash(due);
            return;
        }
        // Above 500, half go in cheques or notes, 35 % in one deposit, and 15 % part in cash and
        // the rest by cheque.
        const int r = m_random.Below(100);
        if (r < 50) {
            const int count = due > 20000 ? m_random.Between(2, 3) : m_random.Between(1, 2);
            double left = due;
            for (int i = 0; i < count; ++i) {
                // The last piece takes what is left, so the pieces add up to the amount due. For
                // 1,000.01 in three pieces: 333.34, 333.34 and 333.33.
                const double amount = i == count - 1 ? R2(left) : R2(due / count);
                left -= amount;
                Security(w, company, trnId, p, receipt, type, date, entered, amount,
                         m_random.Chance(85) ? ChequeKind : PromissoryNoteKind, date.addDays(m_random.Between(30, 150)));
            }
        } else if (r < 85) {
            Security(w, company, trnId, p, receipt, type, date, entered, due, DepositKind, date);
        } else {
            // A tenth of the amount due, rounded down to whole euros and at most 500. For 2,345.60
            // that is 234 in cash and a cheque of 2,111.60.
            const double part = R2(qMin(500.0, std::floor(due * 0.1)));
            cash(part);
            Security(w, company, trnId, p, receipt, type, date, entered, R2(due - part), ChequeKind,
                     date.addDays(m_random.Between(30, 120)));
        }
    }

    // A cheque or note (paid into the bank when its day has come) or a bank
    // deposit (booked at once, but for the last few days').
    void Security(TWriters& w, int company, int trnId, const TPerson& p, bool receivable, const QString& type,
                  const QDate& date, const QDate& entered, double amount, const QString& kind, const QDate& due)
    {
        const bool deposit = kind == DepositKind;
        const int id = ++m_chkId;
        // Company c uses account c − 1 or c, wrapping at the end of the account list.
        const TAccount& account = m_accounts.at((company - 1 + m_random.Below(2)) % m_accounts.size());
        QVariant number;
        if (!deposit)
            number = QString::number(10'000'000 * company + 1'000'000 * kind.toInt() + ++m_chequeNumber[company * 10 + kind.toInt()]);
        // A cheque or note is booked once its due day falls within the office's years. A deposit
        // is booked unless it falls in the last 5 days.
        const bool booked = deposit ? date.daysTo(m_until) > 5 : due <= m_until;
        const int status = booked ? (deposit ? BookedTransfer : PaidStatus) : 0;
        const QVariant accept = receivable ? QVariant() : QVariant(p.name.left(40));
        // Paid is "0" for money received and "1" for money paid. The payee's name is written as
        // accepted only on payments.
        w.securities.Add({id, company, trnId, kind, number, type, date, receivable ? QStringLiteral("0") : QStringLiteral("1"),
                          p.code, NoneCode, status, accept, amount, account.bank, account.account, entered, due,
                          deposit ? QVariant() : QVariant(m_random.Pick(Cities()).left(15)), EuroMark,
                          deposit ? QVariant(p.iban) : QVariant()});
        ++m_counts.securities;
        if (!booked)
            return;
        const QString kindName = kind == PromissoryNoteKind ? QStringLiteral("Γραμμάτιο")
                                 : kind == ChequeKind       ? QStringLiteral("Επιταγή")
                                                              : QStringLiteral("Κατάθεση");
        QString notes;
        if (deposit)
            notes = QStringLiteral("%1 %2 IBAN:%3  %4 %5")
                        .arg(kindName, receivable ? QStringLiteral("από") : QStringLiteral("σε"), p.iban,
                             accept.toString(), due.toString(QStringLiteral("dd/MM/yyyy")));
        else
            notes = QStringLiteral("%1 %2 %3 %4").arg(kindName, number.toString(), accept.toString(),
                                                      due.toString(QStringLiteral("dd/MM/yyyy")));
        const QString bankType = deposit ? (receivable ? QStringLiteral("ΒΜΠ") : QStringLiteral("ΒΜΕ"))
                                         : (receivable ? QStringLiteral("ΒΕΙ") : QStringLiteral("ΒΠΛ"));
        // The bank row is dated the security's due day, which for a deposit is the payment day. It
        // is marked not updatable and tied to the payment's Trn_Id.
        w.bank.Add({++m_bankId, company, trnId, due, due, bankType, NoneCode, amount, account.bank, account.account, false,
                    notes.simplified()});
        ++m_counts.bankMoves;
    }

    // Cash and bank movements of no document: partners' money, small
    // expenses, cash taken to the bank, bank charges and interest.
    void FreeMovements()
    {
        // One move per 25 documents, and at least 12. 50,000 documents give 2,000 moves.
        const qint64 total = qMax<qint64>(12, m_options.documents / 25);
        const qint64 span = qMax<qint64>(1, m_first.daysTo(m_until));
        InBatches(QStringLiteral("Ταμείο και τράπεζες"), total, [&](TWriters& w, qint64 k) {
            // The moves are evenly spread, with no random shift of the date.
            const QDate date = m_first.addDays(k * span / total);
            const int company = PickCompany();
            const int r = m_random.Below(100);
            // Below 9 a partner contribution, 9 to 14 a withdrawal, 15 to 24 cash to the bank, and
            // up to 49 petty expenses. From 50 on the move goes to a bank account.
            if (r < 50) {
                QString type = QStringLiteral("ΚΕΞ");
                QString partner = NoneCode;
                double amount = m_random.Between(500, 40000) / 100.0;
                QVariant notes = m_random.Pick(QStringList{QStringLiteral("Ταχυδρομικά"), QStringLiteral("Καφέδες εργοταξίου"),
                                                           QStringLiteral("Διόδια"), QStringLiteral("Στάθμευση")});
                if (r < 15) {
                    type = r < 9 ? QStringLiteral("ΚΕΙ") : QStringLiteral("ΚΑΝ");
                    partner = m_random.Pick(m_partners[company]);
                    amount = m_random.Between(10, 200) * 50.0;
                    notes = QVariant();
                } else if (r < 25) {
                    type = QStringLiteral("ΚΚΤ");
                    amount = m_random.Between(5, 100) * 100.0;
                    notes = QStringLiteral("Κατάθεση στην τράπεζα");
                }
                const QDate entered = Entered(date);
                // FrmId 3 with no Trn_Id: the cash row belongs to no document.
                w.cash.Add({3, company, QVariant(), entered, date, type, QVariant(), partner, amount, notes, EuroMark});
                ++m_counts.cashRows;
            } else {
                const TAccount& account = m_random.Pick(m_accounts);
                QString type = QStringLiteral("ΒΠΡ");
                double amount = m_random.Between(100, 6000) / 100.0;
                QString notes = QStringLiteral("Προμήθεια τράπεζας");
                // From 50 to 69 a deposit, 70 to 84 a withdrawal, 85 to 89 interest, and the rest
                // bank charges.
                if (r < 70) {
                    type = QStringLiteral("ΒΚΑ");
                    amount = m_random.Between(5, 100) * 100.0;
                    notes = QStringLiteral("Κατάθεση μετρητών");
                } else if (r < 85) {
                    type = QStringLiteral("ΒΑΝ");
                    amount = m_random.Between(2, 50) * 100.0;
                    notes = QStringLiteral("Ανάληψη για το ταμείο");
                } else if (r < 90) {
                    type = QStringLiteral("ΒΤΟ");
                    amount = m_random.Between(100, 9000) / 100.0;
                    notes = QStringLiteral("Τόκοι περιόδου");
                }
                // Bank moves of no document are written updatable, unlike those of securities.
                w.bank.Add({++m_bankId, company, QVariant(), Entered(date), date, type, NoneCode, amount, account.bank,
                            account.account, true, notes});
                ++m_counts.bankMoves;
            }
        });
    }

    // Cost rates and daily work: a site (a crew on a project) for every
    // thousand documents, two at least and eight at most; then the machines
    // and the piece work.
    void Labour()
    {
        TDemoLabourOptions o;
        // The labour step receives the worker and office category codes from this table rather
        // than having them written out.
        for (const TCategory& c : Categories) {
            if (c.role == TRole::Worker)
                o.workerCategory = QString::fromUtf8(c.code);
            else if (c.role == TRole::Office)
                o.officeCategory = QString::fromUtf8(c.code);
        }
        o.first = m_first;
        o.until = m_until;
        // One site per thousand documents, from 2 to 8. For example, 5,000 documents give 5 sites.
        o.sites = int(qBound(qint64(2), m_options.documents / 1000, qint64(8)));
        // Labour is written first, because DemoSiteDays reads the crews' days from its rows.
        // Machines and piece work then share those days.
        TDemoLabour(m_db, m_random, o, m_progress).Run(m_counts);

        // Machines and piece-work crews on the same sites and days.
        const QList<TDemoSiteDay> days = DemoSiteDays(m_db);
        TDemoMachines(m_db, m_random, {m_first, m_until, days}, m_progress).Run(m_counts);
        TDemoPieceWork(m_db, m_random, {m_first, m_until, days}, m_progress).Run(m_counts);
    }

    TEnhDatabase* m_db;
    TDemoOptions m_options;
    TRandom m_random;
    TDemoProgress m_progress;
    QDate m_first, m_until;
    TDemoCounts m_counts;

    // Project codes per company in the order made; the first one is the company's default project.
    QHash<int, QStringList> m_companyProjects;
    QHash<int, QStringList> m_partners;
    QStringList m_costCenters;
    QHash<QString, double> m_vat;
    QList<TAccount> m_accounts;
    QStringList m_branches;
    QList<TPerson> m_persons;
    QHash<int, QList<int>> m_roles;
    QList<TMaterial> m_materials;
    QList<TSupplierCode> m_supplierCodes;
    // Every tax number given out so far, to persons and partners alike.
    QSet<QString> m_taxNumbers;
    // Running number of sale documents per company.
    QHash<int, int> m_saleNumber;
    // Running number of securities, keyed by company × 10 plus the kind's number.
    QHash<int, int> m_chequeNumber;
    // Ids counted up across the whole run. m_trnId is shared by documents and their payments.
    int m_trnId = 0;
    int m_invId = 0;
    int m_chkId = 0;
    int m_bankId = 0;
};

} // namespace

// Digit i is weighted 2^(8−i), and the check digit is the sum mod 11 mod 10. For 12345678 the sum
// is 1004, and 1004 mod 11 = 3, giving 123456783.
QString TaxNumberWithCheckDigit(const QString& eightDigits)
{
    int sum = 0;
    for (int i = 0; i < 8; ++i)
        sum += (eightDigits.at(i).unicode() - '0') << (8 - i);
    return eightDigits.left(8) + QChar(u'0' + sum % 11 % 10);
}

QString GreekIban(const QString& bank3, const QString& branch4, const QString& account16)
{
    // ISO 13616: the account with "GR00" moved to its end, letters as
    // numbers (G = 16, R = 27), taken modulo 97; the check is 98 minus that.
    const QString bban = bank3 + branch4 + account16;
    // Every character is taken as a digit, so all three parts must be digits only. 1627 is
    // appended for the letters GR, followed by 00.
    const QString digits = bban + QStringLiteral("1627") + QStringLiteral("00");
    int rest = 0;
    // The remainder is reduced mod 97 digit by digit, so the long number never overflows an int.
    for (QChar c : digits)
        rest = (rest * 10 + (c.unicode() - '0')) % 97;
    // The check is 98 minus the remainder, padded to two digits, so it lies between 02 and 98.
    return QStringLiteral("GR%1%2").arg(98 - rest, 2, 10, QLatin1Char('0')).arg(bban);
}

TDemoCounts BuildDemoOffice(TEnhDatabase* db, const TDemoOptions& options, const TDemoProgress& progress)
{
    // A negative count is refused before anything is written.
    if (options.documents < 0)
        throw VareloError(QStringLiteral("Το πλήθος παραστατικών δεν μπορεί να είναι αρνητικό"));
    // What every new data folder has: subsystems, value lists, VAT codes.
    EnsureReferenceData(db);
    // Makes sure the tree roots exist before the projects and cost centers are hung below them.
    EnsureTreeRoots(db);
    return TBuilder(db, options, progress).Run();
}

TDemoCounts CreateDemoFolder(const QString& folder, const TDemoOptions& options, const TDemoProgress& progress,
                             const TConnectionInfo* server)
{
    // The office is made in a folder of its own and takes its name only
    // when whole: a run that stops leaves no half office behind (a
    // server's database keeps what was committed).
    TDemoCounts counts;
    DataFolder::BuildWhole(folder, [&](const QString& staging) {
        DataFolder::Create(staging, server);
        TEnhDatabase db(QStringLiteral("demo"));
        DataFolder::Open(&db, staging);
        counts = BuildDemoOffice(&db, options, progress);
    });
    return counts;
}

} // namespace varelo
