#pragma once

#include "masters/scenarios.h"

#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QToolBar;
class QToolButton;

namespace varelo {

class TDBMSGrid;
class TDmScenario;
class TEnhDataSource;
class TEnhDatabase;

// "Σενάρια - ...": marks records of one kind in a multi-selection grid, saves
// the marks to a scenario file or loads them from one, and with "Αποδοχή
// Επιλογής" makes them the accepted selection of the kind. It starts from
// the accepted selection; closed any other way it changes nothing.
class TFrmScenario : public QDialog {
    Q_OBJECT
public:
    TFrmScenario(TEnhDatabase* db, TScenarioKind kind, const QString& dataFolder, QWidget* parent = nullptr);
    ~TFrmScenario() override;

    TDmScenario* Dm() const { return m_dm.get(); }

    void OpenClick();
    void SaveClick();
    void AcceptClick();
    // The file parts of "Ανοιγμα" and "Αποθήκευση".
    void LoadFrom(const QString& path);
    void SaveTo(const QString& path);

    // The file dialogs, started in the scenario folder: an empty answer is a
    // cancel. Replaceable in tests.
    using TFileChooser = std::function<QString(QWidget* parent, bool save, const QString& folder,
                                               const QString& filter, const QString& extension)>;
    static TFileChooser& FileChooser();

    QToolBar* tlbScenario = nullptr;
    QAction* actOpen = nullptr;
    QAction* actSave = nullptr;
    QAction* actAccept = nullptr;
    QToolButton* btnSort = nullptr;
    TDBMSGrid* grdRows = nullptr;

private:
    std::unique_ptr<TDmScenario> m_dm;
    TEnhDataSource* m_source = nullptr;
    QString m_folder;
};

// Runs the window of a kind modally; true when the selection was accepted.
bool RunScenario(TEnhDatabase* db, TScenarioKind kind, QWidget* parent = nullptr);

} // namespace varelo
