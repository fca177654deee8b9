/*
 * Shows the tax-office picker. A TDmTaxOffices module supplies the office table, which is shown
 * read-only with whole-row selection. The current row is the answer: Code and Name read its
 * fields, and the choose button, the double click and the dialog's acceptance all require a
 * non-empty table. Import replaces the list from a chosen file through TTaxOffices, refreshes the
 * table, returns to the office that was current and reports the count.
 */
#include "frmselectdoy.h"

#include "core/dmmain.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "masters/dmtaxoffices.h"
#include "masters/doy.h"
#include "ui/dialogs.h"
#include "ui/enhdbgrid.h"
#include "ui/errorhandler.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace varelo {

std::function<QString(QWidget*)>& TFrmSelectDOY::ImportFileChooser()
{
    // The chooser is a static created on the first call; tests may assign another function to the
    // returned reference.
    static std::function<QString(QWidget*)> chooser = [](QWidget* parent) {
        return ChooseOpenFile(parent, QStringLiteral("Εισαγωγή Δ.Ο.Υ. από αρχείο"),
                              QStringLiteral("Αρχεία κειμένου (*.txt *.csv);;Ολα τα αρχεία (*)"), QStringLiteral("Import"));
    };
    return chooser;
}

TFrmSelectDOY::TFrmSelectDOY(TEnhDatabase* db, QWidget* parent) : QDialog(parent), m_db(db)
{
    setWindowTitle(QStringLiteral("Επιλογή Δ.Ο.Υ."));
    setObjectName(QStringLiteral("FrmSelectDOY"));

    m_dm = std::make_unique<TDmTaxOffices>(db);
    m_offices = m_dm->Offices();
    m_source = new TEnhDataSource(m_offices, this);

    grdDOY = new TEnhDBGrid(this);
    grdDOY->setObjectName(QStringLiteral("grdDOY"));
    grdDOY->SetColumns({{QStringLiteral("Name"), QStringLiteral("Δ.Ο.Υ."), 40},
                        {QStringLiteral("Code"), QStringLiteral("Κωδικός"), 6}});
    grdDOY->SetDataSource(m_source);
    grdDOY->SetReadOnly(true);
    grdDOY->SetRowSelect(true);
    grdDOY->SetAdjustColumnWidth(true);
    grdDOY->viewport()->installEventFilter(this);

    btnImport = new QPushButton(QStringLiteral("Εισαγωγή από αρχείο..."), this);
    btnOk = new QPushButton(QStringLiteral("Επιλογή Δ.Ο.Υ."), this);
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Ακυρο"), this);
    connect(btnImport, &QPushButton::clicked, this, [this] { ImportClick(); });
    // Acceptance is refused on an empty list here as well as by disabling the button, because the
    // button can also be pressed through its default role.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        if (!m_offices->IsEmpty())
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The check re-runs on every rowsChanged, so an import into an empty list enables the choose
    // button.
    auto update = [this] { btnOk->setEnabled(!m_offices->IsEmpty()); };
    connect(m_offices, &TEnhDataSet::rowsChanged, this, update);
    update();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnImport);
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdDOY, 1);
    layout->addLayout(buttons);
    resize(480, 440);
}

TFrmSelectDOY::~TFrmSelectDOY() = default;

bool TFrmSelectDOY::Position(const QString& name)
{
    // A blank name or an empty list returns false without searching; the name is trimmed before it
    // is compared.
    if (name.trimmed().isEmpty() || m_offices->IsEmpty())
        return false;
    return m_offices->Locate(QStringLiteral("Name"), {name.trimmed()}, TLocateOptions{true, false});
}

QString TFrmSelectDOY::Code() const
{
    // An empty list yields an empty string instead of reading a field that has no row.
    return m_offices->IsEmpty() ? QString() : m_offices->FieldByName(QStringLiteral("Code"))->AsString();
}

QString TFrmSelectDOY::Name() const
{
    return m_offices->IsEmpty() ? QString() : m_offices->FieldByName(QStringLiteral("Name"))->AsString();
}

void TFrmSelectDOY::ImportClick()
{
    RunGuarded(
        [this] {
            const QString path = ImportFileChooser()(this);
            if (path.isEmpty())
                return;
            // The question is asked only when there are offices to replace, and it defaults to No;
            // an empty list is filled without asking.
            if (!m_offices->IsEmpty() &&
                !AskYesNo(this, QStringLiteral("Η λίστα των Δ.Ο.Υ. θα αντικατασταθεί από το αρχείο. Συνέχεια;"),
                          TDefaultButton::No))
                return;
            // The current name is kept before the import, so after Refresh the same office is made
            // current again if the file still contains it.
            const QString current = Name();
            const int count = TTaxOffices(m_db).Import(path);
            m_offices->Refresh();
            Position(current);
            ShowInfo(this, QStringLiteral("Καταχωρήθηκαν %1 Δ.Ο.Υ.").arg(count));
        },
        this);
}

bool TFrmSelectDOY::eventFilter(QObject* watched, QEvent* event)
{
    // Double clicks on the grid are always consumed, but they accept only when there is an office
    // to pick.
    if (event->type() == QEvent::MouseButtonDblClick && watched == grdDOY->viewport()) {
        if (!m_offices->IsEmpty())
            accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool SelectDOY(QWidget* parent, QString* code, QString* name)
{
    if (!DmMain())
        return false;
    TFrmSelectDOY picker(DmMain()->dbMain(), parent);
    // The result of Position is ignored; a name that is not found leaves the grid on its first
    // row.
    if (name)
        picker.Position(*name);
    if (picker.exec() != QDialog::Accepted)
        return false;
    // Each output is written only when its pointer is non-null, and neither is written on cancel.
    if (code)
        *code = picker.Code();
    if (name)
        *name = picker.Name();
    return true;
}

} // namespace varelo
