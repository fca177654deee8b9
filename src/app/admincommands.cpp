/*
 * Runs the administrative command line. RunAdmin builds a Qt application, a GUI one on the
 * offscreen platform only for "print", and passes the arguments after the program name to
 * RunAdminCommand, which picks a handler by the first word. Each handler checks its argument count
 * and options and writes the Usage text on err when they are wrong; otherwise it opens or creates
 * a data folder through DataFolder and TEnhDatabase and reports on out. Exit codes are 0 for
 * success, 2 for wrong usage, and 1 for a VareloError thrown below RunAdminCommand or for failed
 * index rebuilds. The print handlers share a read-only folder, a supervisor session from
 * AdminSession and the report writers, and the work printouts share their option parsing through
 * TWorkOptions and PrintWork.
 */
#include "admincommands.h"

#include "app/version.h"
#include "startup.h"

#include "core/colors.h"
#include "core/companies.h"
#include "core/datafolder.h"
#include "core/formats.h"
#include "core/globaldata.h"
#include "core/parameters.h"
#include "core/ui/prncompanies.h"
#include "core/users.h"
#include "demo/demooffice.h"
#include "data/enhdatabase.h"
#include "data/schema.h"
#include "data/tabledef.h"
#include "data/vareloerror.h"
#include "money/numberwords.h"
#include "money/prnbanks1trn.h"
#include "masters/categories.h"
#include "masters/prncategories.h"
#include "masters/prnpersons.h"
#include "masters/bankdirectory.h"
#include "masters/banks.h"
#include "masters/codetables.h"
#include "masters/partners.h"
#include "masters/prnbanks.h"
#include "masters/prncodetables.h"
#include "masters/prnpartners.h"
#include "masters/prnprojects.h"
#include "masters/prntransactiontypes.h"
#include "masters/projects.h"
#include "masters/transactiontypes.h"
#include "materials/materials.h"
#include "materials/materialsrel.h"
#include "materials/minconstrcost.h"
#include "materials/prnmaterials.h"
#include "materials/prnminconstrcost.h"
#include "materials/prnsuppliermaterials.h"
#include "housekeeping/filecheck.h"
#include "housekeeping/maintenance.h"
#include "housekeeping/ziper.h"
#include "labour/prnemployeetrans.h"
#include "labour/prnmachinetrans.h"
#include "labour/prnpiecework.h"
#include "labour/prnpieceworktrans.h"
#include "reportengine/reportexport.h"
#include "reports/prnr1.h"
#include "reports/r1csv.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <functional>
#include <optional>
#include <QGuiApplication>
#include <memory>
#include <QTemporaryDir>
#include <QTextStream>

#include <termios.h>
#include <unistd.h>

namespace varelo {

namespace {

// The help text, in Greek. It is written to err before exit code 2 on any wrong usage, and to out
// with code 0 for help, --help or -h. Each synopsis here should match what its handler below
// accepts: argument positions, option names and the file endings each printout takes.
const char* Usage =
    "Χρήση:\n"
    "  varelo-admin init ΦΑΚΕΛΟΣ [--supervisor ΚΩΔΙΚΟΣ [--name ΟΝΟΜΑΤΕΠΩΝΥΜΟ]]\n"
    "                   [--server ΔΙΑΚΟΜΙΣΤΗΣ] [--port ΘΥΡΑ] [--database ΒΑΣΗ] [--user ΧΡΗΣΤΗΣ]\n"
    "      Δημιουργεί νέο φάκελο δεδομένων: με SQLite, ή με βάση σε διακομιστή PostgreSQL όταν δοθεί --server.\n"
    "      Με --supervisor ορίζει τον πρώτο χρήστη (supervisor)· ο κωδικός ασφαλείας του διαβάζεται από το\n"
    "      τερματικό χωρίς να εμφανίζεται, ή από την είσοδο όταν αυτή δεν είναι τερματικό. Χωρίς --supervisor\n"
    "      τον πρώτο χρήστη τον ζητά η εφαρμογή στην πρώτη εκκίνηση.\n"
    "      Ο κωδικός του διακομιστή δίνεται με τους συνήθεις τρόπους της PostgreSQL (PGPASSWORD, .pgpass).\n"
    "  varelo-admin info ΦΑΚΕΛΟΣ\n"
    "      Δείχνει τη μηχανή, την έκδοση της δομής και το πλήθος εγγραφών κάθε πίνακα.\n"
    "  varelo-admin print ΚΑΤΑΣΤΑΣΗ ΦΑΚΕΛΟΣ ΑΡΧΕΙΟ\n"
    "      Γράφει μια κατάσταση σε αρχείο PDF ή CSV, κατά την κατάληξη του ΑΡΧΕΙΟΥ (.pdf, .csv).\n"
    "      ΚΑΤΑΣΤΑΣΗ: companies (εταιρίες), persons (όλα τα πρόσωπα, κατά κωδικό· το CSV είναι το δικό\n"
    "      της αρχείο), categories (κατηγορίες), projects (έργα), costcenters (κέντρα κόστους), types (είδη\n"
    "      κινήσεων), payways (τρόποι συναλλαγής), forms (κωδικοί εντύπων), partners (συνεταίροι), banks\n"
    "      (τράπεζες και λογαριασμοί), materials (υλικά), supplier-materials (υλικά προμηθευτών),\n"
    "      minconstrcost (ελάχιστο κόστος κατασκευών), bank-statement (κινήσεις τραπεζικών λογαριασμών από\n"
    "      1η Ιανουαρίου έως σήμερα, με το προηγούμενο και το νέο υπόλοιπο κάθε λογαριασμού).\n"
    "  varelo-admin print person-movements ΦΑΚΕΛΟΣ ΑΡΧΕΙΟ [--from ΗΗ/ΜΜ/ΕΕΕΕ] [--to ΗΗ/ΜΜ/ΕΕΕΕ]\n"
    "                   [--company ΚΩΔΙΚΟΣ] [--person-from ΚΩΔΙΚΟΣ] [--person-to ΚΩΔΙΚΟΣ] [--summary] [--materials]\n"
    "      Κινήσεις παραστατικών ανά πρόσωπο σε PDF, Excel (.xlsx) ή στα δικά της αρχεία CSV (.csv· με\n"
    "      --materials και το αρχείο _ΥΛΙΚΩΝ.csv των υλικών). Χωρίς ημερομηνίες: από 1η Ιανουαρίου έως\n"
    "      σήμερα. --company: μόνο μία εταιρεία. --person-from μόνο: ένα πρόσωπο.\n"
    "  varelo-admin print employee-work ΦΑΚΕΛΟΣ ΑΡΧΕΙΟ [--from ΗΗ/ΜΜ/ΕΕΕΕ] [--to ΗΗ/ΜΜ/ΕΕΕΕ] [--project ΚΩΔΙΚΟΣ]...\n"
    "                   [--employee ΚΩΔΙΚΟΣ]... [--kind daily|salaried|all] [--by-employee] [--summary] [--wages-only]\n"
    "      Αμοιβές και κόστη εργαζομένων σε PDF, Excel (.xlsx) ή στο δικό της αρχείο CSV (.csv). Χωρίς\n"
    "      ημερομηνίες: όλες οι ημέρες· μόνο --from: εκείνη η ημέρα. Χωρίς --project: όλα τα έργα· χωρίς\n"
    "      --employee: όλοι οι εργαζόμενοι· πάντα οι ενεργοί υπεύθυνοι συνεργείων. --kind: ημερομίσθιοι\n"
    "      (εξ ορισμού), μισθωτοί ή όλοι. --by-employee: ανά εργαζόμενο αντί ανά έργο. --summary: μόνο τα\n"
    "      σύνολα. --wages-only: μόνο οι αμοιβές, χωρίς ΙΚΑ και κόστη.\n"
    "  varelo-admin print machine-work ΦΑΚΕΛΟΣ ΑΡΧΕΙΟ [--from ΗΗ/ΜΜ/ΕΕΕΕ] [--to ΗΗ/ΜΜ/ΕΕΕΕ] [--project ΚΩΔΙΚΟΣ]...\n"
    "                   [--machine ΟΝΟΜΑ-ή-ΑΡΙΘΜΟΣ]... [--by-machine] [--summary]\n"
    "      Ημερήσιες κινήσεις και κόστη μηχανημάτων σε PDF, Excel (.xlsx) ή στο δικό της αρχείο CSV (.csv).\n"
    "      Χωρίς ημερομηνίες: όλες οι ημέρες· μόνο --from: εκείνη η ημέρα. Χωρίς --project: όλα τα έργα·\n"
    "      χωρίς --machine: όλα τα μηχανήματα (και τα ανενεργά)· πάντα οι ενεργοί υπεύθυνοι συνεργείων.\n"
    "      --by-machine: ανά μηχάνημα αντί ανά έργο. --summary: μόνο τα σύνολα.\n"
    "  varelo-admin print piecework ΦΑΚΕΛΟΣ ΑΡΧΕΙΟ [--from ΗΗ/ΜΜ/ΕΕΕΕ] [--to ΗΗ/ΜΜ/ΕΕΕΕ] [--project ΚΩΔΙΚΟΣ]...\n"
    "                   [--by-subcontractor] [--summary]\n"
    "      Ημερήσιες κινήσεις φατούρας σε PDF, Excel (.xlsx) ή στο δικό της αρχείο CSV (.csv). Χωρίς\n"
    "      ημερομηνίες: όλες οι ημέρες· μόνο --from: εκείνη η ημέρα. Χωρίς --project: όλα τα έργα· πάντα όλες\n"
    "      οι φατούρες και όλοι οι υπεργολάβοι με κινήσεις. --by-subcontractor: ανά υπεργολάβο αντί ανά έργο.\n"
    "      --summary: μόνο τα σύνολα.\n"
    "  varelo-admin print piecework-list ΦΑΚΕΛΟΣ ΑΡΧΕΙΟ\n"
    "      Συνεργεία - Φατούρα: οι φατούρες με τους υπεργολάβους και τις τιμές τους, σε PDF, Excel ή CSV.\n"
    "  varelo-admin check ΦΑΚΕΛΟΣ\n"
    "      Ο έλεγχος αρχείων της εισόδου: φέρνει τα δεδομένα στη δομή αυτής της έκδοσης (με δικαιώματα\n"
    "      supervisor) και προσθέτει τις σταθερές εγγραφές που λείπουν. Σε ενημερωμένα δεδομένα δεν αλλάζει τίποτα.\n"
    "  varelo-admin maintain ΦΑΚΕΛΟΣ --reindex [--drop] | --pack | --renumber\n"
    "      Συντήρηση αρχείων: αναδημιουργία των δεικτών όλων των πινάκων (με --drop: διαγραφή και νέα\n"
    "      δημιουργία τους), συμπίεση των δεδομένων, ή αρίθμηση εγγραφών από τους αριθμούς που υπάρχουν\n"
    "      (ένας μετρητής δεν πάει ποτέ πίσω).\n"
    "  varelo-admin backup ΦΑΚΕΛΟΣ\n"
    "      Γράφει αντίγραφο ασφαλείας στον φάκελο Backup του φακέλου δεδομένων (\"Varelo ηη-μμ-εεεε ωω-λλ-δδ.zip\"):\n"
    "      ένα συνεπές στιγμιότυπο όλης της βάσης και τα συνημμένα αρχεία· κρατά τα δέκα νεότερα.\n"
    "  varelo-admin restore ΑΡΧΕΙΟ.zip ΦΑΚΕΛΟΣ [--server ΔΙΑΚΟΜΙΣΤΗΣ] [--port ΘΥΡΑ] [--database ΒΑΣΗ] [--user ΧΡΗΣΤΗΣ]\n"
    "      Επαναφέρει ένα αντίγραφο σε νέο ή άδειο φάκελο δεδομένων, με SQLite ή σε βάση PostgreSQL (άδεια ή νέα).\n"
    "      Το αντίγραφο ελέγχεται πριν γραφτεί οτιδήποτε.\n"
    "  varelo-admin demo ΦΑΚΕΛΟΣ [--documents ΠΛΗΘΟΣ] [--seed ΑΡΙΘΜΟΣ] [--until ΗΗ/ΜΜ/ΕΕΕΕ]\n"
    "                   [--server ΔΙΑΚΟΜΙΣΤΗΣ] [--port ΘΥΡΑ] [--database ΒΑΣΗ] [--user ΧΡΗΣΤΗΣ]\n"
    "      Δημιουργεί νέο φάκελο δεδομένων με δοκιμαστικό γραφείο: τρεις εταιρείες, περίπου 2.000 πρόσωπα,\n"
    "      300 έργα, 50 κέντρα κόστους, υλικά, και παραστατικά πέντε ετών (εξ ορισμού 20.000) με υλικά,\n"
    "      πληρωμές με μετρητά, επιταγές και καταθέσεις, ταμείο και τράπεζες. Ο ίδιος αριθμός --seed με την\n"
    "      ίδια ημερομηνία --until (εξ ορισμού σήμερα) δίνει τα ίδια δεδομένα. Τον πρώτο χρήστη τον ζητά η\n"
    "      εφαρμογή στην πρώτη εκκίνηση.\n"
    "  varelo-admin import banks ΦΑΚΕΛΟΣ ΑΡΧΕΙΟ.csv\n"
    "      Προσθέτει ή ενημερώνει στον κατάλογο της Ενωσης Ελληνικών Τραπεζών τα καταστήματα ενός αρχείου CSV\n"
    "      (γραμμές με «;», η πρώτη είναι επικεφαλίδα). Μια λάθος γραμμή αφήνει τον κατάλογο όπως ήταν.\n"
    "  varelo-admin words ΑΡΙΘΜΟΣ\n"
    "      Γράφει το ποσό ολογράφως, όπως στις αποδείξεις· δεκαδικά με κόμμα (1234,56) ή τελεία (1234.56).\n"
    "  varelo-admin --version\n"
    "      Δείχνει την έκδοση του προγράμματος.\n";

// Names the engine and where its data lives, for the closing lines of init, info, restore and
// demo.
QString Describe(const TConnectionInfo& info)
{
    // SQLite shows its file path with the platform's native separators.
    if (info.engine == TEngine::SQLite)
        return QStringLiteral("SQLite (%1)").arg(QDir::toNativeSeparators(info.file));
    // Example: user u, host h, port 5432 and database varelo give "PostgreSQL (u@h:5432/varelo)".
    // The port goes in through its own arg call because it is an int.
    return QStringLiteral("PostgreSQL (%1@%2:%3/%4)").arg(info.user, info.host).arg(info.port).arg(info.database);
}

// One line from the terminal without echo, or from the input as it is.
QString ReadSecret(QTextStream& in, QTextStream& err, bool terminal, const QString& prompt)
{
    // Piped input is read as it comes, with no prompt and no change to echo, so a script can feed
    // the password on stdin.
    if (!terminal)
        return in.readLine();
    // The prompt goes to err, which keeps out free for the command's results.
    err << prompt;
    err.flush();
    termios saved{};
    // When the terminal settings of stdin cannot be read, the line is still read, with echo left
    // as it is, instead of failing.
    const bool quiet = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (quiet) {
        termios silent = saved;
        // Only the ECHO bit is cleared. Line editing and the other settings stay as they were
        // saved.
        silent.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH also discards input typed before the prompt, so stray keystrokes do not become
        // part of the password.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    const QString line = in.readLine();
    // The saved settings are put back as soon as the line is in, and only when they were read in
    // the first place.
    if (quiet)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    // The Enter key was not echoed, so a newline is written to move off the prompt line.
    err << '\n';
    err.flush();
    return line;
}

// The server a data folder is made or restored on, from the options that
// name it (--server, --port, --database, --user).
struct TServerOptions {
    // The connection being assembled. The constructor fixes the engine to PostgreSQL, because
    // these options only describe a server.
    TConnectionInfo server;
    // Only --server sets this. Callers pass `server` on only when it is true, so --port,
    // --database or --user without --server have no effect on the folder made.
    bool used = false;

    // Defaults are the login name from the USER environment variable (empty if it is unset) and
    // the database "varelo". Host and port keep the TConnectionInfo defaults until they are given.
    TServerOptions()
    {
        server.engine = TEngine::PostgreSQL;
        server.user = qEnvironmentVariable("USER");
        server.database = QStringLiteral("varelo");
    }
    // 0: taken; 1: not a server option; 2: a wrong value (said on err).
    int Take(const QString& opt, const QString& value, QTextStream& err)
    {
        if (opt == QLatin1String("--server")) {
            server.host = value;
            used = true;
        } else if (opt == QLatin1String("--port")) {
            // The port must parse as an integer from 1 to 65535. "5432" passes, while "0", "70000"
            // and "abc" are refused with code 2, which ReadOptions returns at once.
            bool ok = false;
            server.port = value.toInt(&ok);
            if (!ok || server.port <= 0 || server.port > 65535) {
                err << QStringLiteral("Λάθος θύρα: %1\n").arg(value);
                return 2;
            }
        } else if (opt == QLatin1String("--database")) {
            server.database = value;
        } else if (opt == QLatin1String("--user")) {
            server.user = value;
        } else {
            // Code 1 lets the caller try the option against the command's own options before
            // calling it unknown.
            return 1;
        }
        return 0;
    }
};

// The "--option value" pairs of args from `start` on: the server's options
// go to `server`, the others to `take`, which answers 0 (taken), 1 (not an
// option of the command) or 2 (a wrong value, said on err). Returns 0, or 2
// for wrong usage (said on err).
int ReadOptions(const QStringList& args, int start, TServerOptions& server, QTextStream& err,
                const std::function<int(const QString& option, const QString& value)>& take = {})
{
    // Arguments are consumed in pairs, so every option takes a value and the index steps by two.
    // Example: "--server h --port 5432" sets host h and port 5432, while a trailing "--port" with
    // nothing after it is a usage error that names it.
    for (int i = start; i < args.size(); ++i) {
        const QString opt = args[i];
        if (i + 1 >= args.size()) {
            err << QStringLiteral("Η επιλογή %1 θέλει τιμή\n").arg(opt) << Usage;
            return 2;
        }
        const QString value = args[++i];
        // Server options are tried first, so a command's own handler never sees --server, --port,
        // --database or --user.
        int taken = server.Take(opt, value, err);
        // Without a handler, every option that is not a server option counts as unknown.
        if (taken == 1 && take)
            taken = take(opt, value);
        // For code 2, Take or the handler has already written its message. Only the unknown case
        // adds the Usage text.
        if (taken == 2)
            return 2;
        if (taken == 1) {
            err << QStringLiteral("Άγνωστη επιλογή: %1\n").arg(opt) << Usage;
            return 2;
        }
    }
    return 0;
}

// Creates a data folder, optionally with its first supervisor. args[0] is "init", args[1] is the
// folder, and options start at args[2].
int Init(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err, bool terminal)
{
    if (args.size() < 2) {
        err << Usage;
        return 2;
    }
    // Made absolute here so the final message and ConnectionFor name the same place whatever the
    // current directory is.
    const QString folder = QDir(args[1]).absolutePath();
    TServerOptions options;
    std::optional<QString> supervisor;
    QString supervisorName;
    // supervisor stays empty unless --supervisor is given, and its presence is what selects
    // creating the first user. --name only sets the full name stored with that user.
    const int usage = ReadOptions(args, 2, options, err, [&](const QString& opt, const QString& value) {
        if (opt == QLatin1String("--supervisor"))
            supervisor = value;
        else if (opt == QLatin1String("--name"))
            supervisorName = value;
        else
            return 1;
        return 0;
    });
    if (usage != 0)
        return usage;
    // Everything is checked, and the password asked, before anything is
    // made, so that a mistake leaves nothing behind.
    QString password;
    if (supervisor) {
        // A code that is empty or all blanks is refused with the same message the form field
        // gives.
        if (supervisor->trimmed().isEmpty())
            throw VareloError(QStringLiteral("Το πεδίο 'Κωδικός χρήστη' πρέπει να έχει τιμή"));
        // The code is checked with the text "-" before the prompt, so a refused code stops the run
        // before any password is typed. It is checked again below with the password actually read.
        TUsers::CheckFirstSupervisor(*supervisor, QStringLiteral("-"));
        password = ReadSecret(in, err, terminal, QStringLiteral("Κωδικός ασφαλείας του %1: ").arg(*supervisor));
        // Confirmation is asked only on a terminal. Piped input gives exactly one line, which is
        // taken as the password without a second reading.
        if (terminal)
            CheckPasswordPair(password, ReadSecret(in, err, terminal, QStringLiteral("Επιβεβαίωση κωδικού ασφαλείας: ")));
        // An empty line, including end of input, is refused here, and so is a password longer than
        // MaxPasswordLength characters.
        if (password.isEmpty())
            throw VareloError(QStringLiteral("Δεν δόθηκε κωδικός ασφαλείας"));
        if (password.size() > MaxPasswordLength)
            throw VareloError(QStringLiteral("Ο κωδικός ασφαλείας έχει έως %1 χαρακτήρες").arg(MaxPasswordLength));
        TUsers::CheckFirstSupervisor(*supervisor, password);
    }
    // The folder takes its name only with its first user in it.
    DataFolder::BuildWhole(folder, [&](const QString& staging) {
        // Runs inside the staging folder that BuildWhole gives it. The server settings go along
        // only when --server was given.
        DataFolder::Create(staging, options.used ? &options.server : nullptr);
        if (supervisor) {
            // A separate connection named "init" opens the staging folder just made, to insert the
            // first user before BuildWhole completes the folder.
            TEnhDatabase db(QStringLiteral("init"));
            DataFolder::Open(&db, staging);
            TUsers(&db, TSessionContext()).CreateFirstSupervisor(*supervisor, supervisorName, password);
        }
    });
    out << QStringLiteral("Δημιουργήθηκε ο φάκελος δεδομένων %1\n").arg(QDir::toNativeSeparators(folder));
    if (supervisor)
        out << QStringLiteral("Πρώτος χρήστης (supervisor): %1\n").arg(*supervisor);
    // The engine line is read back from the finished folder, so it shows what was stored rather
    // than the options as typed.
    out << QStringLiteral("Μηχανή: %1\n").arg(Describe(DataFolder::ConnectionFor(folder)));
    return 0;
}

// A read-only report on a folder: its engine, its schema version against the program's, and a row
// count for each table. It takes exactly "info" and the folder.
int Info(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.size() != 2) {
        err << Usage;
        return 2;
    }
    const QString folder = QDir(args[1]).absolutePath();
    const TConnectionInfo info = DataFolder::ConnectionFor(folder);
    TEnhDatabase db(QStringLiteral("info"));
    // The alias path is set before Open, the same order OpenFolder uses.
    db.SetAliasPath(folder);
    TConnectionInfo readOnly = info;
    // Opened read-only, so looking at a folder changes nothing in it.
    readOnly.readOnly = true;
    db.Open(readOnly);
    out << QStringLiteral("Φάκελος δεδομένων: %1\n").arg(QDir::toNativeSeparators(folder));
    out << QStringLiteral("Μηχανή: %1\n").arg(Describe(info));
    // The version stored in the folder is shown next to this program's SchemaVersion.
    out << QStringLiteral("Έκδοση δομής: %1 (της εφαρμογής: %2)\n").arg(StoredSchemaVersion(&db)).arg(SchemaVersion());
    out << QStringLiteral("Πίνακες:\n");
    // Every table the catalogue defines is listed, in catalogue order, including tables absent
    // from the database.
    for (const TTableDef& def : TCatalogue::Instance().Tables()) {
        QString count;
        // A missing table shows "λείπει" instead of a count, so the count query never runs against
        // a table that is not there.
        if (db.TableExists(def.name))
            count = db.Scalar(QStringLiteral("SELECT count(*) FROM %1").arg(db.Ident(def.name))).toString();
        else
            count = QStringLiteral("λείπει");
        // The name is left-aligned in 20 columns (the negative field width) and the count
        // right-aligned in 10, so the columns line up for names of up to 20 characters.
        out << QStringLiteral("  %1 %2\n").arg(def.name, -20).arg(count, 10);
    }
    return 0;
}

// The session the tool prints in: a supervisor with no login, on the initial
// company, in euros, with the frame colour of the detail lines as the program
// prints them.
TSessionContext AdminSession(TEnhDatabase* db)
{
    TSessionContext session;
    session.supervisor = true;
    session.SetEuroMode(true);
    // The line colour is read from the database, so the database must already be open when the
    // session is made.
    ApplyReportLineColour(db, session);
    return session;
}

// One printout the tool writes: its data comes from the rules, read-only.
using TPrintoutWriter = std::function<void(TEnhDatabase*, const TSessionContext&, TReportFormat, const QString&)>;

// Moves the row table into the printout, then writes it in the chosen format to the path. Used by
// the printouts whose data is a plain row table.
template <class Printout>
void WriteList(Printout& printout, TReportTable rows, TReportFormat format, const QString& path)
{
    printout.SetData(std::move(rows));
    WriteReport(printout, format, path);
}

// The simple printouts, each taking only the folder and a file. A function-local static builds the
// map once, on the first call, and later calls reuse it. QMap keeps its keys sorted, and Print
// lists them in that order when a name is unknown.
const QMap<QString, TPrintoutWriter>& Printouts()
{
    static const QMap<QString, TPrintoutWriter> map = {
        {QStringLiteral("companies"),
         [](TEnhDatabase* db, const TSessionContext& session, TReportFormat f, const QString& path) {
             // Each writer builds its printout from the session's report context, and its rows
             // from the List() of the matching master class.
             TPrnCompanies p(ReportContextOf(session));
             WriteList(p, TPrnCompanies::Rows(TCompanies(db, session).List()), f, path);
         }},
        {QStringLiteral("persons"),
         [](TEnhDatabase* db, const TSessionContext& session, TReportFormat f, const QString& path) {
             // Every person in code order; the CSV is the list's own file, as
             // the print dialog writes it.
             const TPersonsCriteria criteria;
             if (f == TReportFormat::Csv) {
                 // The CSV skips the page layout and is written straight from the criteria to the
                 // path.
                 TPrnPersons::WriteCsv(db, criteria, path);
                 return;
             }
             // The title comes from the default criteria, the same ones that pick the rows.
             TPrnPersons p(ReportContextOf(session), criteria.Title());
             p.SetSource(TPrnPersons::PersonRows(db, criteria));
             WriteReport(p, f, path);
         }},
        {QStringLiteral("categories"),
         [](TEnhDatabase* db, const TSessionContext& session, TReportFormat f, const QString& path) {
             TPrnCategories p(ReportContextOf(session));
             WriteList(p, TPrnCategories::Rows(TCategories(db).List()), f, path);
         }},
        {QStringLiteral("projects"),
         [](TEnhDatabase* db, const TSessionContext& session, TReportFormat f, const QString& path) {
             // Projects and cost centres share TPrnProjects. The tree-code kind passed here picks
             // which of the two it prints.
             TPrnProjects p(ReportContextOf(session), TTreeCodeKind::Projects);
             WriteList(p, TPrnProjects::Rows(TProjects(db).List()), f, path);
         }},
        {QStringLiteral("costcenters"),
         [](TEnhDatabase* db, const TSessionContext& session, TReportFormat f, const QString& path) {
             TPrnProjects p(ReportContextOf(session), TTreeCodeKind::CostCenters);
             WriteList(p, TPrnProjects::Rows(TCostCenters(db).List()), f, path);
         }},
        {QStringLiteral("types"),
         [](TEnhDatabase* db, const TSessionContext& session, TReportFormat f, const QString& path) {
             TPrnTransactionTypes p(ReportContextOf(session));
             WriteList(p, TPrnTransactionTypes::Rows(TTransactionTypes(db, session).List()), f, path);
         }},
        {QStringLiteral("payways"),
         [](TEnhDatabase* db, const TSessionContext& session, TReportFormat f, const QString& path) {
             TPrnPayWays p(ReportContextOf(session));
             WriteList(p, TPrnPayWays::Rows(TPayWays(db).List()), f, path);
         }},
        {QStringLiteral("forms"),
         [](TEnhDatabase* db, const TSessionContext& session, TReportFormat f, const QString& path) {
             TPrnFormCodes p(ReportContextOf(session));
             WriteList(p, TPrnFormCodes::Rows(TFormCodes(db).List()), f, path);
         }},
        {QStringLiteral("partners"),
         [](TEnhDatabase* db, const TSessionContext& session, TReportFormat f, const QString& path) {
             TPrnPartners p(ReportContextOf(session));
             WriteList(p, TPrnPartners::Rows(TPartners(db).List()), f, path);
         }},
        {QStringLiteral("banks"),
         [](TEnhDatabase* db, const TSessionContext& session, TReportFormat f, const QString& path) {
             TPrnBanks p(ReportContextOf(session));
             WriteList(p, TPrnBanks::Rows(TBanks(db).List()), f, path);
         }},
        {QStringLiteral("materials"),
         [](TEnhDatabase* db, const TSessionContext& session, TReportFormat f, const QString& path) {
             TPrnMaterials p(ReportContextOf(session));
             WriteList(p, TPrnMaterials::Rows(TMaterials(db).List()), f, path);
         }},
        {QStringLiteral("supplier-materials"),
         [](TEnhDatabase* db, const TSessionContext& session, TReportFormat f, const QString& path) {
             TPrnSupplierMaterials p(ReportContextOf(session));
             // List is called with two empty strings.
             WriteList(p, TPrnSupplierMaterials::Rows(TMaterialsRel(db).List(QString(), QString())), f, path);
         }},
        {QStringLiteral("bank-statement"),
         [](TEnhDatabase* db, const TSessionContext& session, TReportFormat f, const QString& path) {
             // Every account, from 1 January of this year to today.
             const TBankStatementCriteria criteria = TBankStatementCriteria::ThisYear();
             // The report takes the criteria for its headings and the row source for its body,
             // both from the same ThisYear value, so heading and rows agree on the period.
             TPrnBanks1Trn p(ReportContextOf(session), criteria);
             p.SetSource(TPrnBanks1Trn::MovementRows(db, criteria));
             WriteReport(p, f, path);
         }},
        {QStringLiteral("minconstrcost"),
         [](TEnhDatabase* db, const TSessionContext& session, TReportFormat f, const QString& path) {
             TPrnMinConstrCost p(ReportContextOf(session));
             WriteList(p, TPrnMinConstrCost::Rows(TMinConstrCost(db).List()), f, path);
         }},
    };
    return map;
}

// Opens a data folder's database for the tool.
void OpenFolder(TEnhDatabase& db, const QString& folder, bool readOnly)
{
    // The alias path is set before Open, as in Info.
    db.SetAliasPath(folder);
    // The connection comes from the folder itself, so the tool uses whatever engine the folder was
    // created with. Only the read-only flag is changed.
    TConnectionInfo info = DataFolder::ConnectionFor(folder);
    info.readOnly = readOnly;
    db.Open(info);
}

// A date given to an option: ISO or as the program shows dates.
QDate OptionDate(const QString& text)
{
    // The ISO year-month-day form is tried first. If it does not parse, ParseDate gets the text,
    // and an invalid result is left for the caller to report.
    const QDate iso = QDate::fromString(text, Qt::ISODate);
    return iso.isValid() ? iso : ParseDate(text);
}

// The format of a statement's file from its name: PDF, Excel or CSV; any
// other name is refused with the message.
std::optional<TReportFormat> StatementFormat(const QString& path, QTextStream& err)
{
    // Only PDF, Excel and CSV pass. A name FormatFromFileName does not recognise, or one that maps
    // to another format, is refused and the caller returns 2.
    const std::optional<TReportFormat> format = FormatFromFileName(path);
    if (!format || (*format != TReportFormat::Pdf && *format != TReportFormat::Csv && *format != TReportFormat::Excel)) {
        err << QStringLiteral("Το αρχείο πρέπει να έχει κατάληξη .pdf, .xlsx ή .csv: %1\n")
                   .arg(QDir::toNativeSeparators(path));
        return std::nullopt;
    }
    return format;
}

// The document movements report per person, with its criteria as options.
int PrintPersonMovements(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // Needs at least "print", the printout name, the folder and the file. Options start at
    // args[4].
    if (args.size() < 4) {
        err << Usage;
        return 2;
    }
    // Starts from the report's defaults. The options below change only what they name.
    TR1Criteria c = TR1Criteria::Defaults();
    for (int i = 4; i < args.size(); ++i) {
        const QString option = args[i];
        // When a value option is the last argument, it has no value and falls through to the
        // unknown-option branch.
        const bool hasValue = i + 1 < args.size();
        if (option == QLatin1String("--summary")) {
            c.summary = true;
        } else if (option == QLatin1String("--materials")) {
            c.printMaterials = true;
        } else if (hasValue && (option == QLatin1String("--from") || option == QLatin1String("--to"))) {
            // Both dates are parsed the same way, and the conditional below picks the field that
            // receives the result.
            const QDate d = OptionDate(args[++i]);
            if (!d.isValid()) {
                err << QStringLiteral("Λάθος ημερομηνία: %1\n").arg(args[i]);
                return 2;
            }
            (option == QLatin1String("--from") ? c.from : c.to) = d;
        } else if (hasValue && option == QLatin1String("--company")) {
            bool ok = false;
            // currentCompanyOnly is set before the number is checked, but a bad number returns 2
            // at once.
            c.company = args[++i].toInt(&ok);
            c.currentCompanyOnly = true;
            if (!ok) {
                err << QStringLiteral("Λάθος κωδικός εταιρείας: %1\n").arg(args[i]);
                return 2;
            }
        } else if (hasValue && option == QLatin1String("--person-from")) {
            // Person codes are stored as given and are not looked up here.
            c.persons.from = args[++i];
        } else if (hasValue && option == QLatin1String("--person-to")) {
            c.persons.to = args[++i];
        } else {
            err << QStringLiteral("Άγνωστη επιλογή: %1\n").arg(option) << Usage;
            return 2;
        }
    }
    // Applied after the loop, so --summary overrides --materials whatever order they came in, and
    // it also turns comments off.
    if (c.summary)
        c.printMaterials = c.printComments = false;
    const QString folder = QDir(args[2]).absolutePath();
    const QString path = QDir(args[3]).absolutePath();
    // The file name is checked before the folder is opened, so a bad ending fails without touching
    // the database.
    const std::optional<TReportFormat> format = StatementFormat(path, err);
    if (!format)
        return 2;
    TEnhDatabase db(QStringLiteral("print"));
    OpenFolder(db, folder, true);
    const TSessionContext session = AdminSession(&db);
    TPrnR1 report(ReportContextOf(session), &db, c);
    // For CSV, WriteR1Csv writes the files from the criteria and the report's context instead of
    // the report layout. It can produce a main file and a materials file, and each name that is
    // not empty is reported.
    if (*format == TReportFormat::Csv) {
        const TR1CsvFiles files = WriteR1Csv(&db, c, report.Context(), path);
        for (const QString& f : {files.main, files.materials})
            if (!f.isEmpty())
                out << QStringLiteral("Γράφτηκε το αρχείο %1\n").arg(QDir::toNativeSeparators(f));
        return 0;
    }
    // The other formats lay out the rows that PersonMovementRows gives for the criteria.
    report.SetSource(PersonMovementRows(&db, c));
    WriteReport(report, *format, path);
    out << QStringLiteral("Γράφτηκε το αρχείο %1\n").arg(QDir::toNativeSeparators(path));
    return 0;
}

// The command line of a daily-work printout after DIR FILE: "--from D",
// "--to D" and "--project CODE" (repeated) that they all take, and the
// printout's own flags and options with a value (whose handler writes its
// message and gives false for a bad value).
struct TWorkOptions {
    // Left empty unless --from or --to is given. PrintWork copies both into the criteria as they
    // are.
    std::optional<QDate> from, to;
    // Project codes in the order given. PrintWork turns them into ids once the folder is open.
    QStringList projects;
    // Options without a value. Each handler sets its field in the caller's criteria, which it
    // captures by reference.
    QMap<QString, std::function<void()>> flags;
    // Options with a value. A handler returns false only after writing its own message.
    QMap<QString, std::function<bool(const QString&)>> values;
};

// False, with the message written, for an option that is wrong.
bool ReadWorkOptions(const QStringList& args, TWorkOptions& o, QTextStream& err)
{
    // Options start after "print", the printout name, the folder and the file.
    for (int i = 4; i < args.size(); ++i) {
        const QString option = args[i];
        const bool hasValue = i + 1 < args.size();
        // Flags are matched first, so a flag takes precedence over any value option with the same
        // name.
        if (o.flags.contains(option)) {
            o.flags[option]();
        } else if (hasValue && (option == QLatin1String("--from") || option == QLatin1String("--to"))) {
            const QDate d = OptionDate(args[++i]);
            if (!d.isValid()) {
                err << QStringLiteral("Λάθος ημερομηνία: %1\n").arg(args[i]);
                return false;
            }
            (option == QLatin1String("--from") ? o.from : o.to) = d;
        } else if (hasValue && option == QLatin1String("--project")) {
            // --project may repeat, and each code is appended.
            o.projects << args[++i];
        } else if (hasValue && o.values.contains(option)) {
            // A handler that returns false has already written its message, so no Usage text
            // follows.
            if (!o.values[option](args[++i]))
                return false;
        } else {
            err << QStringLiteral("Άγνωστη επιλογή: %1\n").arg(option) << Usage;
            return false;
        }
    }
    return true;
}

// The ids of the names given (none: `ids` stays as it is); false, with
// `unknown` and the name written, at the first one the look-up does not know.
bool ResolveIds(TEnhDatabase* db, const QStringList& names, int (*lookup)(TEnhDatabase*, const QString&),
                const QString& unknown, QList<int>& ids, QTextStream& err)
{
    // With no names, ids keep what the caller already put there, so "none named" means the
    // caller's full list.
    if (names.isEmpty())
        return true;
    // Otherwise the list is replaced, not added to.
    ids.clear();
    for (const QString& name : names) {
        const int id = lookup(db, name);
        // A lookup answer of 0 means the name is not known, and the first unknown name stops the
        // whole resolution.
        if (id == 0) {
            err << unknown.arg(name) << '\n';
            return false;
        }
        // Duplicates are dropped and first-seen order is kept. Names A, A, B that look up to 7, 7,
        // 9 give [7, 9].
        if (!ids.contains(id))
            ids << id;
    }
    return true;
}

// Runs a daily-work printout: the options read, the folder opened
// read-only, the criteria completed by `prepare` (false: stop, its message
// written), and the report or its CSV written.
template <class Criteria, class Report>
int PrintWork(const QStringList& args, QTextStream& out, QTextStream& err, Criteria& c, TWorkOptions& o,
              const std::function<bool(TEnhDatabase*, Criteria&)>& prepare,
              void (*csv)(TEnhDatabase*, const Criteria&, const QString&),
              std::unique_ptr<TReportSource> (*rows)(TEnhDatabase*, const Criteria&))
{
    // Same argument layout as person-movements: four fixed arguments, then options.
    if (args.size() < 4) {
        err << Usage;
        return 2;
    }
    if (!ReadWorkOptions(args, o, err))
        return 2;
    // The dates are copied as optional values, so a missing date stays missing in the criteria.
    c.from = o.from;
    c.to = o.to;
    const QString folder = QDir(args[2]).absolutePath();
    const QString path = QDir(args[3]).absolutePath();
    const std::optional<TReportFormat> format = StatementFormat(path, err);
    if (!format)
        return 2;
    TEnhDatabase db(QStringLiteral("print"));
    OpenFolder(db, folder, true);
    // The projects of all three work printouts are resolved with the employee-trans lookup. When
    // none are named, c.projects is untouched and prepare fills it. When some are named, their ids
    // are already in place before prepare, which replaces projects only when o.projects is empty.
    if (!ResolveIds(&db, o.projects, EmployeeTransProjectId, QStringLiteral("Δεν υπάρχει έργο με κωδικό %1"), c.projects,
                    err) ||
        !prepare(&db, c))
        return 2;
    // The CSV is written by the printout's own function from the criteria alone, without a
    // session.
    if (*format == TReportFormat::Csv) {
        csv(&db, c, path);
    } else {
        // The session is made only for the page layouts, after the criteria are complete.
        const TSessionContext session = AdminSession(&db);
        Report report(ReportContextOf(session), &db, c);
        report.SetSource(rows(&db, c));
        WriteReport(report, *format, path);
    }
    // Only the path given is reported, CSV included.
    out << QStringLiteral("Γράφτηκε το αρχείο %1\n").arg(QDir::toNativeSeparators(path));
    return 0;
}

// "Αμοιβές και κόστη εργαζομένων", with its criteria as options. Without a
// project or employee named, every one; the responsible persons are the
// active ones, as the dialog first selects them.
int PrintEmployeeWork(const QStringList& args, QTextStream& out, QTextStream& err)
{
    TEmployeeTransCriteria c;
    QStringList employees;
    TWorkOptions o;
    // The flags capture c by reference. They run during ReadWorkOptions inside PrintWork, while c
    // is still alive.
    o.flags = {{QStringLiteral("--summary"), [&c] { c.summary = true; }},
               {QStringLiteral("--wages-only"), [&c] { c.wagesOnly = true; }},
               {QStringLiteral("--by-employee"), [&c] { c.sort = TEmployeeTransCriteria::ByEmployee; }}};
    // Employee codes are only collected here. They are resolved in prepare, after the folder is
    // open.
    o.values = {{QStringLiteral("--employee"),
                 [&employees](const QString& code) {
                     employees << code;
                     return true;
                 }},
                {QStringLiteral("--kind"), [&c, &err](const QString& kind) {
                     if (kind == QLatin1String("daily"))
                         c.kind = TEmployeeTransCriteria::DailyWage;
                     else if (kind == QLatin1String("salaried"))
                         c.kind = TEmployeeTransCriteria::Salaried;
                     else if (kind == QLatin1String("all"))
                         c.kind = TEmployeeTransCriteria::AllKinds;
                     else {
                         err << QStringLiteral("Λάθος τύπος εργαζομένων: %1 (daily, salaried ή all)\n").arg(kind);
                         return false;
                     }
                     return true;
                 }}};
    return PrintWork<TEmployeeTransCriteria, TPrnEmployeeTrans>(
        args, out, err, c, o,
        [&](TEnhDatabase* db, TEmployeeTransCriteria& criteria) {
            // everything holds the full lists of the folder. Its projects are used only when no
            // --project was given.
            const TEmployeeTransCriteria everything = EmployeeTransEverything(db);
            if (o.projects.isEmpty())
                criteria.projects = everything.projects;
            // Employees are first set to everyone, then replaced by the named ones if there are
            // any. Responsibles are always the full list from everything.
            criteria.employees = everything.employees;
            criteria.responsibles = everything.responsibles;
            // An unknown employee code makes prepare return false, so PrintWork stops with code 2
            // before writing anything.
            return ResolveIds(db, employees, EmployeeTransPersonId,
                              QStringLiteral("Δεν υπάρχει εργαζόμενος με κωδικό %1"), criteria.employees, err);
        },
        WriteEmployeeTransCsv, EmployeeTransRows);
}

// "Ημερήσιες κινήσεις φατούρας", with its criteria as options. Every item
// and every subcontractor with rows, as the dialog first offers them;
// without a project named, every project.
int PrintPieceWork(const QStringList& args, QTextStream& out, QTextStream& err)
{
    TPieceWorkTransCriteria c;
    TWorkOptions o;
    // The flags set the criteria directly. This printout has no value options of its own.
    o.flags = {{QStringLiteral("--summary"), [&c] { c.summary = true; }},
               {QStringLiteral("--by-subcontractor"), [&c] { c.sort = TPieceWorkTransCriteria::BySubcontractor; }}};
    return PrintWork<TPieceWorkTransCriteria, TPrnPieceWorkTrans>(
        args, out, err, c, o,
        [&o](TEnhDatabase* db, TPieceWorkTransCriteria& criteria) {
            // Items and subcontractors always come from the full lists, and projects come from
            // them only when none were named.
            const TPieceWorkTransCriteria everything = PieceWorkTransEverything(db);
            if (o.projects.isEmpty())
                criteria.projects = everything.projects;
            criteria.items = everything.items;
            criteria.subcontractors = everything.subcontractors;
            // Nothing is looked up here, so this step cannot fail.
            return true;
        },
        WritePieceWorkTransCsv, PieceWorkTransRows);
}

// "Συνεργεία - Φατούρα": the items, their subcontractors and prices.
int PrintPieceWorkList(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // Exactly four arguments, because this printout takes no options.
    if (args.size() != 4) {
        err << Usage;
        return 2;
    }
    const QString folder = QDir(args[2]).absolutePath();
    const QString path = QDir(args[3]).absolutePath();
    const std::optional<TReportFormat> format = StatementFormat(path, err);
    if (!format)
        return 2;
    TEnhDatabase db(QStringLiteral("print"));
    OpenFolder(db, folder, true);
    const TSessionContext session = AdminSession(&db);
    // The report takes no criteria, and its rows come from PieceWorkListRows for the whole folder.
    TPrnPieceWork report(ReportContextOf(session));
    report.SetSource(PieceWorkListRows(&db));
    WriteReport(report, *format, path);
    out << QStringLiteral("Γράφτηκε το αρχείο %1\n").arg(QDir::toNativeSeparators(path));
    return 0;
}

// "Ημερήσιες κινήσεις και κόστη μηχανημάτων", with its criteria as
// options. Without a project or machine named, every one (inactive machines
// too: their past work is printed); the responsible persons are the active
// ones, as the dialog first selects them.
int PrintMachineWork(const QStringList& args, QTextStream& out, QTextStream& err)
{
    TMachineTransCriteria c;
    QStringList machines;
    TWorkOptions o;
    o.flags = {{QStringLiteral("--summary"), [&c] { c.summary = true; }},
               {QStringLiteral("--by-machine"), [&c] { c.sort = TMachineTransCriteria::ByMachine; }}};
    // --machine may repeat. Each name or number is collected, and MachineTransMachineId resolves
    // it in prepare.
    o.values = {{QStringLiteral("--machine"), [&machines](const QString& name) {
                     machines << name;
                     return true;
                 }}};
    return PrintWork<TMachineTransCriteria, TPrnMachineTrans>(
        args, out, err, c, o,
        [&](TEnhDatabase* db, TMachineTransCriteria& criteria) {
            // The full lists give the projects when none were named, and always the machines and
            // responsibles.
            const TMachineTransCriteria everything = MachineTransEverything(db);
            if (o.projects.isEmpty())
                criteria.projects = everything.projects;
            criteria.machines = everything.machines;
            criteria.responsibles = everything.responsibles;
            return ResolveIds(db, machines, MachineTransMachineId, QStringLiteral("Δεν υπάρχει μηχάνημα %1"),
                              criteria.machines, err);
        },
        WriteMachineTransCsv, MachineTransRows);
}

// The printouts the tool writes, by name.
int Print(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // args.value(1) gives an empty string when the name is missing. That skips every branch and
    // the unknown-name message, and ends at the Usage text.
    const QString which = args.value(1);
    if (which == QLatin1String("person-movements"))
        return PrintPersonMovements(args, out, err);
    if (which == QLatin1String("employee-work"))
        return PrintEmployeeWork(args, out, err);
    if (which == QLatin1String("machine-work"))
        return PrintMachineWork(args, out, err);
    if (which == QLatin1String("piecework"))
        return PrintPieceWork(args, out, err);
    if (which == QLatin1String("piecework-list"))
        return PrintPieceWorkList(args, out, err);
    // The names with their own handlers are tested first, so only names in the Printouts map
    // remain valid here.
    if (args.size() >= 2 && !Printouts().contains(which)) {
        // A mistyped name is named, with the names known.
        err << QStringLiteral("Άγνωστη κατάσταση: %1\nΓνωστές καταστάσεις: %2\n")
                   .arg(which, (Printouts().keys() << QStringLiteral("person-movements") << QStringLiteral("employee-work")
                                                  << QStringLiteral("machine-work")
                                                  << QStringLiteral("piecework") << QStringLiteral("piecework-list"))
                                  .join(QStringLiteral(", ")));
        return 2;
    }
    // The map printouts take exactly "print", the name, the folder and the file.
    if (args.size() != 4) {
        err << Usage;
        return 2;
    }
    const QString folder = QDir(args[2]).absolutePath();
    const QString path = QDir(args[3]).absolutePath();
    const std::optional<TReportFormat> format = FormatFromFileName(path);
    // These accept only PDF or CSV, while the work printouts also accept Excel.
    if (!format || (*format != TReportFormat::Pdf && *format != TReportFormat::Csv)) {
        err << QStringLiteral("Το αρχείο πρέπει να έχει κατάληξη .pdf ή .csv: %1\n").arg(QDir::toNativeSeparators(path));
        return 2;
    }
    TEnhDatabase db(QStringLiteral("print"));
    OpenFolder(db, folder, true);
    // The name is known at this point, so value() returns a real writer.
    Printouts().value(which)(&db, AdminSession(&db), *format, path);
    out << QStringLiteral("Γράφτηκε το αρχείο %1\n").arg(QDir::toNativeSeparators(path));
    return 0;
}

// The login's file check, as a supervisor.
int Check(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // Exactly "check" and the folder.
    if (args.size() != 2) {
        err << Usage;
        return 2;
    }
    const QString folder = QDir(args[1]).absolutePath();
    TEnhDatabase db(QStringLiteral("check"));
    DataFolder::Open(&db, folder, {}, false);
    // The plan is read first, only to describe the conversion. A folder that needs none prints no
    // plan line.
    const TFileCheckPlan plan = PlanFileCheck(&db);
    if (plan.NeedsConversion())
        out << QStringLiteral("Μετατροπή αρχείων: έκδοση δομής %1 → %2, πίνακες που λείπουν: %3\n")
                   .arg(plan.storedVersion)
                   .arg(plan.programVersion)
                   .arg(plan.missingTables.isEmpty() ? QStringLiteral("κανένας") : plan.missingTables.join(QStringLiteral(", ")));
    // The callback answers true to every call it gets.
    RunFileCheck(&db, true, [](bool) { return true; });
    out << QStringLiteral("Ο έλεγχος αρχείων ολοκληρώθηκε\n");
    return 0;
}

// File maintenance from a script.
int Maintain(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // "maintain", the folder, and at least one option.
    if (args.size() < 3) {
        err << Usage;
        return 2;
    }
    const QString folder = QDir(args[1]).absolutePath();
    // Everything from args[2] onward is treated as options.
    const QStringList options = args.mid(2);
    TEnhDatabase db(QStringLiteral("maintain"));
    DataFolder::Open(&db, folder, {}, false);
    // Prints the progress lines of the maintenance steps, skipping empty texts.
    auto step = [&out](const QString& text) {
        if (!text.isEmpty())
            out << text << '\n';
    };
    int failures = 0;
    // --reindex may stand anywhere among the options, and --drop is looked for in the same list.
    // Other words next to them are not checked.
    if (options.contains(QLatin1String("--reindex"))) {
        QStringList tables;
        // Every table the catalogue defines is rebuilt.
        for (const TTableDef& def : TCatalogue::Instance().Tables())
            tables << def.name;
        RebuildTableIndexes(&db, tables, options.contains(QLatin1String("--drop")), step,
                            [&err, &failures](const QString& table, const QString& reason) {
                                err << IndexRebuildFailedText(table, reason) << '\n';
                                ++failures;
                            });
    } else if (options == QStringList{QStringLiteral("--pack")}) {
        PackData(&db, step);
    } else if (options == QStringList{QStringLiteral("--renumber")}) {
        // RebuildNumbering returns the number of counters it updated.
        out << QStringLiteral("Ενημερώθηκαν %1 μετρητές\n").arg(RebuildNumbering(&db, step));
    } else {
        err << Usage;
        return 2;
    }
    if (failures > 0)
        return 1;
    out << QStringLiteral("Η εργασία ολοκληρώθηκε\n");
    return 0;
}

// A back-up of a data folder into its folder "Backup".
int Backup(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // Exactly "backup" and the folder.
    if (args.size() != 2) {
        err << Usage;
        return 2;
    }
    const QString folder = QDir(args[1]).absolutePath();
    TEnhDatabase db(QStringLiteral("backup"));
    // The folder is opened writable, with readOnly false.
    OpenFolder(db, folder, false);
    // Archives go into the Backup subfolder of the data folder.
    TZiper ziper(QDir(folder).filePath(QStringLiteral("Backup")));
    // The progress callback prints each step name and ignores the counts. Flushing after each line
    // keeps a log or pipe current during a long run. RunBackup returns the path of the archive it
    // wrote.
    const QString archive = ziper.RunBackup(&db, folder, [&out](const QString& step, int, int) {
        out << step << '\n';
        out.flush();
    });
    out << QStringLiteral("Γράφτηκε το αντίγραφο ασφαλείας %1\n").arg(QDir::toNativeSeparators(archive));
    return 0;
}

// An archive restored into a new data folder, on SQLite or a server.
int Restore(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // "restore", the archive, then the folder. Server options start at args[3].
    if (args.size() < 3) {
        err << Usage;
        return 2;
    }
    TServerOptions options;
    // Only the server options are accepted here, so anything else is an unknown option.
    if (const int usage = ReadOptions(args, 3, options, err); usage != 0)
        return usage;
    const QString archive = QDir(args[1]).absolutePath();
    const QString folder = QDir(args[2]).absolutePath();
    // The server goes along only when --server was given. Otherwise null is passed.
    RestoreArchive(archive, folder, options.used ? &options.server : nullptr, [&out](const QString& step, int, int) {
        out << step << '\n';
        out.flush();
    });
    out << QStringLiteral("Επαναφέρθηκε το αντίγραφο στον φάκελο %1\n").arg(QDir::toNativeSeparators(folder));
    // The engine line is read from the restored folder.
    out << QStringLiteral("Μηχανή: %1\n").arg(Describe(DataFolder::ConnectionFor(folder)));
    return 0;
}

// A progress bar on a terminal (redrawn in place), or a line per tenth of a
// step elsewhere (a log, a pipe).
class TProgressBar {
public:
    // The stream is held by reference, so it must outlive the bar. terminal picks in-place drawing
    // or plain lines.
    TProgressBar(QTextStream& out, bool terminal) : m_out(out), m_terminal(terminal) {}
    void Show(const QString& step, qint64 done, qint64 total)
    {
        // A whole-number percent, multiplied in qint64 so large counts do not overflow. A total of
        // 0 or less counts as finished, 100. Example: done 45 of 200 gives 22.
        const int percent = total > 0 ? int(done * 100 / total) : 100;
        if (m_terminal) {
            constexpr int Width = 30;
            // 22 percent of 30 columns gives 6 '#' and 24 spaces.
            const int filled = percent * Width / 100;
            // A finished step keeps its line.
            if (step != m_step && !m_step.isEmpty())
                m_out << '\n';
            // '\r' returns to the start of the line, so the bar redraws in place.
            m_out << '\r' << '[' << QString(filled, QLatin1Char('#')) << QString(Width - filled, QLatin1Char(' '))
                  << "] " << qSetFieldWidth(3) << percent << qSetFieldWidth(0) << "% " << step;
            // Counts are shown only for steps of more than one unit.
            if (total > 1)
                m_out << " (" << done << '/' << total << ')';
            // The ANSI erase-to-end-of-line sequence clears what is left of a longer earlier line.
            m_out << "\x1b[K";
            m_out.flush();
        } else if (step != m_step || percent / 10 != m_tenth) {
            m_out << step;
            if (total > 1)
                m_out << ' ' << done << '/' << total;
            m_out << '\n';
            m_out.flush();
        }
        m_step = step;
        // m_tenth starts at -1, so the first call always writes a line.
        m_tenth = percent / 10;
    }
    void Finish()
    {
        // On a terminal the bar's line is ended so that later output starts fresh. Elsewhere every
        // line already ends with a newline.
        if (m_terminal) {
            m_out << '\n';
            m_out.flush();
        }
    }

private:
    QTextStream& m_out;
    bool m_terminal;
    // The last step shown, compared with the next step to decide whether it is new.
    QString m_step;
    // The tenth of the last percent shown, from 0 to 10.
    int m_tenth = -1;
};

// A new data folder with the demo office.
int Demo(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // "demo" and the folder. Options start at args[2].
    if (args.size() < 2) {
        err << Usage;
        return 2;
    }
    TDemoOptions options;
    TServerOptions server;
    const int usage = ReadOptions(args, 2, server, err, [&](const QString& opt, const QString& value) {
        bool ok = false;
        if (opt == QLatin1String("--documents")) {
            // --documents must be an integer from 0 to 100,000,000.
            options.documents = value.toLongLong(&ok);
            ok = ok && options.documents >= 0 && options.documents <= 100'000'000;
        } else if (opt == QLatin1String("--seed")) {
            // --seed must parse as an unsigned int.
            options.seed = value.toUInt(&ok);
        } else if (opt == QLatin1String("--until")) {
            // The same two date forms as OptionDate: ISO first, then ParseDate.
            const QDate iso = QDate::fromString(value, Qt::ISODate);
            options.until = iso.isValid() ? iso : ParseDate(value);
            ok = options.until.isValid();
        } else {
            return 1;
        }
        // Each bad value names the option and the value, and the command returns 2.
        if (!ok) {
            err << QStringLiteral("Λάθος τιμή της επιλογής %1: %2\n").arg(opt, value);
            return 2;
        }
        return 0;
    });
    if (usage != 0)
        return usage;
    const QString folder = QDir(args[1]).absolutePath();
    // The bar writes on err, so out carries only the summary. It draws in place only when err is a
    // terminal.
    TProgressBar bar(err, isatty(STDERR_FILENO) != 0);
    // CreateDemoFolder reports progress through the bar and returns the counts printed below.
    const TDemoCounts c = CreateDemoFolder(folder, options,
                                           [&bar](const QString& step, qint64 done, qint64 total) {
                                               bar.Show(step, done, total);
                                           },
                                           server.used ? &server.server : nullptr);
    // Ends the bar's line before the summary.
    bar.Finish();
    out << QStringLiteral("Δημιουργήθηκε το δοκιμαστικό γραφείο στον φάκελο %1\n").arg(QDir::toNativeSeparators(folder));
    out << QStringLiteral("Εταιρείες %1, πρόσωπα %2, έργα %3, κέντρα κόστους %4, υλικά %5\n")
               .arg(c.companies)
               .arg(c.persons)
               .arg(c.projects)
               .arg(c.costCenters)
               .arg(c.materials);
    out << QStringLiteral("Παραστατικά %1 (γραμμές υλικών %2), πληρωμές - εισπράξεις %3, κινήσεις ταμείου %4, "
                          "αξιόγραφα και καταθέσεις %5, κινήσεις τραπεζών %6\n")
               .arg(c.documents)
               .arg(c.lines)
               .arg(c.payments)
               .arg(c.cashRows)
               .arg(c.securities)
               .arg(c.bankMoves);
    out << QStringLiteral("Τιμές κόστους εργαζομένων %1, ημερήσιες κινήσεις υπαλλήλων %2\n")
               .arg(c.costRates)
               .arg(c.dailyWork);
    out << QStringLiteral("Μηχανήματα %1 (τιμές κόστους %2), ημερήσιες κινήσεις μηχανημάτων %3, φατούρες %4 "
                          "(υπεργολάβοι %5, τιμές %6), κινήσεις φατούρας %7\n")
               .arg(c.machines)
               .arg(c.machineRates)
               .arg(c.machineDays)
               .arg(c.pieceWorkItems)
               .arg(c.pieceWorkCrews)
               .arg(c.pieceWorkPrices)
               .arg(c.pieceWorkRows);
    out << QStringLiteral("Μηχανή: %1\n").arg(Describe(DataFolder::ConnectionFor(folder)));
    return 0;
}

// Reference lists read from files: for now the bank directory.
int Import(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // Only "import banks FOLDER FILE" is accepted.
    if (args.size() != 4 || args.value(1) != QLatin1String("banks")) {
        err << Usage;
        return 2;
    }
    TEnhDatabase db(QStringLiteral("import"));
    // Opened writable, since the bank directory is updated.
    OpenFolder(db, QDir(args[2]).absolutePath(), false);
    // Import returns the number of rows registered, which is reported as the number of branches.
    const int rows = TBankDirectory(&db).Import(QDir(args[3]).absolutePath());
    out << QStringLiteral("Καταχωρήθηκαν %1 καταστήματα τραπεζών\n").arg(rows);
    return 0;
}

// An amount in words as receipts print it. A number without a comma is read
// in the C form ("1234.56"), failing that, and with a comma, in the Greek one.
int Words(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // "words" and exactly one number.
    if (args.size() != 2) {
        err << Usage;
        return 2;
    }
    const QString text = args[1];
    bool ok = false;
    double value = 0;
    if (!text.contains(QLatin1Char(',')))
        value = text.toDouble(&ok);
    // If that failed, or the text has a comma such as "1234,56", ParseFloat reads it.
    if (!ok)
        value = ParseFloat(text, &ok);
    // Infinity and NaN are refused even when they parse.
    if (!ok || !qIsFinite(value)) {
        err << QStringLiteral("Λάθος αριθμός: %1\n").arg(text);
        return 2;
    }
    out << AmountInWords(value, true, QStringLiteral(" λεπτά")) << '\n';
    return 0;
}

// Commands that lay pages out need fonts, hence a QGuiApplication.
bool NeedsGui(int argc, char* argv[])
{
    // argv[0] is the program, so argv[1] is the command. Only "print" gets a GUI application, and
    // every other command runs on a QCoreApplication.
    return argc > 1 && qstrcmp(argv[1], "print") == 0;
}

} // namespace

int RunAdminCommand(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err, bool terminal)
{
    // The rules are registered before dispatch, so every command runs with them in place.
    RegisterSubsystemRules();
    try {
        // An empty argument list gives an empty command, which ends with only the Usage text and
        // code 2.
        const QString command = args.value(0);
        if (command == QLatin1String("init"))
            return Init(args, in, out, err, terminal);
        if (command == QLatin1String("info"))
            return Info(args, out, err);
        if (command == QLatin1String("print"))
            return Print(args, out, err);
        if (command == QLatin1String("import"))
            return Import(args, out, err);
        if (command == QLatin1String("check"))
            return Check(args, out, err);
        if (command == QLatin1String("maintain"))
            return Maintain(args, out, err);
        if (command == QLatin1String("backup"))
            return Backup(args, out, err);
        if (command == QLatin1String("restore"))
            return Restore(args, out, err);
        if (command == QLatin1String("demo"))
            return Demo(args, out, err);
        if (command == QLatin1String("words"))
            return Words(args, out, err);
        // "version" is accepted as well as "--version".
        if (command == QLatin1String("--version") || command == QLatin1String("version")) {
            out << QStringLiteral("varelo-admin %1\n").arg(QLatin1String(VARELO_VERSION));
            return 0;
        }
        if (command == QLatin1String("help") || command == QLatin1String("--help") || command == QLatin1String("-h")) {
            out << Usage;
            return 0;
        }
        // An unknown word is named before the Usage text.
        if (!command.isEmpty())
            err << QStringLiteral("Άγνωστη εντολή: %1\n").arg(command);
        err << Usage;
        return 2;
    } catch (const VareloError& e) {
        err << e.message() << '\n';
        return 1;
    }
}

int RunAdmin(int argc, char* argv[])
{
    // Without a screen the pages are laid out on the "offscreen" platform.
    const bool gui = NeedsGui(argc, argv);
    // An explicit QT_QPA_PLATFORM is kept, and only an unset one becomes offscreen. This has to
    // happen before the application object is made.
    if (gui && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The toolkit wants the user's runtime folder and warns on a plain
    // terminal (or a cron job) that has none: the run gets a private one,
    // removed when it ends.
    std::unique_ptr<QTemporaryDir> runtime;
    if (gui && qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // The XXXXXX ending is the pattern QTemporaryDir fills in. runtime is declared before
        // application, so it is destroyed after it, and the folder is removed only once the
        // application is gone.
        runtime = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/varelo-runtime-XXXXXX"));
        // If the folder cannot be made, the variable stays unset.
        if (runtime->isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
    }
    // Both kinds of application are held through the QCoreApplication base, so the rest of the
    // function does not depend on which one was made.
    std::unique_ptr<QCoreApplication> application =
        gui ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication& app = *application;
    QCoreApplication::setOrganizationName(QStringLiteral("Varelo"));
    QCoreApplication::setApplicationName(QStringLiteral("Varelo"));
    // Streams on the three standard files. in is read only when init asks for a password.
    QTextStream in(stdin), out(stdout), err(stderr);
    // The program name is dropped, so args[0] is the command. terminal tells whether stdin is a
    // terminal, which decides how init reads the password.
    const int code = RunAdminCommand(app.arguments().mid(1), in, out, err, isatty(STDIN_FILENO) != 0);
    // Both streams are flushed before the code is returned.
    out.flush();
    err.flush();
    return code;
}

} // namespace varelo
