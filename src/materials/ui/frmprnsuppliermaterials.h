#pragma once

#include "ui/criteriadialog.h"
#include "ui/windowmodel.h"

#include <memory>

class QPushButton;

namespace varelo {

class TDBLookupCombo;
class TDmPrnSupplierMaterials;
class TEnhDataSource;
class TEnhDatabase;

// Criteria of "Κατάσταση υλικών προμηθευτή": the suppliers from one code to
// another ("Από κωδικό", "Εως κωδικό"), both starting at the given supplier.
// Comes back after each preview until "Ακυρο".
class TFrmPrnSupplierMaterials : public TCriteriaDialog, public IReportCriteria {
    Q_OBJECT
public:
    TFrmPrnSupplierMaterials(TEnhDatabase* db, const QString& supplier, QWidget* parent = nullptr);
    ~TFrmPrnSupplierMaterials() override;

    QString FromSupplier() const;
    QString ToSupplier() const;

    // IReportCriteria
    void SetCurrencyCaption(const QString&) override {}
    void RunReport() override;

    TDBLookupCombo* cbFrom = nullptr;
    TDBLookupCombo* cbTo = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void OkClicked() override;

private:
    TEnhDatabase* m_db;
    std::unique_ptr<TDmPrnSupplierMaterials> m_dm;
    TEnhDataSource* m_source = nullptr;
};

// The criteria dialog and the printout of the suppliers' materials, starting
// at one supplier.
void PrintSupplierMaterials(TEnhDatabase* db, const QString& supplier, QWidget* owner = nullptr);
// The same on the main database.
void PrintSupplierMaterials(const QString& supplier, QWidget* owner = nullptr);

} // namespace varelo
