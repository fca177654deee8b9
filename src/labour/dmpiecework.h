#pragma once

#include "data/datamodule.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace varelo {

class TEnhTable;

// One choice of a drop-down: the value stored and the text shown, unique in
// its list.
struct TPieceWorkChoice {
    QVariant value;
    QString text;
};

// How far the piece-work window found a target: nothing, the item, or the
// item's assignment of the subcontractor (the price grid then stands on the
// price in force).
enum class TPieceWorkFound { Nothing, Item, Assignment };

// The piece-work items in name order (PIECEWORK), the subcontractors of the
// current item (PIECEWORKPERSON) and the dated unit prices of the current
// assignment (PIECEWORKCOST, in date order). Each table saves its own row;
// the details follow their master's record.
class TDmPieceWork : public TDataModule {
    Q_OBJECT
public:
    explicit TDmPieceWork(TEnhDatabase* db);
    ~TDmPieceWork() override;

    TEnhTable* Items() const { return m_items; }
    TEnhTable* Assignments() const { return m_assignments; }
    TEnhTable* Prices() const { return m_prices; }

    // Opens the three tables on the first item.
    void Open();

    // The unit price of the item's subcontractor in force on the day: the
    // price row dated latest on or before it (of two on one day, the one
    // entered last). Nothing when the item, the assignment or such a row is
    // missing.
    std::optional<double> PriceInForce(int itemId, int personId, const QDate& day) const;

    // Refuses when the person is the subcontractor of any item.
    static void CheckSubcontractorNotInUse(TEnhDatabase* db, int personId);

    // Goes to the item and, when assigned, to the subcontractor's assignment
    // and the price in force on the day (the first price when every one is
    // later).
    TPieceWorkFound Locate(int itemId, int personId, const QDate& day);

    // Choices of an item's unit of measure (FMEASURE by code) and of an
    // assignment's subcontractor (persons of a piece-work category, by name).
    QList<TPieceWorkChoice> MeasureChoices() const;
    QList<TPieceWorkChoice> SubcontractorChoices() const;
    // Texts of the choices, for the grids' drop-downs.
    QStringList MeasureTexts() const;
    QStringList SubcontractorTexts() const;

    // Texts of the window's labels: the current item's name and the current
    // assignment's subcontractor's name.
    QString CurrentItemName() const;
    QString CurrentSubcontractorName() const;

    // A name of a person, read once per id ("" for none).
    QString PersonName(const QVariant& id) const;

private:
    void InstallItemRules();
    void InstallAssignmentRules();
    void InstallPriceRules();
    bool ItemShown() const;
    bool AssignmentShown() const;

    TEnhTable* m_items = nullptr;
    TEnhTable* m_assignments = nullptr;
    TEnhTable* m_prices = nullptr;
    std::shared_ptr<QHash<int, QString>> m_names = std::make_shared<QHash<int, QString>>();
    std::shared_ptr<QHash<QString, QString>> m_measures = std::make_shared<QHash<QString, QString>>();
};

} // namespace varelo
