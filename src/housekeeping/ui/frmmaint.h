#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace varelo {

class TEnhDatabase;

// "Συντήρηση αρχείων": rebuilds the indexes of chosen tables (optionally
// dropping them first and packing the data), rebuilds the numbering, and
// restores a back-up into a new data folder. Everything runs through SQL.
class TFrmMaint : public QDialog {
    Q_OBJECT
public:
    TFrmMaint(TEnhDatabase* db, QWidget* parent = nullptr);

    // The catalogue tables of the lines chosen: all of them with
    // "<Ολα τα αρχεία>", else the chosen lines in list order.
    QStringList ChosenTables() const;
    void RebuildClick();
    void NumberingClick();
    void RestoreClick();
    void UpdateControls();

    // The back-up and the new folder a restore asks for; replaceable in
    // tests (empty answers cancel).
    static std::function<QString(QWidget* parent)>& ArchiveChooser();
    static std::function<QString(QWidget* parent)>& FolderChooser();

    QListWidget* lstFiles = nullptr;
    QPushButton* btnRebuild = nullptr;
    QCheckBox* chkDropIndexes = nullptr;
    QCheckBox* chkPack = nullptr;
    QPushButton* btnNumbering = nullptr;
    QPushButton* btnRestore = nullptr;
    QPushButton* btnClose = nullptr;
    QLabel* lblStatus = nullptr;

private:
    void Step(const QString& text);
    TEnhDatabase* m_db;
};

// Opens the window, refused while other windows are open: `otherWindow`
// names the first of them (empty when none).
void OpenMaintenance(TEnhDatabase* db, const QString& otherWindow, QWidget* parent = nullptr);

} // namespace varelo
