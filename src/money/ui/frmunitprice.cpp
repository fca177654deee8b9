/*
 * Shows a read-only table of earlier unit prices for one material code. Each Fill asks
 * m_dm->UnitPriceHistory again with the current state of the all-suppliers box and puts the rows
 * back into the table. The dialog keeps the dm pointer and uses it on every refill, so the data
 * module must outlive it.
 */
#include "frmunitprice.h"

#include "core/formats.h"
#include "money/dmdocuments.h"
#include "ui/errorhandler.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace varelo {

TFrmUnitPrice::TFrmUnitPrice(TDmDocuments* dm, const QString& supplier, const QString& materialCode,
                             const QString& description, int exceptInvId, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_supplier(supplier), m_materialCode(materialCode), m_exceptInvId(exceptInvId)
{
    setObjectName(QStringLiteral("FrmUnitPrice"));
    setWindowTitle(QStringLiteral("Τιμή Υλικού (%1 - %2)").arg(materialCode, description));
    chkAllSuppliers = new QCheckBox(QStringLiteral("Ολοι οι προμηθευτές"), this);
    chkAllSuppliers->setObjectName(QStringLiteral("chkAllSuppliers"));
    // Each toggle re-queries the history. Errors from the query are reported by RunGuarded instead
    // of leaving the slot.
    connect(chkAllSuppliers, &QCheckBox::toggled, this, [this] { RunGuarded([this] { Fill(); }, this); });
    const QStringList titles{QStringLiteral("Ημερομηνία"), QStringLiteral("Παραστατικό"), QStringLiteral("Σειρά"),
                             QStringLiteral("Αριθμός"),    QStringLiteral("Εταιρεία"),    QStringLiteral("Προμηθευτής"),
                             QStringLiteral("Επωνυμία"),   QStringLiteral("Τιμή Μονάδος")};
    grdPrices = new QTableWidget(0, int(titles.size()), this);
    grdPrices->setObjectName(QStringLiteral("grdPrices"));
    grdPrices->setHorizontalHeaderLabels(titles);
    grdPrices->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPrices->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPrices->verticalHeader()->hide();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Κλείσιμο"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chkAllSuppliers);
    layout->addWidget(grdPrices, 1);
    layout->addWidget(buttons);
    resize(820, 360);
    // First fill, made with the checkbox unchecked, so the dialog opens on the given supplier's
    // prices only.
    Fill();
}

void TFrmUnitPrice::Fill()
{
    const QList<TUnitPriceRow> rows =
        m_dm->UnitPriceHistory(m_supplier, m_materialCode, chkAllSuppliers->isChecked(), m_exceptInvId);
    // Setting the row count drops rows left over from a longer earlier result, and setItem
    // replaces the items of the rows that remain.
    grdPrices->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const TUnitPriceRow& row = rows[r];
        const QStringList cells{FormatDate(row.date),
                                row.formCode,
                                row.series,
                                row.number.toString(),
                                QString::number(row.company),
                                row.supplier,
                                row.supplierName,
                                FormatFloat(QStringLiteral("#,##0.00####"), row.unitPrice)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == 7)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdPrices->setItem(r, c, item);
        }
    }
    grdPrices->resizeColumnsToContents();
}

} // namespace varelo
