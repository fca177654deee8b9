#pragma once

#include <QDialog>
#include <QHash>
#include <memory>

class QAction;
class QToolBar;

namespace varelo {

class TDBNavigator;
class TEnhDBGrid;
class TEnhDataSource;
class TEnhDatabase;
class TDmMaterialsRel;
class TEnhTable;

// "Κατάσταση υλικών προμηθευτή: <name>": the supplier's own codes of the
// company's materials. Rows are entered, changed and deleted here under the
// rules of TMaterialsRel; "Επιλογή εγγραφής" (or a double click) hands back
// the current row's supplier code and its material's description.
class TFrmMaterialsRel : public QDialog {
    Q_OBJECT
public:
    // `library`: the article library's connection, for the materials window.
    TFrmMaterialsRel(TEnhDatabase* db, TEnhDatabase* library, const QString& supplier, const QString& supplierName,
                     const QString& materialCode, QWidget* parent = nullptr);
    ~TFrmMaterialsRel() override;

    TEnhTable* Codes() const { return m_codes; }
    // The current row's supplier code and material description.
    QString SupplierCode() const;
    QString MaterialDescription() const;

    // "Υλικά": the materials window, modal over this dialog.
    void MaterialsClick();
    // "Εκτύπωση υλικών προμηθευτή" for the supplier.
    void PrintClick();
    // "Επιλογή εγγραφής": saves a pending row and closes with OK.
    void SelectClick();

    QToolBar* tlbMain = nullptr;
    TDBNavigator* navigator = nullptr;
    QAction* actMaterials = nullptr;
    QAction* actPrint = nullptr;
    QAction* actSelect = nullptr;
    TEnhDBGrid* grdCodes = nullptr;

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateActions();

    TEnhDatabase* m_db;
    TEnhDatabase* m_library;
    QString m_supplier;
    std::unique_ptr<TDmMaterialsRel> m_dm;
    TEnhTable* m_codes = nullptr;
    TEnhDataSource* m_source = nullptr;
};

// The supplier's materials dialog for a material document line: starts on the
// supplier code nearest to the line's code; on a choice true with the chosen
// supplier code and the material's description (either pointer may be null).
bool SelectSupplierMaterial(QWidget* owner, const QString& supplier, const QString& supplierName,
                            const QString& materialCode, QString* supplierCode, QString* description);

} // namespace varelo
