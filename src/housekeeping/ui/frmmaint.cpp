/*
 * Defines the maintenance dialog: a list of the registry's files headed by "<Ολα τα αρχεία>",
 * buttons for the index rebuild, the renumbering and a restore, and a status line. Each button
 * runs its handler through RunGuarded. The handlers ask first, show a wait cursor while they work,
 * send each step's text to the status line through Step, and then report that the work is done.
 * UpdateControls keeps the rebuild button and the two check boxes in step with the selection.
 */
#include "frmmaint.h"

#include "core/globaldata.h"
#include "data/enhdatabase.h"
#include "data/tabledef.h"
#include "housekeeping/maintenance.h"
#include "housekeeping/ziper.h"
#include "ui/dialogs.h"
#include "ui/errorhandler.h"
#include "ui/waitcursor.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace varelo {

namespace {

// The list's first row; ChosenTables reads its selection as choosing every table.
const QString AllFiles = QStringLiteral("<Ολα τα αρχεία>");

} // namespace

std::function<QString(QWidget*)>& TFrmMaint::ArchiveChooser()
{
    // A function-local static: it is made on the first call, and because a reference is returned,
    // a caller can replace it.
    static std::function<QString(QWidget*)> chooser = [](QWidget* parent) {
        // The data folder's own back-ups first.
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Επαναφορά αντιγράφου ασφαλείας"),
                                            QDir(Global().DataFolder()).filePath(QStringLiteral("Backup")),
                                            QStringLiteral("Αντίγραφα ασφαλείας (*.zip)"));
    };
    return chooser;
}

std::function<QString(QWidget*)>& TFrmMaint::FolderChooser()
{
    // Hands back the chosen folder, or an empty string on cancel, which RestoreClick treats as
    // stopping.
    static std::function<QString(QWidget*)> chooser = [](QWidget* parent) {
        return QFileDialog::getExistingDirectory(parent, QStringLiteral("Νέος (άδειος) φάκελος δεδομένων"));
    };
    return chooser;
}

TFrmMaint::TFrmMaint(TEnhDatabase* db, QWidget* parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("FrmMaint"));
    setWindowTitle(QStringLiteral("Συντήρηση αρχείων"));
    auto* warning = new QLabel(
        QStringLiteral("<b>ΠΡΟΣΟΧΗ.</b> <b>Η εργασιά αυτή είναι κρίσιμη.</b><br>"
                       "Πριν εκτελέσετε την εργασία γιά οποιοδήποτε αρχείο, βεβαιωθείτε ότι έχετε πάρει αντίγραφα των "
                       "αρχείων σας (Backup).<br>"
                       "Στην συνέχεια εκτελέστε την εργασία γιά τα αρχεία που απαιτείται η αναδημιουργία των δεικτών "
                       "τους.<br>"
                       "Βεβαιωθείτε οτι δεν υπάρχει άλλος χρήστης που κάνει προσπέλαση στα αρχεία όταν εκτελείτε την "
                       "εργασία."),
        this);
    warning->setWordWrap(true);
    warning->setStyleSheet(QStringLiteral("color: #a00000"));

    lstFiles = new QListWidget(this);
    lstFiles->setObjectName(QStringLiteral("lstFiles"));
    // Extended selection lets the user choose several files together with Ctrl and Shift.
    lstFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstFiles->addItem(AllFiles);
    for (const TRegistryEntry& e : Global().Registry()) {
        auto* item = new QListWidgetItem(QStringLiteral("%1 (%2)").arg(e.description.trimmed(), e.fileName), lstFiles);
        // Each line keeps its table key in Qt::UserRole, and ChosenTables reads the key from
        // there.
        item->setData(Qt::UserRole, TableKey(e.fileName));
    }
    btnRebuild = new QPushButton(QStringLiteral("Αναδημιουργία Δεικτών"), this);
    chkDropIndexes = new QCheckBox(QStringLiteral("Διαγραφή Αρχείων Δεικτών"), this);
    chkPack = new QCheckBox(QStringLiteral("Pack Αρχείου Δεδομένων"), this);
    btnNumbering = new QPushButton(QStringLiteral("Αρίθμηση εγγραφών"), this);
    btnRestore = new QPushButton(QStringLiteral("Επαναφορά αντιγράφου..."), this);
    btnRestore->setToolTip(QStringLiteral("Επαναφορά αντιγράφου ασφαλείας σε νέο φάκελο δεδομένων"));
    btnClose = new QPushButton(QStringLiteral("Κλείσιμο"), this);
    lblStatus = new QLabel(this);
    lblStatus->setFrameShape(QFrame::StyledPanel);

    // Changing the selection or the drop check box enables or disables the controls again.
    connect(lstFiles, &QListWidget::itemSelectionChanged, this, [this] { UpdateControls(); });
    connect(chkDropIndexes, &QCheckBox::toggled, this, [this] { UpdateControls(); });
    connect(btnRebuild, &QPushButton::clicked, this, [this] { RunGuarded([this] { RebuildClick(); }, this); });
    connect(btnNumbering, &QPushButton::clicked, this, [this] { RunGuarded([this] { NumberingClick(); }, this); });
    connect(btnRestore, &QPushButton::clicked, this, [this] { RunGuarded([this] { RestoreClick(); }, this); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* controls = new QVBoxLayout;
    controls->addWidget(btnRebuild);
    controls->addWidget(chkDropIndexes);
    controls->addWidget(chkPack);
    controls->addSpacing(12);
    controls->addWidget(btnNumbering);
    controls->addWidget(btnRestore);
    controls->addStretch(1);
    controls->addWidget(btnClose);
    auto* middle = new QHBoxLayout;
    middle->addWidget(lstFiles, 1);
    middle->addLayout(controls);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(warning);
    layout->addLayout(middle, 1);
    layout->addWidget(lblStatus);
    resize(760, 520);
    // Nothing is selected yet, so the rebuild controls start disabled.
    UpdateControls();
}

void TFrmMaint::UpdateControls()
{
    const bool chosen = !lstFiles->selectedItems().isEmpty();
    btnRebuild->setEnabled(chosen);
    chkDropIndexes->setEnabled(chosen);
    // Packing is offered only when indexes are dropped. Clearing the drop box also unchecks pack,
    // so a disabled box cannot stay ticked.
    const bool pack = chosen && chkDropIndexes->isChecked();
    if (!pack)
        chkPack->setChecked(false);
    chkPack->setEnabled(pack);
}

QStringList TFrmMaint::ChosenTables() const
{
    QStringList tables;
    // With row 0 selected, every row counts. The loop starts at row 1, drops keys the catalogue
    // does not know, and takes a key shared by two lines only once.
    const bool all = lstFiles->item(0)->isSelected();
    for (int i = 1; i < lstFiles->count(); ++i) {
        QListWidgetItem* item = lstFiles->item(i);
        const QString table = item->data(Qt::UserRole).toString();
        if ((all || item->isSelected()) && TCatalogue::Instance().Find(table) && !tables.contains(table))
            tables << table;
    }
    return tables;
}

void TFrmMaint::Step(const QString& text)
{
    lblStatus->setText(text);
    // Excluding user input lets the label repaint during the long work without a click starting
    // another job.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmMaint::RebuildClick()
{
    const QStringList tables = ChosenTables();
    // A selection with no catalogue table in it returns without asking anything.
    if (tables.isEmpty() || !AskYesNo(this, QStringLiteral("Να γίνει η αναδημιουργία των δεικτών;")))
        return;
    {
        // The wait cursor lives in this inner block, so it is gone before the closing message
        // appears.
        TWaitCursor wait;
        // Passing the failure callback reports each failed table in its own message box and lets
        // the run go on.
        RebuildTableIndexes(m_db, tables, chkDropIndexes->isChecked(), [this](const QString& s) { Step(s); },
                            [this](const QString& table, const QString& reason) {
                                ShowError(this, IndexRebuildFailedText(table, reason));
                            });
        // The pack runs after all the tables are rebuilt.
        if (chkPack->isChecked())
            PackData(m_db, [this](const QString& s) { Step(s); });
    }
    // This message is shown even when some tables reported a failure.
    ShowInfo(this, QStringLiteral("Η εργασία ολοκληρώθηκε"));
}

void TFrmMaint::NumberingClick()
{
    // No is the default button, so pressing Enter does not start the renumbering.
    if (!AskYesNo(this, QStringLiteral("Ενημέρωση αρχείου αρίθμησης εγγραφών;"), TDefaultButton::No))
        return;
    {
        TWaitCursor wait;
        RebuildNumbering(m_db, [this](const QString& s) { Step(s); });
    }
    ShowInfo(this, QStringLiteral("Η εργασία ολοκληρώθηκε"));
}

void TFrmMaint::RestoreClick()
{
    const QString archive = ArchiveChooser()(this);
    if (archive.isEmpty())
        return;
    const QString folder = FolderChooser()(this);
    if (folder.isEmpty())
        return;
    {
        TWaitCursor wait;
        // With no server the restored data stays as an SQLite file in the new folder; the progress
        // counts are ignored and only the text is shown.
        RestoreArchive(archive, folder, nullptr, [this](const QString& s, int, int) { Step(s); });
        // The empty step clears the status line.
        Step(QString());
    }
    ShowInfo(this, QStringLiteral("Η εργασία ολοκληρώθηκε\nΤα δεδομένα επαναφέρθηκαν στον φάκελο %1.\n"
                                  "Ανοίγουν με: varelo --data \"%1\"")
                       .arg(QDir::toNativeSeparators(folder)));
}

void OpenMaintenance(TEnhDatabase* db, const QString& otherWindow, QWidget* parent)
{
    // While any other window is open the dialog is refused, and the message names that window.
    if (!otherWindow.isEmpty()) {
        ShowError(parent, QStringLiteral("Δεν επιτρέπεται να υπάρχουν ενεργά παράθυρα κατά την εκτέλεση αυτής της εργασίας.\n"
                                         "Γιά να συνεχίσετε πρέπει να κλείσετε τα ενεργά παράθυρα της εφαρμογής και να "
                                         "ξαναπροσπαθήσετε\n(%1)")
                              .arg(otherWindow));
        return;
    }
    // The dialog lives on the stack and runs modally until it is closed.
    TFrmMaint window(db, parent);
    window.exec();
}

} // namespace varelo
