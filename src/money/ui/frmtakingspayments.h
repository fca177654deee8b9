#pragma once

#include "money/ui/frmbasictransactions.h"

#include <QPointer>
#include <QVariantHash>
#include <functional>

namespace varelo {

class TDmCashChks;
class TFrmCashChks;
class TReport;

// "Πληρωμές - Εισπράξεις": the payments and receipts, on the shared document
// window. A new payment, once saved, opens the settlement window
// "Μετρητά - Αξιόγραφα-Τραπεζική Κατάθεση" on it; a changed one is checked
// against its settlement, which is shown with a warning when the amounts do
// not agree. Closing the window asks when the current payment is not
// settled, or settled with other amounts. "Eκτύπωση απόδειξης κίνησης"
// previews the receipt "Απόδειξη Πληρωμής".
class TFrmTakingsPayments : public TFrmBasicTransactions {
    Q_OBJECT
public:
    explicit TFrmTakingsPayments(TEnhDatabase* db, QWidget* parent = nullptr);
    ~TFrmTakingsPayments() override;

    QString IniSection() const override { return QStringLiteral("FrmTakingsPayments"); }

    TDmCashChks* Settlement() const { return m_settlement; }
    // The settlement window; null until it was first needed.
    TFrmCashChks* CashChks() const;

    // "Εμφάνιση Μετρητών - Αξιογράφων": the settlement window on the current
    // payment (made on first use, restored, brought to the front).
    void ShowCashChks();
    void PrintReceipt();
    // A new payment settling a document (see TDmDocuments::SettleValues), on
    // the card, for the user to choose its type.
    void SettleDocument(const QVariantHash& values);

    // The receipt's preview; replaceable in tests.
    static std::function<void(TReport& report, QWidget* parent)>& Preview();

    QAction* actShowCash = nullptr;
    QAction* actReceipt = nullptr;

    bool CloseQuery() override;

protected:
    void UpdateControls() override;

private:
    void AfterSave();
    void FollowPayment();

    TDmCashChks* m_settlement = nullptr;
    QPointer<TFrmCashChks> m_cashChks;
};

// Opens the payments window (single instance) on its newest payment.
void OpenPayments();
TFrmTakingsPayments* OpenPayments(TEnhDatabase* db);
// Settles the documents window's current document: its company becomes the
// working company, and the payments window opens on a new payment carrying it.
void SettleInPayments(TDmDocuments* documents);

} // namespace varelo
