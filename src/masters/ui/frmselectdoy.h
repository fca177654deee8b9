#pragma once

#include <QDialog>
#include <memory>

class QPushButton;

namespace varelo {

class TEnhDBGrid;
class TEnhDataSource;
class TEnhDatabase;
class TDmTaxOffices;
class TEnhTable;

// The tax-office picker over the DOY list, in name order, with the import of
// an office list from a "code;name" text file.
class TFrmSelectDOY : public QDialog {
    Q_OBJECT
public:
    TFrmSelectDOY(TEnhDatabase* db, QWidget* parent = nullptr);
    ~TFrmSelectDOY() override;

    // Makes current the first office whose name equals the text (case aside).
    bool Position(const QString& name);
    // The current office; empty when the list is empty.
    QString Code() const;
    QString Name() const;

    // Loads an office list file (asked for with a file dialog) into the list.
    void ImportClick();
    // The file the import reads; a file dialog by default, replaceable in tests.
    static std::function<QString(QWidget* parent)>& ImportFileChooser();

    TEnhDBGrid* grdDOY = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnImport = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TEnhDatabase* m_db;
    std::unique_ptr<TDmTaxOffices> m_dm;
    TEnhTable* m_offices = nullptr;
    TEnhDataSource* m_source = nullptr;
};

// Opens the picker on the office named *name; on confirmation ("Επιλογή
// Δ.Ο.Υ.", or a double click) returns true with the office's code and full
// name (up to 64 characters; a person's DOY field takes the first 30), on
// cancel false with both left as they were. Either pointer may be null.
bool SelectDOY(QWidget* parent, QString* code, QString* name);

} // namespace varelo
