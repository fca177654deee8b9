/*
 * Builds the VAT-codes window on the generic code-table form over table VATACC, using the
 * TVatCodes rules, and keeps at most one such window open through a guarded module-level pointer.
 * The constructor sets up the list columns and the card's edits, and only then calls OpenTable.
 */
#include "frmvat.h"

#include "core/dmcodetable.h"
#include "core/dmmain.h"
#include "masters/codetables.h"
#include "ui/datasetmodel.h"
#include "ui/windowmodel.h"

#include <QPointer>

namespace varelo {

namespace {

// The QPointer becomes null when the window is destroyed, so a later open starts from null instead
// of a dangling pointer.
QPointer<TFrmVat> FrmVat;

} // namespace

TFrmVat::TFrmVat(TEnhDatabase* db, QWidget* parent)
    : TFrmCodeTable(std::make_unique<TDmCodeTableOf<TVatCodes>>(db, QStringLiteral("VATACC")), QStringLiteral("FrmVat"), parent)
{
    setWindowTitle(QStringLiteral("Κωδικοί Φ.Π.Α."));
    SetListColumns({{QStringLiteral("CD"), QStringLiteral("Κωδικός"), 6},
                    {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή"), 30},
                    {QStringLiteral("Perc"), QStringLiteral("Ποσοστό"), 8},
                    {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία~Εισαγωγής"), 11}},
                   2);
    AddCodeEdit(QStringLiteral("Κωδικός"));
    AddDescrEdit(QStringLiteral("Περιγραφή"));
    // Kept as a member so code outside the constructor can reach the percentage edit, which is
    // bound to field Perc.
    edPerc = AddEdit(QStringLiteral("Ποσοστό"), QStringLiteral("Perc"), 80, "edPerc");
    AddDateEdit(QStringLiteral("Ημερομηνία Εισαγωγής"));
    OpenTable();
}

void OpenFrmVat()
{
    // Without the main data module there is no database to show, so the menu command does nothing.
    if (!DmMain())
        return;
    // Stores what OpenChildForm returns, so the next call passes this window back in.
    FrmVat = static_cast<TFrmVat*>(
        OpenChildForm(FrmVat, [](QWidget* owner) { return new TFrmVat(DmMain()->dbMain(), owner); }));
}

} // namespace varelo
