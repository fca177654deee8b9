#pragma once

#include "ui/frmbasic.h"

#include <QRgb>
#include <functional>
#include <memory>
#include <optional>

class QAction;

namespace varelo {

class TDBNavigator;
class TEnhDBGrid;
class TEnhDataSource;
class TEnhDatabase;
class TEnhPageCtrl;
class TDmParams;
class TEnhTable;

// "Παράμετροι": the application-wide parameters and those of the current
// company, each in its own grid of description and value. Only values change,
// each checked by its rule as it is entered, and only by supervisors; others
// see the values read-only.
class TFrmParams : public TFrmBasic {
    Q_OBJECT
public:
    explicit TFrmParams(TEnhDatabase* db, QWidget* parent = nullptr);

    QString IniSection() const override { return QStringLiteral("FrmParams"); }

    // Whether the current user may change values (a supervisor).
    bool MayChange() const { return m_mayChange; }

    // Opens the colour dialog on the colour row and stores the choice.
    void ChooseColour();

    TEnhPageCtrl* pgcParams = nullptr;
    QWidget* tsApplication = nullptr;
    QWidget* tsCompany = nullptr;
    TEnhDBGrid* grdApplication = nullptr;
    TEnhDBGrid* grdCompany = nullptr;
    TDBNavigator* navigator = nullptr;
    QAction* actColour = nullptr;
    TEnhTable* ApplicationParams() const { return m_application; }
    TEnhTable* CompanyParams() const { return m_company; }
    TEnhDataSource* ApplicationSource() const { return m_applicationSource; }
    TEnhDataSource* CompanySource() const { return m_companySource; }

    // Runs the colour dialog preset with a colour; nothing when cancelled.
    // Replaceable in tests.
    static std::function<std::optional<QRgb>(QRgb current, QWidget* parent)>& ColourDialogRunner();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OnColourRow() const;
    void ShowColourOnAction();

    TEnhDatabase* m_db;
    TDmParams* m_dm;
    TEnhTable* m_application = nullptr;
    TEnhTable* m_company = nullptr;
    TEnhDataSource* m_applicationSource = nullptr;
    TEnhDataSource* m_companySource = nullptr;
    bool m_mayChange = false;
};

// Opens the parameters window (one at a time).
void OpenParametersWindow();

} // namespace varelo
