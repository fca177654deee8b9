#pragma once

#include "ui/frmbasic.h"

namespace varelo {

class TDBNavigator;
class TDmExpencesType;
class TEnhDBGrid;
class TEnhDataSource;
class TEnhDatabase;
class TEnhTable;

// "Τύποι Δαπανών": the expense types in one grid (code, description, Id),
// edited in place; the rules are those of TDmExpencesType.
class TFrmExpencesType : public TFrmBasic {
    Q_OBJECT
public:
    // Its rows belong to no company.
    TCompanyFollow CompanyFollow() const override { return TCompanyFollow::Unaffected; }
    explicit TFrmExpencesType(TEnhDatabase* db, QWidget* parent = nullptr);

    QString IniSection() const override { return QStringLiteral("FrmExpencesType"); }

    TDmExpencesType* Dm() const { return m_dm; }
    TEnhTable* ExpencesType() const;

    TEnhDBGrid* grdTypes = nullptr;
    TDBNavigator* navigator = nullptr;

private:
    TDmExpencesType* m_dm;
    TEnhDataSource* m_source = nullptr;
};

// Opens the expense-types window (one at a time); the menu item "Τύποι Δαπανών".
void OpenFrmExpencesType();

} // namespace varelo
