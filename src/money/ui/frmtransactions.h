#pragma once

#include "money/ui/frmbasictransactions.h"

#include <optional>

namespace varelo {

class TEnhDBGrid;

// "Παραστατικά": the documents of the company with their material lines. The
// sheet "Υλικά παραστατικού" edits the lines of the current document, which is
// held in edit meanwhile and saved with them when the sheet is left; under the
// list a read-only grid shows the current document's lines.
class TFrmTransactions : public TFrmBasicTransactions {
    Q_OBJECT
public:
    explicit TFrmTransactions(TEnhDatabase* db, QWidget* parent = nullptr);

    QString IniSection() const override { return QStringLiteral("FormTrans"); }

    // The supplier's materials list for a code that is not exactly one of
    // his: the chosen supplier code, or nothing. Replaceable in tests.
    using TMaterialChooser = std::function<std::optional<QString>(QWidget* parent, const QString& supplier,
                                                                  const QString& supplierName, const QString& typed)>;
    static TMaterialChooser& MaterialChooser();

    // "..." of the code column: the supplier's materials list for the line.
    void ChooseMaterialClick();
    // "..." of the unit-price column: the unit-price history of the line.
    void UnitPriceClick();
    // The unit-price dialog; replaceable in tests.
    static std::function<void(TDmDocuments* dm, QWidget* parent, const QString& supplier, const QString& code,
                              const QString& description, int exceptInvId)>&
    UnitPriceDialog();

    QWidget* tsLines = nullptr;
    TEnhDBGrid* grdLines = nullptr;
    TEnhDBGrid* grdListLines = nullptr;
    QLabel* lblNet = nullptr;
    QLabel* lblVat = nullptr;
    QLabel* lblTotal = nullptr;
    QToolButton* btnMaterial = nullptr;
    QToolButton* btnUnitPrice = nullptr;

protected:
    void PageChanging(QWidget* newSheet, QWidget* oldSheet) override;
    void UpdateControls() override;

private:
    void ShowLineTotals();

    TEnhDataSource* m_linesSource = nullptr;
};

// Opens the documents window (single instance), on one document when given.
void OpenDocuments();
void OpenDocuments(int company, int trnId);

} // namespace varelo
