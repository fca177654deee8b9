#include "startup.h"

#include "app/version.h"

#include <cstdio>

#include "frmhelp.h"
#include "frmmain.h"
#include "greektexts.h"

#include "core/datafolder.h"
#include "core/ui/corecommands.h"
#include "labour/labourrules.h"
#include "masters/mastersrules.h"
#include "masters/projects.h"
#include "money/moneyrules.h"
#include "masters/ui/masterscommands.h"
#include "materials/ui/materialscommands.h"
#include "frmconversion.h"
#include "housekeeping/filecheck.h"
#include "housekeeping/ui/frmmaint.h"
#include "housekeeping/ziper.h"
#include "labour/ui/labourcommands.h"
#include "money/ui/moneycommands.h"
#include "reports/ui/reportcommands.h"
#include "core/ui/frmlogin.h"
#include "core/ui/frmselectcompany.h"
#include "core/companies.h"
#include "core/parameters.h"
#include "core/dmmain.h"
#include "core/globaldata.h"
#include "data/enhtable.h"
#include "data/vareloerror.h"
#include "ui/applook.h"
#include "ui/commands.h"
#include "ui/dialogs.h"
#include "ui/waitcursor.h"
#include "ui/waitnotice.h"
#include "ui/errorhandler.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>

namespace varelo {

namespace {

// The maintenance-only run shows the maintenance window alone.
void RunMaintenanceAlone()
{
    if (DmMain())
        OpenMaintenance(DmMain()->dbMain(), QString());
}

std::function<void()>& MaintenanceRunner()
{
    static std::function<void()> runner = RunMaintenanceAlone;
    return runner;
}

// The class of the first child window open in the main window, for the
// maintenance window's refusal; empty when none is open.
QString FirstOpenWindow()
{
    TFrmMain* main = FrmMain();
    if (!main || !main->MdiArea)
        return {};
    for (QMdiSubWindow* sub : main->MdiArea->subWindowList())
        if (sub->widget() && sub->isVisible())
            return QString::fromLatin1(sub->widget()->metaObject()->className()).section(QStringLiteral("::"), -1);
    return {};
}

std::function<bool(TEnhDatabase*)>& LoginRunner()
{
    static std::function<bool(TEnhDatabase*)> runner = RunLogin;
    return runner;
}

// "b" moves the engine's temporary files to a private folder of the program.
void UsePrivateEngineFolder()
{
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
                               .filePath(QStringLiteral("Stavix32"));
    if (!QDir().mkpath(folder))
        throw VareloError(QStringLiteral("Δεν ήταν δυνατή η δημιουργία του φακέλου \"%1\"").arg(folder));
    qputenv("SQLITE_TMPDIR", QFile::encodeName(folder));
}

void OpenDatabase(TDmMain& dm, const QString& folder)
{
    try {
        DataFolder::Open(dm.dbMain(), folder, {}, false);
    } catch (const VareloError& e) {
        // A server that wants a password not found in the usual places: ask once.
        if (DataFolder::ConnectionFor(folder).engine != TEngine::PostgreSQL ||
            !e.message().contains(QLatin1String("password"), Qt::CaseInsensitive))
            throw;
        bool ok = false;
        const QString password = QInputDialog::getText(nullptr, QStringLiteral("Σύνδεση με τον διακομιστή"),
                                                       QStringLiteral("Κωδικός πρόσβασης στη βάση δεδομένων:"),
                                                       QLineEdit::Password, {}, &ok);
        if (!ok)
            Abort();
        DataFolder::Open(dm.dbMain(), folder, password, false);
    }
}

// A maintenance-only run has no login: user 0 on the initial company, or
// the first company when that one is missing.
void WorkWithoutLogin(TDmMain& dm, TGlobalData& global)
{
    TSessionContext& session = *global.Session;
    session.userId = 0;
    session.supervisor = true;
    const TCompanies companies(dm.dbMain(), session);
    int code = 32767;
    if (!companies.Exists(code)) {
        const QList<TCompanyRow> all = companies.List();
        code = all.isEmpty() ? 32767 : all.first().code;
    }
    session.ResetChoices();
    session.SetCompany(code, companies.Name(code));
}

} // namespace

TCommandLine ParseCommandLine(const QStringList& arguments)
{
    TCommandLine line;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString a = arguments[i];
        if (a == QLatin1String("--data") && i + 1 < arguments.size()) {
            line.dataFolder = arguments[++i];
        } else if (a.startsWith(QLatin1String("--data="))) {
            line.dataFolder = a.mid(7);
        } else if (a.size() == 2 && (a[0] == QLatin1Char('-') || a[0] == QLatin1Char('/'))) {
            const QChar s = a[1].toLower();
            if (s == QLatin1Char('b'))
                line.privateEngineFolder = true;
            else if (s == QLatin1Char('m'))
                line.maintenanceOnly = true;
            else
                line.unknown << a;
        } else if (a.startsWith(QLatin1Char('-'))) {
            line.unknown << a; // Qt's own options (-platform ...) are taken before this
        } else {
            line.unknown << a;
        }
    }
    return line;
}

QString ChooseDataFolder(const TCommandLine& line, const QSettings& settings)
{
    if (!line.dataFolder.isEmpty())
        return QDir(line.dataFolder).absolutePath();
    const QString saved = settings.value(QStringLiteral("DataFolder")).toString();
    if (!saved.isEmpty())
        return saved;
    return DataFolder::DefaultFolder();
}

QString ProgramSettingsFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath(QStringLiteral("Varelo.ini"));
}

std::function<bool(bool)>& ConversionAsker()
{
    static std::function<bool(bool)> asker = [](bool supervisor) { return AskConversion(supervisor); };
    return asker;
}

void SetConversionAsker(std::function<bool(bool)> asker)
{
    ConversionAsker() = asker ? std::move(asker) : std::function<bool(bool)>([](bool s) { return AskConversion(s); });
}

std::function<bool(TEnhDatabase*, const QString&, QWidget*)>& BackupRunner()
{
    static std::function<bool(TEnhDatabase*, const QString&, QWidget*)> runner = OfferDailyBackup;
    return runner;
}

void SetBackupRunner(std::function<bool(TEnhDatabase*, const QString&, QWidget*)> runner)
{
    BackupRunner() = runner ? std::move(runner) : std::function<bool(TEnhDatabase*, const QString&, QWidget*)>(OfferDailyBackup);
}

bool OfferDailyBackup(TEnhDatabase* db, const QString& folder, QWidget* parent)
{
    TZiper ziper(QDir(folder).filePath(QStringLiteral("Backup")));
    TZiper::TDue due;
    try {
        // Prunes the old archives first; one that stays is an error as below.
        due = ziper.IsBackupDue(1);
    } catch (const VareloError& e) {
        ShowError(parent, e.message() + QStringLiteral("\n\nΗ εφαρμογή θα τερματιστεί."));
        return false;
    }
    if (due == TZiper::TDue::No)
        return true;
    if (due == TZiper::TDue::Ask && !AskOkCancel(parent, ziper.Question()))
        return true;
    QProgressDialog progress(QStringLiteral("Αντίγραφο ασφαλείας αρχείων..."), QString(), 0, 1, parent);
    progress.setWindowTitle(QStringLiteral("Αντίγραφο ασφαλείας"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.setCancelButton(nullptr);
    progress.show();
    TWaitCursor wait;
    try {
        ziper.RunBackup(db, folder, [&progress](const QString& step, int done, int total) {
            progress.setLabelText(QStringLiteral("Αντίγραφο ασφαλείας αρχείων...\n") + step);
            progress.setMaximum(std::max(total, 1));
            progress.setValue(done);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const VareloError& e) {
        progress.close();
        ShowError(parent, e.message() + QStringLiteral("\n\nΗ εφαρμογή θα τερματιστεί."));
        return false;
    }
    return true;
}

void SetMaintenanceRunner(std::function<void()> runner)
{
    MaintenanceRunner() = runner ? std::move(runner) : std::function<void()>(RunMaintenanceAlone);
}

void SetLoginRunner(std::function<bool(TEnhDatabase*)> runner)
{
    LoginRunner() = runner ? std::move(runner) : std::function<bool(TEnhDatabase*)>(RunLogin);
}

void RegisterSubsystemRules()
{
    // Money first: a company's movements go before its partners. The in-use
    // checks run by the ranks their tables' owners give, whatever this order.
    RegisterMoneyRules();
    RegisterLabourRules();
    RegisterMastersRules();
}

std::unique_ptr<TFrmMain> StartUp(const TCommandLine& line, TDmMain& dm, TGlobalData& global)
{
    if (!line.unknown.isEmpty())
        ShowInfo(nullptr, QStringLiteral("Άγνωστες παράμετροι γραμμής εντολών: %1").arg(line.unknown.join(QLatin1Char(' '))));
    if (line.privateEngineFolder)
        UsePrivateEngineFolder();

    QSettings settings(ProgramSettingsFile(), QSettings::IniFormat);
    const QString folder = ChooseDataFolder(line, settings);
    // A new folder is made where the user asked for one or at the default
    // place; a remembered folder that has gone is reported, not made again empty.
    const bool remembered = line.dataFolder.isEmpty() && !settings.value(QStringLiteral("DataFolder")).toString().isEmpty();
    if (!DataFolder::HasDatabase(folder)) {
        if (remembered)
            throw VareloError(QStringLiteral("Ο φάκελος δεδομένων \"%1\" δεν περιέχει δεδομένα της εφαρμογής.\n"
                                             "Ξεκινήστε την εφαρμογή με --data ΦΑΚΕΛΟΣ για να ορίσετε άλλον.")
                                  .arg(QDir::toNativeSeparators(folder)));
        DataFolder::Create(folder);
    }
    OpenDatabase(dm, folder);
    settings.setValue(QStringLiteral("DataFolder"), folder);
    dm.TryArticleLibrary(settings.value(QStringLiteral("ArticleLibrary")).toString());

    global.SetDataFolder(folder);
    global.MaintenanceOnly = line.maintenanceOnly;

    if (global.MaintenanceOnly) {
        // No login and no main window: maintenance, then the run ends.
        WorkWithoutLogin(dm, global);
        if (MaintenanceRunner())
            MaintenanceRunner()();
        else
            ShowInfo(nullptr, QStringLiteral("Η συντήρηση αρχείων δεν είναι διαθέσιμη σε αυτή την έκδοση."));
        return nullptr;
    }

    // A cancelled login ends the run before the main window exists.
    if (!LoginRunner()(dm.dbMain()))
        return nullptr;

    // The data are brought up to this version, with the supervisor's consent.
    {
        TWaitNotice notice;
        notice.ShowNotice(QStringLiteral("Ελεγχος αρχείων"));
        const bool usable = RunFileCheck(
            dm.dbMain(), global.Session->supervisor,
            [&notice](bool supervisor) {
                notice.hide();
                return ConversionAsker()(supervisor);
            },
            [&notice](const QString& step) {
                notice.ShowNotice(step);
            });
        notice.CloseNotice();
        if (!usable)
            return nullptr;
    }

    // Every company has its parameter rows from the start.
    EnsureParametersForAllCompanies(dm.dbMain());
    // The rows that stand for "no project" and "no cost center" hold up the two trees.
    EnsureTreeRoots(dm.dbMain());

    RegisterSubsystemRules();
    RegisterCoreCommands();
    RegisterMastersCommands();
    RegisterMaterialsCommands();
    RegisterMoneyCommands();
    RegisterLabourCommands();
    RegisterReportCommands();
    RegisterCommand(QStringLiteral("N43"), [] { // "Συντήρηση Αρχείων"
        if (DmMain())
            OpenMaintenance(DmMain()->dbMain(), FirstOpenWindow(), FrmMain());
    });
    auto main = std::make_unique<TFrmMain>();
    main->SetUpWorkingState();
    // Once a day the data are copied before the work starts.
    if (!BackupRunner()(dm.dbMain(), folder, main.get()))
        return nullptr;
    const QPointer<TFrmMain> window(main.get());
    CompanyPanelHook() = [window](const QString& text) {
        if (window)
            window->Panel2->setText(text);
    };
    StatusLineHook() = [window](const QString& text) {
        if (window)
            window->SetStatusLine(text);
    };
    return main;
}

int RunVarelo(int argc, char* argv[])
{
    // Answered before anything needs a screen.
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--version") == 0) {
            std::printf("varelo %s\n", VARELO_VERSION);
            return 0;
        }
    TVareloApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Varelo"));
    QCoreApplication::setApplicationName(QStringLiteral("Varelo"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Varelo"));
    SetupApplicationLook(app);
    InstallGreekTranslations();
    InstallHelp();

    TDmMain dm;
    SetDmMain(&dm);
    TGlobalData global;
    SetGlobal(&global);
    std::unique_ptr<TFrmMain> main;
    try {
        main = StartUp(ParseCommandLine(app.arguments()), dm, global);
    } catch (...) {
        VareloEvents::HandleException(std::current_exception());
        return 1;
    }
    if (!main)
        return 0;
    // Some window managers ignore "maximised"; fill the screen's free area anyway.
    if (const QScreen* screen = main->screen())
        main->setGeometry(screen->availableGeometry());
    main->showMaximized();
    const int code = app.exec();
    main.reset();
    SetGlobal(nullptr);
    SetDmMain(nullptr);
    return code;
}

} // namespace varelo
