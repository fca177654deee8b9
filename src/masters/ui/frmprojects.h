#pragma once

#include "frmtreecodes.h"

namespace varelo {

class TDBLookupCombo;
class TDmProjects;
class TEnhDBComboBox;
class TEnhTable;

// "Εργα": the projects with their site address, insurance branch, registry
// number of the work and employer; the rules are those of TProjects.
class TFrmProjects : public TFrmTreeCodes {
    Q_OBJECT
public:
    explicit TFrmProjects(TEnhDatabase* db, QWidget* parent = nullptr);

    TEnhTable* Employers() const;
    TEnhTable* Branches() const;

    TEnhDBDateEdit* edLastTransDate = nullptr;
    TEnhDBComboBox* cbEmployer = nullptr;
    TEnhDBEdit* edAddress = nullptr;
    TEnhDBEdit* edAddrNo = nullptr;
    TEnhDBEdit* edZip = nullptr;
    TEnhDBEdit* edCity = nullptr;
    TDBLookupCombo* cbIkaCode = nullptr;
    TEnhDBComboBox* cbIkaName = nullptr;
    TEnhDBEdit* edAmoe = nullptr;

private:
    void BuildCard();
    void ReadChoices();

    TDmProjects* m_dmProjects;
};

// "Κέντρα Κόστους": code, description and date of entry of each cost
// center; the rules are those of TCostCenters.
class TFrmCostCenters : public TFrmTreeCodes {
    Q_OBJECT
public:
    explicit TFrmCostCenters(TEnhDatabase* db, QWidget* parent = nullptr);
};

// Open the windows (one of each at a time): menu commands "N9" (projects) and
// "N14" (cost centers).
void OpenFrmProjects();
void OpenFrmCostCenters();

} // namespace varelo
