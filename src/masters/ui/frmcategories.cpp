#include "frmcategories.h"

#include "core/dmmain.h"
#include "data/enhdatabase.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "masters/categories.h"
#include "masters/prncategories.h"
#include "reports/engine/ui/frmpreview.h"
#include "ui/dbnavigator.h"
#include "ui/enhdbdateedit.h"
#include "ui/enhdbedit.h"
#include "ui/enhdbgrid.h"
#include "ui/enhpagectrl.h"
#include "ui/errorhandler.h"
#include "ui/images.h"
#include "ui/windowmodel.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QPainter>
#include <QPointer>
#include <QToolBar>
#include <QVBoxLayout>

namespace varelo {

namespace {

QPointer<TFrmCategories> FrmCategories;

const QString CodeField = QStringLiteral("CD");


} // namespace


TFrmCategories::TFrmCategories(TEnhDatabase* db, QWidget* parent)
    : TFrmBasic(parent), m_db(db), m_rules(std::make_unique<TCategories>(db))
{
    setWindowTitle(QStringLiteral("ΚΑΡΤΕΛΛΕΣ:  Κατηγορίες"));
    setObjectName(QStringLiteral("FrmCategories"));

    m_categories = std::make_unique<TEnhTable>(db);
    m_categories->SetTableName(QStringLiteral("PRSCAT"));
    m_rules->InstallOn(m_categories.get());
    m_source = new TEnhDataSource(m_categories.get(), this);
    m_source->AfterInsert = [this](TEnhDataSet*) { ShowDetails(edCode); };
    m_source->AfterEdit = [this](TEnhDataSet*) { ShowDetails(edDescr); };
    m_categories->Open();

    navigator = new TDBNavigator(tlbStd, this);
    navigator->SetDataSource(m_source);
    tlbStd->addSeparator();
    actPrint = tlbStd->addAction(ImgPrint(), QStringLiteral("Εκτύπωση κατηγοριών"), this, [this] { PrintCategories(); });
    actPrint->setObjectName(QStringLiteral("actPrint"));
    actPrint->setToolTip(actPrint->text());

    pgcMain = new TEnhPageCtrl(this);
    tsContents = new QWidget;
    tsDetails = new QWidget;
    pgcMain->addTab(tsContents, QStringLiteral("Περεχόμενα"));
    pgcMain->addTab(tsDetails, QStringLiteral("Λεπτομέρειες"));

    grdCategories = new TEnhDBGrid(tsContents);
    grdCategories->setObjectName(QStringLiteral("grdCategories"));
    grdCategories->SetColumns({{CodeField, QStringLiteral("Κωδικός"), 6},
                               {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή"), 30},
                               {QStringLiteral("Customer"), QStringLiteral("Πελάτης"), 8},
                               {QStringLiteral("Suplier"), QStringLiteral("Προμηθευτής"), 10},
                               {QStringLiteral("Worker"), QStringLiteral("Υπάλληλος~Εργάτης"), 10},
                               {QStringLiteral("PieceWorker"), QStringLiteral("Φατουρατζής~Συνεργείο"), 11},
                               {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία~Εισαγωγής"), 11}});
    grdCategories->SetTitleLines(2);
    grdCategories->SetDataSource(m_source);
    grdCategories->SetReadOnly(true);
    grdCategories->SetRowSelect(true);
    grdCategories->SetAdjustColumnWidth(true);
    grdCategories->SetLayoutSection(IniSection());
    grdCategories->viewport()->installEventFilter(this);
    auto* contents = new QVBoxLayout(tsContents);
    contents->setContentsMargins(0, 0, 0, 0);
    contents->addWidget(grdCategories);

    edCode = new TEnhDBEdit(tsDetails);
    edCode->setObjectName(QStringLiteral("edCode"));
    edCode->Bind(m_source, CodeField);
    edCode->setMaximumWidth(60);
    edDescr = new TEnhDBEdit(tsDetails);
    edDescr->setObjectName(QStringLiteral("edDescr"));
    edDescr->Bind(m_source, QStringLiteral("DESCR"));
    edDescr->setMaximumWidth(300);
    edInDate = new TEnhDBDateEdit(tsDetails);
    edInDate->setObjectName(QStringLiteral("edInDate"));
    edInDate->Bind(m_source, QStringLiteral("IN_DATE"));
    edInDate->SetReadOnly(true);
    edInDate->setMaximumWidth(130);

    // The role flags: a tick puts the record into editing and writes the field.
    auto flagBox = [this](const QString& caption, const QString& field, const char* name) {
        auto* box = new QCheckBox(caption, tsDetails);
        box->setObjectName(QString::fromLatin1(name));
        connect(box, &QCheckBox::toggled, this, [this, field](bool on) { WriteFlag(field, on); });
        return box;
    };
    chkCustomer = flagBox(QStringLiteral("Πελάτης"), QStringLiteral("Customer"), "chkCustomer");
    chkSupplier = flagBox(QStringLiteral("Προμηθευτής"), QStringLiteral("Suplier"), "chkSupplier");
    chkWorker = flagBox(QStringLiteral("Υπάλληλος ή Εργάτης"), QStringLiteral("Worker"), "chkWorker");
    chkPieceWorker = flagBox(QStringLiteral("Φατουρατζής - Συνεργείο"), QStringLiteral("PieceWorker"), "chkPieceWorker");

    auto* card = new QFormLayout(tsDetails);
    card->addRow(QStringLiteral("Κωδικός"), edCode);
    card->addRow(QStringLiteral("Περιγραφή"), edDescr);
    for (QCheckBox* box : {chkCustomer, chkSupplier, chkWorker, chkPieceWorker})
        card->addRow(QString(), box);
    card->addRow(QStringLiteral("Ημερομηνία Εισαγωγής"), edInDate);

    MainLayout()->addWidget(pgcMain, 1);
    resize(720, 420);

    auto refresh = [this] {
        UpdateActions();
        ReadFlags();
    };
    connect(m_categories.get(), &TEnhDataSet::stateChanged, this, refresh);
    connect(m_categories.get(), &TEnhDataSet::currentChanged, this, refresh);
    connect(m_categories.get(), &TEnhDataSet::rowsChanged, this, refresh);
    connect(m_categories.get(), &TEnhDataSet::fieldChanged, this, [this] { ReadFlags(); });
    refresh();
}

TFrmCategories::~TFrmCategories() = default;

void TFrmCategories::UpdateActions()
{
    edCode->SetReadOnly(m_categories->State() != TDataSetState::Insert);
    actPrint->setEnabled(m_categories->Active() && !m_categories->IsEmpty());
    const bool hasRecord = m_categories->IsEditing() || !m_categories->IsEmpty();
    for (QCheckBox* box : {chkCustomer, chkSupplier, chkWorker, chkPieceWorker})
        box->setEnabled(hasRecord);
}

void TFrmCategories::ReadFlags()
{
    m_readingFlags = true;
    const bool hasRecord = m_categories->IsEditing() || !m_categories->IsEmpty();
    auto read = [&](QCheckBox* box, const char* field) {
        box->setChecked(hasRecord && m_categories->FieldByName(QString::fromLatin1(field))->AsBoolean());
    };
    read(chkCustomer, "Customer");
    read(chkSupplier, "Suplier");
    read(chkWorker, "Worker");
    read(chkPieceWorker, "PieceWorker");
    m_readingFlags = false;
}

void TFrmCategories::WriteFlag(const QString& field, bool on)
{
    if (m_readingFlags)
        return;
    const bool done = RunGuarded(
        [&] {
            if (!m_categories->IsEditing()) {
                if (m_categories->IsEmpty())
                    return;
                m_categories->Edit();
            }
            m_categories->FieldByName(field)->SetValue(on);
        },
        this);
    if (!done)
        ReadFlags();
}

void TFrmCategories::ShowDetails(QWidget* focus)
{
    UpdateActions();
    pgcMain->SetActivePage(tsDetails);
    focus->setFocus();
}

void TFrmCategories::EditCategory()
{
    RunGuarded(
        [this] {
            if (m_categories->IsEmpty())
                return;
            if (m_categories->IsEditing())
                ShowDetails(edDescr);
            else
                m_categories->Edit();
        },
        this);
}

void TFrmCategories::PrintCategories()
{
    RunGuarded(
        [this] {
            m_categories->CheckBrowseMode();
            TPrnCategories printout;
            printout.SetData(TPrnCategories::Rows(m_rules->List()));
            ShowPreview(printout, this);
        },
        this);
}

bool TFrmCategories::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched == grdCategories->viewport()) {
        EditCategory();
        return true;
    }
    return TFrmBasic::eventFilter(watched, event);
}

void OpenCategoriesWindow()
{
    if (!DmMain())
        return;
    FrmCategories = static_cast<TFrmCategories*>(
        OpenChildForm(FrmCategories, [](QWidget* owner) { return new TFrmCategories(DmMain()->dbMain(), owner); }));
}

} // namespace varelo
