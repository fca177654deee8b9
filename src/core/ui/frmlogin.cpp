/*
 * Builds the login dialog and the first-user dialog, and chains them in RunLogin: when the user
 * table is empty, the first-supervisor dialog must be accepted before the login dialog is shown at
 * all. In each dialog the OK button runs its check inside RunGuarded and calls accept() only when
 * that returns true, so on a failure the dialog stays open with what was entered. The login dialog
 * fills its company list from the companies table. Each item keeps the code as its data and the
 * trimmed name under Qt::UserRole + 1. CompanyChanged copies the name into the read-only box
 * beside the list, and TryLogin reads both roles to set the run's company.
 */
#include "frmlogin.h"

#include "core/globaldata.h"
#include "core/users.h"
#include "data/enhdatabase.h"
#include "data/enhtable.h"
#include "data/vareloerror.h"
#include "ui/dialogs.h"
#include "ui/errorhandler.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace varelo {

namespace {

// Used for the login password and for both first-user password fields, so they share the same
// masking and the MaxPasswordLength limit.
QLineEdit* PasswordBox(QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(MaxPasswordLength);
    return e;
}

// Shows the wait cursor for as long as it lives.
struct WaitCursor {
    // The matching restore is in the destructor, so the cursor comes back also when the login
    // check throws out of TryLogin's lambda.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TFrmLogin::TFrmLogin(TEnhDatabase* db, QWidget* parent) : QDialog(parent), m_db(db)
{
    setWindowTitle(QStringLiteral("Εισαγωγή στην εφαρμογή"));
    setObjectName(QStringLiteral("FrmLogin"));

    auto* title = new QLabel(QStringLiteral("Varelo"), this);
    QFont big = title->font();
    // Doubles the default size and adds four points: a 9-point default gives a 22-point title.
    big.setPointSize(big.pointSize() * 2 + 4);
    big.setBold(true);
    big.setItalic(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: #1f3a7a;"));
    auto* version = new QLabel(QStringLiteral("Εκδοση 3.21.00/27-7-2021"), this);
    version->setAlignment(Qt::AlignCenter);

    auto* group = new QGroupBox(QStringLiteral("Εταιρεία εργασίας"), this);
    cbCompany = new QComboBox(group);
    cbCompany->setMaxVisibleItems(16);
    cbCompany->view()->setMinimumWidth(350);
    edCompanyName = new QLineEdit(group);
    edCompanyName->setReadOnly(true);
    edCompanyName->setFocusPolicy(Qt::NoFocus);
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(cbCompany);
    groupLayout->addWidget(edCompanyName, 1);

    edLogin = new QLineEdit(this);
    edLogin->setMaxLength(10);
    edPassword = PasswordBox(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Κωδικός χρήστη:"), edLogin);
    form->addRow(QStringLiteral("Κωδικός ασφαλείας:"), edPassword);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Ακυρο"), QDialogButtonBox::RejectRole);
    QPushButton* info = buttons->addButton(QString(), QDialogButtonBox::HelpRole);
    info->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    info->setToolTip(QStringLiteral("Πληροφορίες"));
    ok->setDefault(true);
    // accept() runs only when TryLogin returns true; otherwise the company, name and password stay
    // as entered for another try.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (TryLogin())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(info, &QPushButton::clicked, this, &TFrmLogin::BtnInfoClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(version);
    layout->addWidget(group);
    layout->addLayout(form);
    layout->addWidget(buttons);

    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    // The help key opens the help at this dialog's context number.
    connect(help, &QShortcut::activated, this, [this] { ShowHelpContext(this, 1040); });

    // Companies in code order; the first is proposed.
    auto companies = m_db->NewTable(QStringLiteral("COMPANIS"), true);
    // Tracks the widest company name in pixels, measured with the font of the name box, which is
    // sized to it below.
    int widest = 0;
    for (companies->First(); !companies->Eof(); companies->Next()) {
        const int code = companies->FieldByName(QStringLiteral("CD"))->AsInteger();
        const QString name = companies->FieldByName(QStringLiteral("DESCR"))->AsString().trimmed();
        // The visible text holds both code and name. The item data (the default role) holds the
        // code that TryLogin passes on, and UserRole + 1 holds the trimmed name that
        // CompanyChanged and TryLogin read.
        cbCompany->addItem(QStringLiteral("%1  %2").arg(code).arg(name), code);
        cbCompany->setItemData(cbCompany->count() - 1, name, Qt::UserRole + 1);
        widest = std::max(widest, edCompanyName->fontMetrics().horizontalAdvance(name));
    }
    // The box beside the list shows the whole name of the company chosen;
    // the list itself needs room for the code only (its drop-down shows the
    // names too).
    cbCompany->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbCompany->setMinimumContentsLength(5);
    // Without a primary screen the size falls back to 1024x768, so the name box is capped at 682
    // pixels.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1024, 768);
    // Example: on a 1920-pixel-wide screen a 400-pixel name gives min(416, 1280) = 416; a
    // 1500-pixel name is capped at 1280, so the dialog stays within the screen.
    edCompanyName->setMinimumWidth(std::min(widest + 16, screen.width() * 2 / 3));
    // Connected only after the list is filled, so adding items does not call CompanyChanged for
    // each one. The explicit call then shows the first company's name, or an empty box when there
    // are no companies.
    connect(cbCompany, &QComboBox::currentIndexChanged, this, &TFrmLogin::CompanyChanged);
    CompanyChanged();
    edLogin->setFocus();
    adjustSize();
}

void TFrmLogin::CompanyChanged()
{
    edCompanyName->setText(cbCompany->currentData(Qt::UserRole + 1).toString());
    // Puts the start of a long name in view instead of its end; the tooltip carries the whole
    // name.
    edCompanyName->setCursorPosition(0);
    edCompanyName->setToolTip(edCompanyName->text());
}

// Converts both paths to the platform's separators, e.g. backslashes on Windows. Static and given
// its inputs, so the text does not depend on the running application.
QString TFrmLogin::InformationText(const QString& program, const QString& dataFolder)
{
    return QStringLiteral("Εκτελέσιμο Πρόγραμμα : %1\nΚατάλογος  Δεδομένων : %2")
        .arg(QDir::toNativeSeparators(program), QDir::toNativeSeparators(dataFolder));
}

void TFrmLogin::BtnInfoClick()
{
    ShowInfo(this, InformationText(QCoreApplication::applicationFilePath(), Global().DataFolder()));
}

bool TFrmLogin::TryLogin()
{
    return RunGuarded(
        [this] {
            // An empty company list leaves the index at -1; the error is raised before any user
            // check.
            if (cbCompany->currentIndex() < 0)
                throw VareloError(QStringLiteral("Επιλέξτε την εταιρεία εργασίας"));
            WaitCursor wait;
            const TUserRow user = TUsers(m_db, Global().Session).CheckLogin(edLogin->text(), edPassword->text());
            // Sets the session to the checked user, together with the code and the trimmed name
            // taken from the two roles of the chosen item.
            TUsers::LogIn(user, cbCompany->currentData().toInt(), cbCompany->currentData(Qt::UserRole + 1).toString(),
                         *Global().Session);
        },
        this);
}

TFrmFirstUser::TFrmFirstUser(TEnhDatabase* db, QWidget* parent) : QDialog(parent), m_db(db)
{
    setWindowTitle(QStringLiteral("Πρώτος χρήστης της εφαρμογής"));
    setObjectName(QStringLiteral("FrmFirstUser"));
    auto* text = new QLabel(QStringLiteral("Δεν υπάρχουν ακόμη χρήστες της εφαρμογής.\n"
                                           "Ορίστε τον πρώτο χρήστη· θα είναι supervisor και θα ορίζει τους υπόλοιπους."),
                            this);
    text->setWordWrap(true);
    edLogin = new QLineEdit(this);
    edLogin->setMaxLength(10);
    edName = new QLineEdit(this);
    edName->setMaxLength(30);
    edPassword = PasswordBox(this);
    edConfirm = PasswordBox(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Κωδικός χρήστη:"), edLogin);
    form->addRow(QStringLiteral("Πλήρες ονοματεπώνυμο χρήστη:"), edName);
    form->addRow(QStringLiteral("Κωδικός ασφαλείας:"), edPassword);
    form->addRow(QStringLiteral("Επιβεβαίωση κωδικού ασφαλείας:"), edConfirm);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Ακυρο"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (TrySave())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

bool TFrmFirstUser::TrySave()
{
    return RunGuarded(
        [this] {
            // The two password entries are compared first, so a mismatch stops before any user is
            // created.
            CheckPasswordPair(edPassword->text(), edConfirm->text());
            TUsers(m_db, Global().Session).CreateFirstSupervisor(edLogin->text(), edName->text(), edPassword->text());
        },
        this);
}

bool RunLogin(TEnhDatabase* db)
{
    // When this first-user dialog is cancelled, RunLogin returns false and the login dialog is
    // never shown.
    if (TUsers(db, Global().Session).Empty()) {
        TFrmFirstUser first(db);
        if (first.exec() != QDialog::Accepted)
            return false;
    }
    TFrmLogin login(db);
    // True only after a successful TryLogin, because accept() is reached only then.
    return login.exec() == QDialog::Accepted;
}

} // namespace varelo
