#pragma once

#include "frmtreecodes.h"

#include <memory>

namespace varelo {

class TDBLookupCombo;
class TEnhDBComboBox;
class TEnhTable;

// "Εργα": the projects with their site address, insurance branch, registry
// number of the work and employer; the rules are those of TProjects.
class TFrmProjects : public TFrmTreeCodes {
    Q_OBJECT
public:
    explicit TFrmProjects(TEnhDatabase* db, QWidget* parent = nullptr);
    ~TFrmProjects() override;

    TEnhTable* Employers() const { return m_persons.get(); }
    TEnhTable* Branches() const { return m_ika.get(); }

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

    std::unique_ptr<TEnhTable> m_persons;
    std::unique_ptr<TEnhTable> m_ika;
};

// "Κέντρα Κόστους": code, description and date of entry of each cost
// center; the rules are those of TCostCenters.
class TFrmCostCenters : public TFrmTreeCodes {
    Q_OBJECT
public:
    explicit TFrmCostCenters(TEnhDatabase* db, QWidget* parent = nullptr);
    ~TFrmCostCenters() override;
};

// Open the windows (one of each at a time): menu commands "N9" (projects) and
// "N14" (cost centers).
void OpenFrmProjects();
void OpenFrmCostCenters();

} // namespace varelo
