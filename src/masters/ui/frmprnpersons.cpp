/*
 * Criteria dialog for the persons list: sort order from radio buttons, which persons from check
 * boxes, and an optional CSV file. RunReport turns the widgets into a TPersonsCriteria, writes the
 * CSV first if asked, then builds the printout from the same criteria and previews it with OK
 * disabled. PrintPersonsList opens the dialog on the main database through RunReportDialog.
 */
#include "frmprnpersons.h"

#include "core/dmmain.h"
#include "reportengine/ui/frmpreview.h"
#include "ui/errorhandler.h"

#include <QCheckBox>
#include "ui/dialogs.h"
#include "core/globaldata.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace varelo {


std::function<QString(QWidget*)>& TFrmPrnPersons::CsvFileChooser()
{
    // A static that callers may replace; by default it is a save dialog proposing a CSV file name.
    // An empty path means cancel.
    static std::function<QString(QWidget*)> chooser = [](QWidget* parent) {
        return ChooseSaveFile(parent, QStringLiteral("Δημιουργία αρχείου CSV (Excel)"), QStringLiteral("Πρόσωπα.csv"),
                              QStringLiteral("csv (*.csv)"), QStringLiteral("Csv"), QStringLiteral("csv"));
    };
    return chooser;
}

TFrmPrnPersons::TFrmPrnPersons(TEnhDatabase* db, QWidget* parent)
    : TCriteriaDialog(QStringLiteral("OK"), parent), m_db(db)
{
    setWindowTitle(QStringLiteral("Κατάσταση Προσώπων"));
    setObjectName(QStringLiteral("FrmPrnPersons"));

    auto* sort = new QGroupBox(QStringLiteral("Ταξινόμηση"), this);
    rbByCode = new QRadioButton(QStringLiteral("Κατά κωδικό"), sort);
    rbByName = new QRadioButton(QStringLiteral("Κατά επωνυμία"), sort);
    rbByTaxNumber = new QRadioButton(QStringLiteral("Κατά ΑΦΜ"), sort);
    rbByCode->setChecked(true);
    auto* sortLayout = new QVBoxLayout(sort);
    for (QRadioButton* rb : {rbByCode, rbByName, rbByTaxNumber})
        sortLayout->addWidget(rb);

    auto* show = new QGroupBox(QStringLiteral("Εμφάνιση"), this);
    chkAll = new QCheckBox(QStringLiteral("Ολοι"), show);
    chkActive = new QCheckBox(QStringLiteral("Μόνο οι Ενεργοί"), show);
    chkResponsible = new QCheckBox(QStringLiteral("Μόνο οι Υπεύθυνοι"), show);
    chkAll->setChecked(true);
    auto* showLayout = new QVBoxLayout(show);
    for (QCheckBox* box : {chkAll, chkActive, chkResponsible})
        showLayout->addWidget(box);
    // "Ολοι" and the narrowing boxes exclude each other.
    connect(chkAll, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            chkActive->setChecked(false);
            chkResponsible->setChecked(false);
        }
    });
    for (QCheckBox* narrow : {chkActive, chkResponsible})
        connect(narrow, &QCheckBox::toggled, this, [this](bool on) {
            if (on)
                chkAll->setChecked(false);
        });

    chkCsv = new QCheckBox(QStringLiteral("Δημιουργία αρχείου CSV (Excel)"), this);
    btnOk = OkButton();
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = CancelButton();

    auto* groups = new QHBoxLayout;
    groups->addWidget(sort);
    groups->addWidget(show);
    Body()->addLayout(groups);
    Body()->addWidget(chkCsv);
}

TPersonsCriteria TFrmPrnPersons::Criteria() const
{
    TPersonsCriteria c;
    // With no radio checked, the order falls back to ByCode.
    c.order = rbByName->isChecked()        ? TPersonsCriteria::ByName
              : rbByTaxNumber->isChecked() ? TPersonsCriteria::ByTaxNumber
                                           : TPersonsCriteria::ByCode;
    // chkAll is never read; only the two narrowing boxes shape the criteria.
    c.activeOnly = chkActive->isChecked();
    c.responsibleOnly = chkResponsible->isChecked();
    return c;
}

void TFrmPrnPersons::RunReport()
{
    // A failure is shown and the dialog comes back for another try.
    RunGuarded(
        [this] {
            const TPersonsCriteria criteria = Criteria();
            if (chkCsv->isChecked()) {
                const QString path = CsvFileChooser()(this);
                // Cancelling the file choice ends the run with no CSV and no preview.
                if (path.isEmpty())
                    return;
                TPrnPersons::WriteCsv(m_db, criteria, path);
            }
            TPrnPersons printout(ReportContextOf(*Global().Session), criteria.Title());
            printout.SetSource(TPrnPersons::PersonRows(m_db, criteria));
            // OK stays disabled while the preview is open.
            RunWithOkDisabled([&] { ShowPreview(printout, this); });
        },
        this);
}

void PrintPersonsList(QWidget* owner)
{
    // Without the main data module no dialog is opened.
    if (!DmMain())
        return;
    RunReportDialog([](QWidget* parent) { return new TFrmPrnPersons(DmMain()->dbMain(), parent); }, owner);
}

} // namespace varelo
