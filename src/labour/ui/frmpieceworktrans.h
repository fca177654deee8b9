#pragma once

#include "frmprojectwork.h"

#include <QDate>
#include <functional>

class QAction;

namespace varelo {

class TDmPieceWorkTrans;
class TEnhDatabase;

// "Αναλυτικές κινήσεις Συνεργείων - Φατούρας Εργου": the piece-work done on
// the project chosen, grouped by day, newest first, edited in the grid. The
// item and the subcontractor are chosen from drop-downs; the value is not
// typed.
//
// The order and widths of the columns are kept per user in the section
// "PieceWorkTrans" ("Column%d", "Column%dWidth").
class TFrmPieceWorkTrans : public TFrmProjectWork {
    Q_OBJECT
public:
    explicit TFrmPieceWorkTrans(TEnhDatabase* db, QWidget* parent = nullptr);
    ~TFrmPieceWorkTrans() override;

    QString IniSection() const override { return QStringLiteral("PieceWorkTrans"); }
    TDmPieceWorkTrans* Dm() const { return m_dm; }

    // "Φατούρα": the piece-work window on the row's item, subcontractor and day.
    void ShowPieceWork();
    // "Εκτύπωση Κινήσεων": the printout for the project and the row's item.
    void PrintRows();

    // Replaceable in tests: the piece-work window and the printout's
    // criteria window.
    static std::function<void(int itemId, int personId, const QDate& day)>& PieceWorkWindow();
    static std::function<void(QWidget* owner, int projectId, int itemId)>& Printer();

    QAction* actPieceWork = nullptr;
    QAction* actPrint = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void UpdateActions() override;

private:
    TDmPieceWorkTrans* m_dm;
};

// Opens the window (one instance) on the main database.
void OpenPieceWorkTransWindow();

} // namespace varelo
