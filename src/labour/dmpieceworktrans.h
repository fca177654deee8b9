#pragma once

#include "data/datamodule.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace varelo {

class TDmPieceWork;
class TEnhTable;
class TUnitOfWork;
struct TPieceWorkChoice;

// Refuses when any piece-work row is of the item.
void CheckItemHasNoRows(TEnhDatabase* db, int itemId);
// Refuses when the person is the subcontractor of any piece-work row.
void CheckPersonHasNoRows(TEnhDatabase* db, int personId);

// The piece-work done on one project (PIECEWORKTRANS), newest day first.
// A row takes the unit price of its subcontractor in force on its day and
// values itself; a row entered or deleted behind the subcontractor's last
// settlement moves that settlement's balance in the same transaction as the
// row, and no row is edited, or moved by an edit, behind one. Questions go
// to OnQuestion (none: no), messages to OnInformation.
class TDmPieceWorkTrans : public TDataModule {
    Q_OBJECT
public:
    explicit TDmPieceWorkTrans(TEnhDatabase* db);
    ~TDmPieceWorkTrans() override;

    TEnhTable* Rows() const { return m_rows; }
    // The items and prices the rows are priced from.
    TDmPieceWork* PieceWork() const { return m_pieceWork; }
    // Shows the rows of a project; nothing changes when it is shown already.
    void OpenProject(int projectId);
    int Project() const { return m_project; }
    // Reads the rows again, names included (after the items were changed).
    void Reread();

    std::function<bool(const QString& question)> OnQuestion;
    std::function<void(const QString& message)> OnInformation;

    // The choices of a row's item (by name) and of its subcontractor (every
    // person: the current row's item's subcontractors first, then by name),
    // and their texts for the grid's drop-downs.
    QList<TPieceWorkChoice> ItemChoices() const;
    QList<TPieceWorkChoice> PersonChoices() const;
    QStringList ItemTexts() const;
    QStringList PersonTexts() const;

private:
    void InstallRules();
    void TakePrice();
    void Value();
    void CheckBeforePost(TEnhDataSet* ds);
    bool Ask(const QString& question) const;
    void Inform(const QString& message) const;
    // Whether the subcontractor has a settlement dated on or after the day.
    bool BehindPayRun(const QVariant& person, const QDate& day) const;
    // Moves the balance of the last settlement by the row's value, inside
    // the save's or the delete's transaction.
    void Adjust(TEnhDataSet* ds, bool inserted);

    TEnhTable* m_rows = nullptr;
    TDmPieceWork* m_pieceWork = nullptr;
    std::unique_ptr<TUnitOfWork> m_unit;
    int m_project = -1;
    bool m_computing = false;
    bool m_inserting = false;
    // The subcontractor and day of the row when its edit started.
    QVariant m_editedPerson;
    QDate m_editedDay;
    std::shared_ptr<QHash<int, QString>> m_itemNames = std::make_shared<QHash<int, QString>>();
    std::shared_ptr<QHash<int, QString>> m_personNames = std::make_shared<QHash<int, QString>>();
};

} // namespace varelo
