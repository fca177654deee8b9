#pragma once

#include "core/sessioncontext.h"
#include "data/datamodule.h"
#include "money/documentfilter.h"
#include "money/moneynames.h"

#include <QDate>
#include <QHash>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace varelo {

class TCachedTable;
class TEnhTable;
class TField;
class TUnitOfWork;

// The window that owns a PRSTRN row.
namespace FrmId {
constexpr int Documents = 1;
constexpr int Payments = 2;
constexpr int MaterialDocuments = 3;
} // namespace FrmId

// A stored document with the same person, series and number as the one
// being saved.
struct TDuplicateDocument {
    int company = 0;
    int trnId = 0;
    int frmId = 0;
    QDate entered;
    QString type;
    QString typeDescription;
    QString formCode;
    QDate payDate;
    QString currency;
    double amount = 0;
    double vat = 0;
    double total = 0;
};

// An earlier material line of a supplier, for the unit-price history.
struct TUnitPriceRow {
    QDate date;
    QString formCode;
    QString series;
    QVariant number;
    int company = 0;
    QString supplier;
    QString supplierName;
    double unitPrice = 0;
};

// Sums of a document's material lines.
struct TLineTotals {
    double net = 0;
    double vat = 0;
    double total = 0;
};

// The look-up lists of the document card.
enum class TDocumentList { Companies, Types, Persons, Projects, CostCenters, FormCodes, VatCodes, PayWays, Ekko,
                           ExpenseTypes };
// Key and description fields of a list.
QString ListKeyField(TDocumentList list);
QString ListDescriptionField(TDocumentList list);

// The sort orders of the document windows, in the order of their drop-down.
enum class TDocumentOrder { Entry, CostCenterDate, ProjectDate, PersonDateType, Type, Date };

// The documents of one window (FrmId 1 documents, 2 payments) with their
// material lines as one unit of work: a document and its lines are saved
// together in one transaction, or cancelled together, so that the stored
// net amount and VAT always equal the stored lines.
//
// The module applies every rule of a document: rights 101-103 (201-203 for
// payments), the creator alone changes or deletes, the defaults of a new
// record, the VAT and totals, the final amount, the withholding, the
// required fields and the duplicate-number check on saving, the copy, the
// delete with its lines, attached files and converted delivery notes, and
// the line amounts. Questions go to the hooks below; without a hook a
// parameter problem is ignored and a duplicate number is saved.
class TDmDocuments : public TDataModule {
    Q_OBJECT
public:
    TDmDocuments(TEnhDatabase* db, int frmId, TContextSource context);
    ~TDmDocuments() override;

    int FrmIdShown() const { return m_frmId; }
    TEnhTable* Documents() const { return m_documents; }
    TCachedTable* Lines() const { return m_lines; }
    TUnitOfWork* Unit() const { return m_unit.get(); }

    // Which documents are shown: the window's own, the current company's when
    // companyOnly, and those meeting the criteria when given. The current
    // document stays current when still shown, else the last one is.
    void ShowDocuments(bool companyOnly, const std::optional<TDocumentCriteria>& criteria);
    void SetOrder(TDocumentOrder order);
    TDocumentOrder Order() const { return m_order; }
    // Positions on a document of the window; false when it is not shown.
    bool Locate(int company, int trnId);

    // A parameter that a new document reads is missing or wrong: the message
    // is shown and the insert goes on.
    std::function<void(const QString& message)> OnParameterProblem;
    // Saving found documents with the same person, series and number: true
    // saves, false cancels the save silently.
    std::function<bool(const QList<TDuplicateDocument>& others)> OnDuplicates;
    // A material code that is not exactly one of the supplier's codes: the
    // supplier's list is offered with the typed code; the chosen supplier
    // code, or nothing to refuse the code.
    std::function<std::optional<QString>(const QString& supplier, const QString& typed)> OnChooseMaterial;

    // The withholding percentage box: the parameter's proposal on a new
    // document. Changing it while a document (not a payment) is edited splits
    // the final amount again, when the box holds one the document does not
    // add up to yet.
    double WithholdingPercent() const { return m_withholdingPercent; }
    void SetWithholdingPercent(double percent);
    // The withholding button: PARAKRATHSH from the percentage and the net,
    // and nothing else.
    void ComputeWithholding();
    void ComputeWithholding(double percent);

    // The "Τελικό ποσό" box: 0 on a new document and after a save or cancel;
    // while editing it follows the total whenever net or VAT change.
    double FinalAmount() const { return m_finalAmount; }
    // The user typed a gross amount: net and VAT that add up to it exactly.
    void SetFinalAmount(double gross);
    // The box takes the document's total without computing anything (leaving
    // the VAT box, entering edit).
    void TakeTotalAsFinalAmount();

    // The VAT percentage of a VAT code; nothing for an unknown code.
    std::optional<double> VatPercent(const QString& code) const;

    // Copy: a new document with the current one's person, type, project,
    // cost center, date, VAT code and the kept fields; no form code, series,
    // number or amounts.
    void Copy();

    // The documents with this person, series and number, any company and
    // window, but the one with the given key.
    QList<TDuplicateDocument> Duplicates(const QString& person, const QString& series, const QVariant& number,
                                         int exceptCompany, int exceptTrnId, int exceptFrmId) const;

    // The material lines sheet: entering needs a current document, saves a
    // pending edit of it and puts it into edit; leaving saves a pending line
    // and the document, without the duplicate-number check.
    void BeginLines();
    void EndLines();
    // Sums of the lines, the line being edited with its current values.
    TLineTotals LineTotals() const;

    // Earlier lines of the supplier's material code (of every supplier whose
    // code maps to the same material, when allSuppliers), newest first,
    // without the line exceptInvId.
    QList<TUnitPriceRow> UnitPriceHistory(const QString& supplier, const QString& materialCode, bool allSuppliers,
                                          int exceptInvId) const;

    // Settling a document: the fields a payment takes from the current
    // document (company, person, project, cost center, amounts, VAT, date,
    // form code, series, number, payment way, working days, comment, payment
    // date).
    QVariantHash SettleValues() const;
    // The key of SettleValues() that holds the document's withholding
    // percentage (the row keeps only the amount).
    static inline const QString WithholdingPercentKey = QStringLiteral("WithholdingPercent");
    // A new payment carrying them, with the final amount net plus VAT.
    void InsertPayment(const QVariantHash& values);
    // The last save stored a new record (rather than a change).
    bool LastPostInserted() const { return m_lastPostInserted; }

    // Descriptions for the list (read again after the reference tables change).
    void ReferenceDataChanged();

    // A look-up list, opened on first use: the types of the window's
    // subsystem by description, projects and cost centers without folders.
    TEnhDataSet* List(TDocumentList list);
    // The person with a tax number (empty when none) and a person's tax number.
    QString PersonOfTaxNumber(const QString& taxNumber) const;
    QString TaxNumberOf(const QString& person) const;

Q_SIGNALS:
    // The final amount followed a change of net or VAT.
    void FinalAmountChanged(double amount);

private:
    void FollowTotal();
    void InstallDocumentRules();
    void InstallLineRules();
    void NewDocument(TEnhDataSet* ds);
    void CheckBeforePost(TEnhDataSet* ds);
    void AmountsChanged();
    void ComputeLine();
    void LinesChanged();
    bool DocumentIdShared() const;
    void ApplyDelete();
    void InstallPaymentRules();
    QString CachedName(const QString& kind, const QString& sql, const QString& code) const;
    int RightBase() const { return m_frmId == FrmId::Payments ? 200 : 100; }

    int m_frmId;
    TContextSource m_context;
    TEnhTable* m_documents = nullptr;
    TCachedTable* m_lines = nullptr;
    std::unique_ptr<TUnitOfWork> m_unit;
    TDocumentOrder m_order = TDocumentOrder::Date;
    double m_withholdingPercent = 0;
    double m_finalAmount = 0;
    bool m_skipDuplicateCheck = false;
    bool m_computing = false;
    bool m_postingInsert = false;
    bool m_lastPostInserted = false;
    std::optional<QString> m_chosenMaterial;
    TMoneyNames m_names; // shared with the list's calculation

    std::shared_ptr<QHash<QString, double>> m_vatPercents;
    QVariantList m_editStart; // person, series, number when editing began
};

} // namespace varelo
