#pragma once

#include "ui/criteriadialog.h"

class QCheckBox;
class QPushButton;

namespace varelo {

class TDBLookupCombo;
class TDmDocuments;
class TEnhClientDataset;
class TEnhDBDateEdit;
class TEnhDataSource;
class TNumEdit;

// "Φίλτρα": the criteria of the documents shown, kept for every document
// window until the program ends. A number, when given, stands alone with the
// dates; otherwise project, person and type apply. Each date bound counts
// only with its box ticked; they start from the last values used, the first
// time from 1 January of this year and today.
class TFrmFilterTrn : public TCriteriaDialog {
    Q_OBJECT
public:
    TFrmFilterTrn(TDmDocuments* dm, QWidget* parent = nullptr);

    // "Εφαρμογή": stores the criteria and closes with OK.
    void ApplyClick();

    TDBLookupCombo* cbProject = nullptr;
    TDBLookupCombo* cbPerson = nullptr;
    TDBLookupCombo* cbType = nullptr;
    TNumEdit* edNumber = nullptr;
    QCheckBox* chkFrom = nullptr;
    QCheckBox* chkTo = nullptr;
    TEnhDBDateEdit* edFrom = nullptr;
    TEnhDBDateEdit* edTo = nullptr;
    QPushButton* btnApply = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void OkClicked() override { ApplyClick(); }

private:
    TEnhClientDataset* m_values;
    TEnhDataSource* m_source;
};

// Shows the dialog; true when the criteria were applied.
bool EditDocumentFilter(TDmDocuments* dm, QWidget* parent);

} // namespace varelo
