/*
 * Two tree-code windows on TFrmTreeCodes. Projects adds a card of general, address and IKA groups.
 * Its employer and branch choice lists are filled from the data module's tables once BuildCard has
 * created the combos, and OpenTable runs last. Cost centers only lay out the base code,
 * description and entry date editors in a form. Each window has a QPointer and an opener that
 * reuses the open one through OpenChildForm.
 */
#include "frmprojects.h"

#include "core/dmmain.h"
#include "data/enhtable.h"
#include "data/greekfold.h"
#include "masters/dmtreecodes.h"
#include "ui/dblookupcombo.h"
#include "ui/enhdbcombobox.h"
#include "ui/enhdbdateedit.h"
#include "ui/enhdbedit.h"
#include "ui/enhpagectrl.h"
#include "ui/windowmodel.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

namespace varelo {

namespace {

// The open windows; each turns null when its window is destroyed.
QPointer<TFrmProjects> FrmProjects;
QPointer<TFrmCostCenters> FrmCostCenters;

// A width of 0 leaves the edit's maximum width unchanged.
TEnhDBEdit* BoundEdit(QWidget* parent, TEnhDataSource* source, const QString& field, const char* name, int width = 0)
{
    auto* e = new TEnhDBEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->Bind(source, field);
    if (width > 0)
        e->setMaximumWidth(width);
    return e;
}

// Created with no items; ReadChoices or the caller fills texts and values later.
TEnhDBComboBox* BoundChoice(QWidget* parent, TEnhDataSource* source, const QString& field, const char* name)
{
    auto* c = new TEnhDBComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->SetValuesEnabled(true);
    c->Bind(source, field);
    return c;
}

} // namespace

// ---------------------------------------------------------------- projects

TFrmProjects::TFrmProjects(TEnhDatabase* db, QWidget* parent)
    : TFrmTreeCodes(std::make_unique<TDmProjects>(db), parent), m_dmProjects(static_cast<TDmProjects*>(Dm()))
{
    // BuildCard creates the combos, ReadChoices fills them, and only then is the table opened.
    BuildCard();
    ReadChoices();
    OpenTable();
}

TEnhTable* TFrmProjects::Employers() const { return m_dmProjects->Employers(); }

TEnhTable* TFrmProjects::Branches() const { return m_dmProjects->Branches(); }

void TFrmProjects::BuildCard()
{
    // edCode, edInDate and edDescr come from TFrmTreeCodes; they are only placed here.
    QWidget* p = tsDetails;
    TEnhDataSource* s = Source();
    edLastTransDate = new TEnhDBDateEdit(p);
    edLastTransDate->setObjectName(QStringLiteral("edLastTransDate"));
    edLastTransDate->Bind(s, QStringLiteral("LST_TRANS_DATE"));
    edLastTransDate->setMaximumWidth(130);
    cbEmployer = BoundChoice(p, s, QStringLiteral("EmployerId"), "cbEmployer");
    edAddress = BoundEdit(p, s, QStringLiteral("Address"), "edAddress");
    edAddrNo = BoundEdit(p, s, QStringLiteral("AddrNo"), "edAddrNo", 90);
    edZip = BoundEdit(p, s, QStringLiteral("Zip"), "edZip", 90);
    edCity = BoundEdit(p, s, QStringLiteral("City"), "edCity");
    // The branch is chosen by its code or by its name; both store the code.
    cbIkaCode = new TDBLookupCombo(p);
    cbIkaCode->setObjectName(QStringLiteral("cbIkaCode"));
    cbIkaCode->Bind(s, QStringLiteral("IKA"));
    cbIkaCode->SetListSource(Branches(), QStringLiteral("Code"), QStringLiteral("Name"));
    cbIkaName = BoundChoice(p, s, QStringLiteral("IKA"), "cbIkaName");
    edAmoe = BoundEdit(p, s, QStringLiteral("AMOE"), "edAmoe", 140);

    auto* general = new QGroupBox(QStringLiteral("Γενικά"), p);
    auto* g = new QGridLayout(general);
    g->setColumnStretch(1, 1);
    g->addWidget(new QLabel(QStringLiteral("Κωδικός"), general), 0, 0);
    g->addWidget(edCode, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Ημερομηνία Εισαγωγής"), general), 0, 2);
    g->addWidget(edInDate, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Περιγραφή"), general), 1, 0);
    g->addWidget(edDescr, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Εργοδότης"), general), 2, 0);
    g->addWidget(cbEmployer, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Ημερομηνία Τελευταίας Κίνησης"), general), 2, 2);
    g->addWidget(edLastTransDate, 2, 3);

    auto* address = new QGroupBox(QStringLiteral("Στοιχεία Διεύθυνσης"), p);
    auto* a = new QGridLayout(address);
    a->setColumnStretch(1, 1);
    a->addWidget(new QLabel(QStringLiteral("Οδός"), address), 0, 0);
    a->addWidget(edAddress, 0, 1);
    a->addWidget(new QLabel(QStringLiteral("Αριθμός"), address), 0, 2);
    a->addWidget(edAddrNo, 0, 3);
    a->addWidget(new QLabel(QStringLiteral("Πόλη"), address), 1, 0);
    a->addWidget(edCity, 1, 1);
    a->addWidget(new QLabel(QStringLiteral("Τ.Κ."), address), 1, 2);
    a->addWidget(edZip, 1, 3);

    auto* ika = new QGroupBox(QStringLiteral("Στοιχεία ΙΚΑ"), p);
    auto* i = new QFormLayout(ika);
    i->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    i->addRow(QStringLiteral("Υποκατάστημα ΙΚΑ"), cbIkaCode);
    i->addRow(QStringLiteral("Ονομασία Υποκαταστήματος"), cbIkaName);
    i->addRow(QStringLiteral("Αριθμός Μητρώου Οικοδομοτεχνικού Εργου (ΑΜΟΕ)"), edAmoe);

    auto* layout = new QVBoxLayout(p);
    layout->addWidget(general);
    layout->addWidget(address);
    layout->addWidget(ika);
    layout->addStretch(1);
}

// Employer items read "CD  FIRM" with two spaces, and the stored value is the Id as a decimal
// string; Id 42 with code P01 is stored as "42". Rows with a null Id are left out.
void TFrmProjects::ReadChoices()
{
    // Persons by code, shown with their name; the project stores the person's Id.
    QStringList items, values;
    for (int r = 0, n = Employers()->RecordCount(); r < n; ++r) {
        const QVariantList row = Employers()->RowAt(r);
        const QVariant id = row.value(Employers()->FieldByName(QStringLiteral("Id"))->Index());
        if (id.isNull())
            continue;
        items << QStringLiteral("%1  %2").arg(row.value(Employers()->FieldByName(QStringLiteral("CD"))->Index()).toString(),
                                              row.value(Employers()->FieldByName(QStringLiteral("FIRM"))->Index()).toString());
        values << QString::number(id.toInt());
    }
    cbEmployer->SetItems(items);
    cbEmployer->SetValues(values);

    // Branches by name.
    QList<std::pair<QString, QString>> branches;
    for (int r = 0, n = Branches()->RecordCount(); r < n; ++r) {
        const QVariantList row = Branches()->RowAt(r);
        branches.append({row.value(Branches()->FieldByName(QStringLiteral("Name"))->Index()).toString(),
                         row.value(Branches()->FieldByName(QStringLiteral("Code"))->Index()).toString()});
    }
    // Stable sort by folded name, so branches with equal names keep their table order.
    std::stable_sort(branches.begin(), branches.end(),
                     [](const auto& x, const auto& y) { return CompareFolded(x.first, y.first) < 0; });
    QStringList names, codes;
    // Names and codes are split in the same order, so each position pairs a name with its code.
    for (const auto& [name, code] : branches) {
        names << name;
        codes << code;
    }
    cbIkaName->SetItems(names);
    cbIkaName->SetValues(codes);
}

// ------------------------------------------------------------ cost centers

TFrmCostCenters::TFrmCostCenters(TEnhDatabase* db, QWidget* parent)
    : TFrmTreeCodes(std::make_unique<TDmTreeCodes>(db, TTreeCodeKind::CostCenters), parent)
{
    // The cost center card holds only the base editors.
    auto* form = new QFormLayout(tsDetails);
    form->addRow(QStringLiteral("Κωδικός"), edCode);
    form->addRow(QStringLiteral("Περιγραφή"), edDescr);
    form->addRow(QStringLiteral("Ημερομηνία Εισαγωγής"), edInDate);
    OpenTable();
}

void OpenFrmProjects()
{
    // Without the main data module no window is opened.
    if (!DmMain())
        return;
    FrmProjects = static_cast<TFrmProjects*>(
        OpenChildForm(FrmProjects, [](QWidget* owner) { return new TFrmProjects(DmMain()->dbMain(), owner); }));
}

void OpenFrmCostCenters()
{
    // Without the main data module no window is opened.
    if (!DmMain())
        return;
    FrmCostCenters = static_cast<TFrmCostCenters*>(
        OpenChildForm(FrmCostCenters, [](QWidget* owner) { return new TFrmCostCenters(DmMain()->dbMain(), owner); }));
}

} // namespace varelo
