/*
 * Builds the documents window on the shared transaction base. A read-only lines grid sits under
 * the list, split 3:1, and a "Υλικά παραστατικού" sheet holds an editable lines grid, two helper
 * buttons and a totals box. Both grids share one data source over Dm()->Lines(), so they move
 * together on the same current line. Entering that sheet calls Dm()->BeginLines(). Leaving it
 * first submits the grid's open editor, then calls Dm()->EndLines(), and only then lets the base
 * class handle the change. Material choice and the unit-price history go through static functions
 * that can be reassigned, and OpenDocuments keeps a single window in a file-level guarded pointer.
 */
#include "frmtransactions.h"

#include "core/dmmain.h"
#include "core/formats.h"
#include "data/cachedtable.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/vareloerror.h"
#include "materials/ui/frmmaterialsrel.h"
#include "money/ui/frmtakingspayments.h"
#include "money/ui/frmunitprice.h"
#include "ui/dialogs.h"
#include "ui/enhdbgrid.h"
#include "ui/enhpagectrl.h"
#include "ui/errorhandler.h"
#include "ui/windowmodel.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace varelo {

namespace {

// Guarded pointer to the one documents window. It turns null once the window is destroyed, which
// is why OpenDocuments(company, trnId) tests it before showing a document.
QPointer<TFrmTransactions> FrmTransactions;

// Column set for both line grids. With editable false, every column gets true as its fourth value.
// With editable true, only the description, VAT percent and the three value columns keep true, so
// the code, VAT category, quantity, price and discount columns are the ones that differ.
QList<TGridColumn> LineColumns(bool editable)
{
    return {{QStringLiteral("MaterCode"), QStringLiteral("Κωδικός~Υλικού"), 12, !editable},
            {QStringLiteral("MaterDescr"), QStringLiteral("Περιγραφή~Υλικού"), 26, true},
            {QStringLiteral("VatCategory"), QStringLiteral("Κατηγορία~ΦΠΑ"), 4, !editable},
            {QStringLiteral("VatPercent"), QStringLiteral("Ποσοστό~ΦΠΑ"), 7, true},
            {QStringLiteral("Quantity"), QStringLiteral("Ποσότητα"), 9, !editable},
            {QStringLiteral("UnitPrice"), QStringLiteral("Τιμή~Μονάδος"), 10, !editable},
            {QStringLiteral("DiscountPerc"), QStringLiteral("Εκπτωση~%"), 6, !editable},
            {QStringLiteral("DiscountValue"), QStringLiteral("Εκπτωση"), 9, !editable},
            {QStringLiteral("NetValue"), QStringLiteral("Καθαρή~Αξία"), 10, true},
            {QStringLiteral("VatValue"), QStringLiteral("Αξία~ΦΠΑ"), 9, true},
            {QStringLiteral("Total"), QStringLiteral("Συνολική~Αξία"), 10, true}};
}

} // namespace

TFrmTransactions::TFrmTransactions(TEnhDatabase* db, QWidget* parent)
    : TFrmBasicTransactions(db, FrmId::Documents, parent)
{
    setObjectName(QStringLiteral("FrmTransactions"));
    setWindowTitle(QStringLiteral("Παραστατικά"));
    TCachedTable* lines = Dm()->Lines();
    // The one source feeds both grdListLines and grdLines, so the list's lower grid and the lines
    // sheet always show the same rows of the same document.
    m_linesSource = new TEnhDataSource(lines, this);

    // Hook for the data module. It passes on the supplier and typed text it gets, and adds the
    // current document's "Firm" field as the supplier name shown by the chooser.
    Dm()->OnChooseMaterial = [this](const QString& supplier, const QString& typed) {
        return MaterialChooser()(this, supplier, Documents()->FieldByName(QStringLiteral("Firm"))->AsString(), typed);
    };

    // Under the list, the lines of the current document.
    grdListLines = new TEnhDBGrid(tsList);
    grdListLines->setObjectName(QStringLiteral("grdListLines"));
    grdListLines->SetReadOnly(true);
    grdListLines->SetTitleLines(2);
    grdListLines->SetColumns(LineColumns(false));
    grdListLines->SetDataSource(m_linesSource);
    grdListLines->setFocusPolicy(Qt::ClickFocus);
    // The splitter is inserted only when the list sheet's layout is a QVBoxLayout. Otherwise
    // grdListLines stays a child of tsList without a place in any layout. The stretch factors give
    // the document list three parts of the height to one for its lines.
    if (auto* layout = qobject_cast<QVBoxLayout*>(tsList->layout())) {
        layout->removeWidget(grdList);
        auto* split = new QSplitter(Qt::Vertical, tsList);
        split->addWidget(grdList);
        split->addWidget(grdListLines);
        split->setStretchFactor(0, 3);
        split->setStretchFactor(1, 1);
        layout->addWidget(split, 1);
    }

    // Errors thrown while settling are reported by RunGuarded rather than escaping the slot.
    connect(actSettle, &QAction::triggered, this, [this] { RunGuarded([this] { SettleInPayments(Dm()); }, this); });

    tsLines = new QWidget;
    pgcMain->addTab(tsLines, QStringLiteral("Υλικά παραστατικού"));
    grdLines = new TEnhDBGrid(tsLines);
    grdLines->setObjectName(QStringLiteral("grdLines"));
    grdLines->SetTitleLines(2);
    grdLines->SetColumns(LineColumns(true));
    grdLines->SetDataSource(m_linesSource);

    btnMaterial = new QToolButton(tsLines);
    btnMaterial->setObjectName(QStringLiteral("btnMaterial"));
    btnMaterial->setText(QStringLiteral("Υλικά προμηθευτή..."));
    btnMaterial->setToolTip(QStringLiteral("Επιλογή κωδικού από τα υλικά του προμηθευτή (F3)"));
    btnMaterial->setShortcut(QKeySequence(Qt::Key_F3));
    connect(btnMaterial, &QToolButton::clicked, this, [this] { RunGuarded([this] { ChooseMaterialClick(); }, this); });
    btnUnitPrice = new QToolButton(tsLines);
    btnUnitPrice->setObjectName(QStringLiteral("btnUnitPrice"));
    btnUnitPrice->setText(QStringLiteral("Τιμές μονάδος..."));
    btnUnitPrice->setToolTip(QStringLiteral("Προηγούμενες τιμές του υλικού (F6)"));
    btnUnitPrice->setShortcut(QKeySequence(Qt::Key_F6));
    connect(btnUnitPrice, &QToolButton::clicked, this, [this] { RunGuarded([this] { UnitPriceClick(); }, this); });

    auto* check = new QGroupBox(QStringLiteral(" Ελεγχος Αθροίσματος Αξίας Υλικών "), tsLines);
    lblNet = new QLabel(check);
    lblNet->setObjectName(QStringLiteral("lblNet"));
    lblVat = new QLabel(check);
    lblVat->setObjectName(QStringLiteral("lblVat"));
    lblTotal = new QLabel(check);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    auto* cl = new QHBoxLayout(check);
    // Each pair is a caption and its value label. The values are bold, right-aligned and at least
    // 110 pixels wide, so totals line up as they change.
    for (auto [caption, value] : {std::pair{"Αξία προ ΦΠΑ:", lblNet}, std::pair{"ΦΠΑ:", lblVat},
                                  std::pair{"Σύνολο:", lblTotal}}) {
        cl->addWidget(new QLabel(QString::fromUtf8(caption), check));
        QFont f = value->font();
        f.setBold(true);
        value->setFont(f);
        value->setMinimumWidth(110);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cl->addWidget(value);
        cl->addSpacing(16);
    }
    cl->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnMaterial);
    buttons->addWidget(btnUnitPrice);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(tsLines);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addWidget(grdLines, 1);
    layout->addWidget(check);

    // Any edit, row insert or delete, state change or move in the lines refreshes the three
    // totals. The direct call after these connections fills them before any signal fires.
    connect(lines, &TEnhDataSet::fieldChanged, this, [this] { ShowLineTotals(); });
    connect(lines, &TEnhDataSet::rowsChanged, this, [this] { ShowLineTotals(); });
    connect(lines, &TEnhDataSet::stateChanged, this, [this] { ShowLineTotals(); });
    connect(lines, &TEnhDataSet::currentChanged, this, [this] { ShowLineTotals(); });
    ShowLineTotals();
    UpdateControls();
}

// Built once on first call and returned by reference, so assigning through it replaces the chooser
// for every later caller. It yields nothing when the selection dialog returns false or leaves the
// code empty.
TFrmTransactions::TMaterialChooser& TFrmTransactions::MaterialChooser()
{
    static TMaterialChooser chooser = [](QWidget* parent, const QString& supplier, const QString& supplierName,
                                         const QString& typed) -> std::optional<QString> {
        QString code;
        if (!SelectSupplierMaterial(parent, supplier, supplierName, typed, &code, nullptr) || code.isEmpty())
            return std::nullopt;
        return code;
    };
    return chooser;
}

std::function<void(TDmDocuments*, QWidget*, const QString&, const QString&, const QString&, int)>&
TFrmTransactions::UnitPriceDialog()
{
    // The default opens a modal TFrmUnitPrice on the stack, which is destroyed when exec()
    // returns.
    static std::function<void(TDmDocuments*, QWidget*, const QString&, const QString&, const QString&, int)> dialog =
        [](TDmDocuments* dm, QWidget* parent, const QString& supplier, const QString& code, const QString& description,
           int exceptInvId) {
            TFrmUnitPrice prices(dm, supplier, code, description, exceptInvId, parent);
            prices.exec();
        };
    return dialog;
}

// On leaving the lines sheet, SubmitEditor runs before EndLines so that a cell still being typed
// reaches the line before the lines are ended. Focus moves to the grid only after the base class
// has handled the change.
void TFrmTransactions::PageChanging(QWidget* newSheet, QWidget* oldSheet)
{
    if (newSheet == tsLines)
        Dm()->BeginLines();
    else if (oldSheet == tsLines) {
        grdLines->SubmitEditor();
        Dm()->EndLines();
    }
    TFrmBasicTransactions::PageChanging(newSheet, oldSheet);
    if (newSheet == tsLines)
        grdLines->setFocus();
}

// The base part runs first and actSettle follows whether a document exists. The null test covers
// calls made before the constructor has created the buttons, which stay enabled only while the
// document is being edited.
void TFrmTransactions::UpdateControls()
{
    TFrmBasicTransactions::UpdateControls();
    actSettle->setEnabled(!Documents()->IsEmpty());
    if (!btnMaterial)
        return;
    const bool editing = Documents()->IsEditing();
    btnMaterial->setEnabled(editing);
    btnUnitPrice->setEnabled(editing);
}

// Returns early while the labels do not exist yet. The three totals always use
// CurrencyAmountFormat(true), the format frmtransactionslist uses for Euro amounts.
void TFrmTransactions::ShowLineTotals()
{
    if (!lblNet)
        return;
    const TLineTotals t = Dm()->LineTotals();
    const QString format = CurrencyAmountFormat(true);
    lblNet->setText(FormatFloat(format, t.net));
    lblVat->setText(FormatFloat(format, t.vat));
    lblTotal->setText(FormatFloat(format, t.total));
}

// Throws before anything is shown when the document has no supplier code (Prs_CD, trimmed). The
// editor is submitted first so that the code already typed in the line is passed as the starting
// text. When a code is chosen and the lines are not in edit, an empty set gets a new line
// appended. Otherwise the current line is edited, and its code is replaced.
void TFrmTransactions::ChooseMaterialClick()
{
    TCachedTable* lines = Dm()->Lines();
    const QString supplier = Documents()->FieldByName(QStringLiteral("Prs_CD"))->AsString().trimmed();
    if (supplier.isEmpty())
        throw VareloError(QStringLiteral("Δεν έχει οριστεί ο Προμηθευτής"));
    grdLines->SubmitEditor();
    const std::optional<QString> code =
        MaterialChooser()(this, supplier, Documents()->FieldByName(QStringLiteral("Firm"))->AsString(),
                          lines->FieldByName(QStringLiteral("MaterCode"))->AsString());
    if (!code)
        return;
    if (!lines->IsEditing()) {
        if (lines->IsEmpty())
            lines->Append();
        else
            lines->Edit();
    }
    lines->FieldByName(QStringLiteral("MaterCode"))->SetValue(*code);
    grdLines->setFocus();
}

// Needs both a supplier and a material code, and throws the matching error when either is blank.
// Code is read only when a line exists or is being edited, so an empty lines table gives "Δεν έχει
// οριστεί Υλικό". The current line's InvId is passed as the id that the history leaves out.
void TFrmTransactions::UnitPriceClick()
{
    TCachedTable* lines = Dm()->Lines();
    grdLines->SubmitEditor();
    const QString supplier = Documents()->FieldByName(QStringLiteral("Prs_CD"))->AsString().trimmed();
    if (supplier.isEmpty())
        throw VareloError(QStringLiteral("Δεν έχει οριστεί ο Προμηθευτής"));
    const bool hasLine = lines->IsEditing() || !lines->IsEmpty();
    const QString code = hasLine ? lines->FieldByName(QStringLiteral("MaterCode"))->AsString().trimmed() : QString();
    if (code.isEmpty())
        throw VareloError(QStringLiteral("Δεν έχει οριστεί Υλικό"));
    UnitPriceDialog()(Dm(), this, supplier, code, lines->FieldByName(QStringLiteral("MaterDescr"))->AsString(),
                      lines->FieldByName(QStringLiteral("InvId"))->AsInteger());
}

// Does nothing when DmMain() is null. The lambda builds the window on the main database only when
// OpenChildForm needs a new one.
void OpenDocuments()
{
    if (!DmMain())
        return;
    FrmTransactions = static_cast<TFrmTransactions*>(OpenChildForm(
        FrmTransactions, [](QWidget* owner) { return new TFrmTransactions(DmMain()->dbMain(), owner); }));
}

// Shows a warning on the window when ShowDocument finds no document for this company and trnId.
void OpenDocuments(int company, int trnId)
{
    OpenDocuments();
    if (FrmTransactions && !FrmTransactions->ShowDocument(company, trnId))
        ShowWarning(FrmTransactions, QStringLiteral("Το παραστατικό δεν βρέθηκε"));
}

} // namespace varelo
