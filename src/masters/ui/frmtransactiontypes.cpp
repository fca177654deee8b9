/*
 * Maintains transaction types on top of TFrmCodeTable with a TDmTransactionTypes module. The list
 * shows calculated text columns for the effect flags, filled by an OnCalcFields hook from the
 * rules' texts. The card edits the flags with drop-downs built from the rules' value lists, plus a
 * delivery-note collection box whose enabled state follows the current record and its subsystem. A
 * print action previews the rules' list, and OpenFrmTransactionTypes keeps one window open at a
 * time through a guarded pointer.
 */
#include "frmtransactiontypes.h"

#include "core/dmmain.h"
#include "core/referencedata.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "masters/dmtransactiontypes.h"
#include "masters/prntransactiontypes.h"
#include "reportengine/ui/frmpreview.h"
#include "ui/datasetmodel.h"
#include "ui/dblookupcombo.h"
#include "ui/dialogs.h"
#include "ui/enhdbcheckbox.h"
#include "ui/enhdbcombobox.h"
#include "ui/errorhandler.h"
#include "ui/images.h"
#include "ui/windowmodel.h"
#include "core/globaldata.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>

namespace varelo {

namespace {

// The QPointer turns null when the window is destroyed, so the next open creates a new window.
QPointer<TFrmTransactionTypes> FrmTransactionTypes;

const QString CollectField = QStringLiteral("ConsignmentCollection");

// The list shows the texts of the flags, computed for each row.
const QString PrsText = QStringLiteral("PrsText");
const QString PrjText = QStringLiteral("PrjText");
const QString PartnerText = QStringLiteral("PartnerText");
const QString CashText = QStringLiteral("CashText");
const QString BanksText = QStringLiteral("BanksText");
const QString SubSysText = QStringLiteral("SubSysText");

// A pick-only drop-down over a value list; the first, empty entry stands
// for "none" where the field may be empty.
TEnhDBComboBox* ValueCombo(QWidget* parent, TEnhDataSource* source, const QString& field,
                           const QList<TValueEntry>& entries, bool withNone, const char* name)
{
    // Items and values are parallel lists: with withNone, index 0 pairs an empty text with an
    // empty value, so entry k sits at index k+1.
    QStringList items, values;
    if (withNone) {
        items << QString();
        values << QString();
    }
    for (const TValueEntry& e : entries) {
        items << e.text;
        values << e.code;
    }
    auto* c = new TEnhDBComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->SetItems(items);
    c->SetValues(values);
    // The bound field stores the entry's code from the values list while the combo box shows the
    // matching text.
    c->SetValuesEnabled(true);
    c->Bind(source, field);
    c->setMinimumWidth(200);
    return c;
}

} // namespace

TFrmTransactionTypes::TFrmTransactionTypes(TEnhDatabase* db, QWidget* parent)
    : TFrmCodeTable(std::make_unique<TDmTransactionTypes>(db, Global().Session), QStringLiteral("FrmTransactionTypes"), parent),
      m_dmTypes(static_cast<TDmTransactionTypes*>(Dm()))
{
    setWindowTitle(QStringLiteral("Είδη Κινήσεων"));
    // Information messages from the rules are shown as information boxes on this window.
    m_dmTypes->Rules().OnInformation = [this](const QString& text) { ShowInfo(this, text); };
    // The texts are read once here and used by the calculation hook for every row.
    m_texts = m_dmTypes->Rules().Texts();

    // The calculated fields are added before OpenTable, because the hook writes to them for each
    // row that is read.
    for (const QString& f : {PrjText, PrsText, CashText, SubSysText, PartnerText, BanksText})
        Table()->AddCalcField(f, TFieldType::String);
    // The subscription is kept in Hooks. Banks uses BankEffect and the subsystem uses its string
    // value; the other four flags share Effect.
    Hooks() << Table()->OnCalcFields.Add([this](TEnhDataSet* ds) {
        auto text = [ds](const QString& field, const QString& value) { ds->FieldByName(field)->SetValue(value); };
        text(PrsText, m_texts.Effect(ds->FieldByName(QStringLiteral("Prs"))->Value()));
        text(PrjText, m_texts.Effect(ds->FieldByName(QStringLiteral("Prj"))->Value()));
        text(PartnerText, m_texts.Effect(ds->FieldByName(QStringLiteral("Partner"))->Value()));
        text(CashText, m_texts.Effect(ds->FieldByName(QStringLiteral("Cash"))->Value()));
        text(BanksText, m_texts.BankEffect(ds->FieldByName(QStringLiteral("Banks"))->Value()));
        text(SubSysText, m_texts.Subsystem(ds->FieldByName(QStringLiteral("SubSys"))->AsString()));
    });

    actPrint = AddRecordAction(ImgPrint(), QStringLiteral("Εκτύπωση Ειδών Κινήσεων"), [this] { PrintTypes(); },
                               "actPrint");

    SetListColumns({{QStringLiteral("CD"), QStringLiteral("Κωδικός"), 6},
                    {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή"), 30},
                    {QStringLiteral("GRP_ACC"), QStringLiteral("Κατηγορία~Προσώπου"), 9},
                    {PrjText, QStringLiteral("Επίδραση~σε Εργο"), 10},
                    {PrsText, QStringLiteral("Επίδραση σε~Πρόσωπο"), 10},
                    {CashText, QStringLiteral("Επίδραση σε~Ταμείο"), 10},
                    {SubSysText, QStringLiteral("Υποσύστημα"), 20},
                    {PartnerText, QStringLiteral("Επίδραση σε~Συνεταίρο"), 10},
                    {BanksText, QStringLiteral("Επίδραση σε~Τράπεζα"), 10},
                    {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία~Εισαγωγής"), 11}},
                   2);
    // The card, including chkCollection, must exist before fieldChanged is connected, because
    // ReadCollection uses the check box.
    BuildCard();

    auto follow = [this] { ReadCollection(); };
    // Any field change re-reads the collection box, so changing SubSys enables or disables it at
    // once.
    connect(Table(), &TEnhDataSet::fieldChanged, this, follow);
    OpenTable();
    resize(900, 520);
}

TTransactionTypes* TFrmTransactionTypes::Rules() const { return &m_dmTypes->Rules(); }

void TFrmTransactionTypes::BuildCard()
{
    TEnhDataSource* source = Source();
    AddCodeEdit(QStringLiteral("Κωδικός"));
    AddDescrEdit(QStringLiteral("Περιγραφή"));

    const QList<TValueEntry> effects = m_dmTypes->Rules().ValueList(ValueList::Effects);
    grpGeneral = new QGroupBox(QStringLiteral("Γενικά"), tsDetails);
    grpGeneral->setObjectName(QStringLiteral("grpGeneral"));
    auto* general = new QFormLayout(grpGeneral);
    // The subsystem gets no empty entry, while every effect flag can be left as none.
    cbSubSys = ValueCombo(grpGeneral, source, QStringLiteral("SubSys"), m_dmTypes->Rules().Subsystems(), false, "cbSubSys");
    general->addRow(QStringLiteral("Υποσύστημα"), cbSubSys);
    cbPrs = ValueCombo(grpGeneral, source, QStringLiteral("Prs"), effects, true, "cbPrs");
    general->addRow(QStringLiteral("Επίδραση σε Πρόσωπο"), cbPrs);
    cbPrj = ValueCombo(grpGeneral, source, QStringLiteral("Prj"), effects, true, "cbPrj");
    general->addRow(QStringLiteral("Επίδραση σε Εργο"), cbPrj);
    cbPartner = ValueCombo(grpGeneral, source, QStringLiteral("Partner"), effects, true, "cbPartner");
    general->addRow(QStringLiteral("Επίδραση σε Συνεταίρο"), cbPartner);
    cbCash = ValueCombo(grpGeneral, source, QStringLiteral("Cash"), effects, true, "cbCash");
    general->addRow(QStringLiteral("Επίδραση σε Ταμείο"), cbCash);
    lcbCategory = new TDBLookupCombo(grpGeneral);
    lcbCategory->setObjectName(QStringLiteral("lcbCategory"));
    lcbCategory->Bind(source, QStringLiteral("GRP_ACC"));
    lcbCategory->SetListSource(m_dmTypes->Categories(), QStringLiteral("CD"), QStringLiteral("DESCR"));
    general->addRow(QStringLiteral("Κατηγορία Προσώπου"), lcbCategory);
    // Bank effects come from a static list of TTransactionTypes, not from the rules' value lists.
    cbBanks = ValueCombo(grpGeneral, source, QStringLiteral("Banks"), TTransactionTypes::BankEffects(), true,
                         "cbBanks");
    general->addRow(QStringLiteral("Επίδραση σε Τράπεζα"), cbBanks);
    cbAntiLog = ValueCombo(grpGeneral, source, QStringLiteral("AntiLog"), m_dmTypes->Rules().ValueList(ValueList::Reversal),
                           true, "cbAntiLog");
    general->addRow(QStringLiteral("Ενδειξη Αντιλογισμού"), cbAntiLog);

    const QList<TValueEntry> statuses = m_dmTypes->Rules().ValueList(ValueList::SecurityStatus);
    grpSecurities = new QGroupBox(QStringLiteral("Αξιόγραφα"), tsDetails);
    grpSecurities->setObjectName(QStringLiteral("grpSecurities"));
    auto* securities = new QFormLayout(grpSecurities);
    cbCheck = ValueCombo(grpSecurities, source, QStringLiteral("CHECK"), m_dmTypes->Rules().ValueList(ValueList::SecurityKinds),
                         true, "cbCheck");
    securities->addRow(QStringLiteral("Γραμμάτιο ή Επιταγή"), cbCheck);
    cbOldSts = ValueCombo(grpSecurities, source, QStringLiteral("OldSts"), statuses, true, "cbOldSts");
    securities->addRow(QStringLiteral("Παρούσα Κατάσταση"), cbOldSts);
    cbNewSts = ValueCombo(grpSecurities, source, QStringLiteral("NewSts"), statuses, true, "cbNewSts");
    securities->addRow(QStringLiteral("Νέα Κατάσταση"), cbNewSts);
    cbPaid = ValueCombo(grpSecurities, source, QStringLiteral("Paid"), m_dmTypes->Rules().ValueList(ValueList::Receivable),
                        true, "cbPaid");
    cbPaid->setToolTip(QStringLiteral("0: Εισπρακτέο, 1:Πληρωτέο"));
    securities->addRow(QStringLiteral("Εισπρακτέο Πληρωτέο"), cbPaid);

    // The two groups sit side by side, aligned to the top, with the spare width pushed to the
    // right.
    auto* groups = new QWidget(tsDetails);
    auto* row = new QHBoxLayout(groups);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(grpGeneral, 0, Qt::AlignTop);
    row->addWidget(grpSecurities, 0, Qt::AlignTop);
    row->addStretch(1);
    Card()->addRow(groups);

    // The mark is written when ticked; a type being browsed goes into editing first.
    chkCollection = new TEnhDBCheckBox(QStringLiteral("Συγκέντρωση Δελτίων Αποστολής"), tsDetails);
    chkCollection->setObjectName(QStringLiteral("chkCollection"));
    chkCollection->Bind(Source(), CollectField);
    Card()->addRow(QString(), chkCollection);
    AddDateEdit(QStringLiteral("Ημερομηνία Εισαγωγής"));
}

void TFrmTransactionTypes::UpdateActions()
{
    TFrmCodeTable::UpdateActions();
    // UpdateActions may run before BuildCard has created the check box, hence the null test.
    if (chkCollection)
        ReadCollection();
}

void TFrmTransactionTypes::ReadCollection()
{
    TEnhTable* t = Table();
    // A record exists while the table is editing, which covers a new type, or while it is open and
    // not empty.
    const bool hasRecord = t->IsEditing() || (t->Active() && !t->IsEmpty());
    // The box is refreshed from the field before its enabled state is set.
    chkCollection->Read();
    // Material documents never collect delivery notes.
    chkCollection->setEnabled(hasRecord &&
                              TTransactionTypes::MayCollect(t->FieldByName(QStringLiteral("SubSys"))->AsString()));
}

void TFrmTransactionTypes::PrintTypes()
{
    RunGuarded(
        [this] {
            // The table is brought back to browse mode before the rules' list is printed.
            Table()->CheckBrowseMode();
            TPrnTransactionTypes printout(ReportContextOf(*Global().Session));
            // The printout rows come from the rules' list, not from the grid.
            printout.SetData(TPrnTransactionTypes::Rows(m_dmTypes->Rules().List()));
            ShowPreview(printout, this);
        },
        this);
}

void OpenFrmTransactionTypes()
{
    // Without the main data module, no window is opened.
    if (!DmMain())
        return;
    // OpenChildForm receives the current pointer and a factory for a new window; the result is
    // stored so the single-window rule holds.
    FrmTransactionTypes = static_cast<TFrmTransactionTypes*>(OpenChildForm(
        FrmTransactionTypes, [](QWidget* owner) { return new TFrmTransactionTypes(DmMain()->dbMain(), owner); }));
}

} // namespace varelo
