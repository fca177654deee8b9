#pragma once

#include "masters/projects.h"

#include <QDialog>
#include <memory>

class QPushButton;

namespace varelo {

class TDBTreeNode;
class TDBTreeView;
class TDmTreeCodes;
class TEnhDatabase;
class TTreeTable;

// The modal tree of the projects (cost centers) from which a document picks
// one. Only items can be chosen: the choose button is enabled on an item
// node, and Enter or a double click on an item confirms; folders open and close.
// Above the tree stands the choice "******" (no project / no cost center),
// shown with its description, chosen like an item.
class TFrmTreeCodeSelect : public QDialog {
    Q_OBJECT
public:
    TFrmTreeCodeSelect(TEnhDatabase* db, TTreeCodeKind kind, QWidget* parent = nullptr);
    ~TFrmTreeCodeSelect() override;

    // Selects the node of the item with that code (found by its path), or the
    // choice "******"; false, with nothing selected, when no item has the code.
    bool Position(const QString& code);
    // Whether the selected node can be chosen (an item).
    bool CanChoose() const;
    // The code of the selected item ("******" for that choice); empty when a
    // folder or nothing is selected.
    QString Code() const;
    // Closes with the selection when it can be chosen.
    void Confirm();

    TDBTreeView* tvTree = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateButtons();
    void AddNoneNode();

    std::unique_ptr<TDmTreeCodes> m_dm;
    TTreeCodes* m_rules = nullptr;
    TTreeTable* m_table = nullptr;
    TDBTreeNode* m_noneNode = nullptr; // owned by the tree view
};

// "Επιλογή έργου"
class TFrmProjectSelect : public TFrmTreeCodeSelect {
    Q_OBJECT
public:
    explicit TFrmProjectSelect(TEnhDatabase* db, QWidget* parent = nullptr)
        : TFrmTreeCodeSelect(db, TTreeCodeKind::Projects, parent)
    {
    }
};

// "Επιλογή κέντρου κόστους"
class TFrmCostCenterSelect : public TFrmTreeCodeSelect {
    Q_OBJECT
public:
    explicit TFrmCostCenterSelect(TEnhDatabase* db, QWidget* parent = nullptr)
        : TFrmTreeCodeSelect(db, TTreeCodeKind::CostCenters, parent)
    {
    }
};

// Open the picker on the item with the code; on confirmation return true with
// the chosen item's code in `code`, otherwise false with `code` unchanged.
bool SelectProject(QWidget* parent, QString& code);
bool SelectCostCenter(QWidget* parent, QString& code);

} // namespace varelo
