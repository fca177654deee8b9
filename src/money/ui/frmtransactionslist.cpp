/*
 * Builds the modal list of stored documents that share the person, series and number of the one
 * being saved. A bold, selectable header repeats those three values, and a read-only table gives
 * one row per document with its amounts formatted for its own currency. "Συνέχεια" accepts and
 * "Ακυρο" rejects. DuplicatesQuestion wraps the dialog in a static, reassignable function that
 * returns true only on accept.
 */
#include "frmtransactionslist.h"

#include "core/formats.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace varelo {

TFrmTransactionsList::TFrmTransactionsList(const QString& person, const QString& series, const QVariant& number,
                                           const QList<TDuplicateDocument>& others, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmTransactionsList"));
    setWindowTitle(QStringLiteral("Παραστατικά με ίδιο Πρόσωπο, Σειρά και Αριθμό"));

    auto* head = new QFormLayout;
    // Header values are bold and can be selected with the mouse, so they can be copied.
    auto value = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    head->addRow(QStringLiteral("Πρόσωπο"), value(person));
    head->addRow(QStringLiteral("Σειρά"), value(series));
    head->addRow(QStringLiteral("Αριθμός"), value(number.toString()));

    const QStringList titles{QStringLiteral("Εταιρεία"),  QStringLiteral("Ημ/νία Εισαγωγής"),
                             QStringLiteral("Κίνηση"),    QStringLiteral("Περιγραφή Κίνησης"),
                             QStringLiteral("Παραστατικό"), QStringLiteral("Ημ/νία Πληρωμής"),
                             QStringLiteral("Νόμισμα"),   QStringLiteral("Αξία"),
                             QStringLiteral("ΦΠΑ"),       QStringLiteral("Σύνολο")};
    // The table is sized up front to one row per document and one column per title. An empty list
    // gives only the header.
    grdList = new QTableWidget(int(others.size()), int(titles.size()), this);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->setHorizontalHeaderLabels(titles);
    grdList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdList->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdList->verticalHeader()->hide();
    // Tab leaves the list for the buttons, so that each can be reached.
    grdList->setTabKeyNavigation(false);
    for (int r = 0; r < others.size(); ++r) {
        const TDuplicateDocument& d = others[r];
        // Each amount in its own currency's decimals.
        const QString format = CurrencyAmountFormat(d.currency == QLatin1String("Euro"));
        const QStringList cells{QString::number(d.company),
                                FormatDate(d.entered),
                                d.type,
                                d.typeDescription,
                                d.formCode,
                                FormatDate(d.payDate),
                                d.currency,
                                FormatFloat(format, d.amount),
                                FormatFloat(format, d.vat),
                                FormatFloat(format, d.total)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Columns 7 to 9 are amount, VAT and total, and they are right-aligned.
            if (c >= 7)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdList->setItem(r, c, item);
        }
    }
    grdList->resizeColumnsToContents();

    btnContinue = new QPushButton(QStringLiteral("&Συνέχεια"), this);
    btnContinue->setObjectName(QStringLiteral("btnContinue"));
    btnCancel = new QPushButton(QStringLiteral("&Ακυρο"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter keeps the documents as they are: going on is a choice.
    btnCancel->setDefault(true);
    connect(btnContinue, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnContinue);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(grdList, 1);
    layout->addLayout(buttons);
    // Tab order runs from the list to Continue and then to Cancel, matching the tab behaviour set
    // on the list above.
    setTabOrder(grdList, btnContinue);
    setTabOrder(btnContinue, btnCancel);
    btnCancel->setFocus();
    resize(900, 320);
}

// Built once and returned by reference, so assigning through it replaces the question for all
// callers. Any result other than Accepted, such as Cancel, Escape or the close box, counts as not
// going on with the save.
TDuplicatesQuestion& DuplicatesQuestion()
{
    static TDuplicatesQuestion question = [](QWidget* parent, const QString& person, const QString& series,
                                             const QVariant& number, const QList<TDuplicateDocument>& others) {
        TFrmTransactionsList dialog(person, series, number, others, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    return question;
}

} // namespace varelo
