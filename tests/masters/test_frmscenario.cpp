// The scenario window: marking persons with Ctrl and Shift clicks, the
// question of a plain click, saving and loading the marks, and accepting
// them as the program's selection.
#include "masters/scenarios.h"
#include "masters/ui/frmscenario.h"
#include "support/moneyfixture.h"
#include "support/testdatabase.h"
#include "ui/datasetmodel.h"
#include "ui/dbmsgrid.h"
#include "ui/dialogs.h"

#include <QAction>
#include <QtTest>

using namespace varelo;

class TestFrmScenario : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestDatabase> m_t;
    QStringList m_questions;
    bool m_answer = true;

    void Click(TDBMSGrid* grid, int row, Qt::KeyboardModifiers modifiers = {})
    {
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cell.center());
    }

private Q_SLOTS:
    void init()
    {
        m_t = std::make_unique<TTestDatabase>();
        AddMoneyReferenceData(m_t->db());
        m_t->db()->Exec(QStringLiteral("INSERT INTO PERSONS (Id, CD, FIRM) VALUES (3, 'Π03', 'Ξυλεία')"));
        ClearScenarioSelections();
        m_questions.clear();
        DialogHooks().question = [this](QWidget*, const QString& text) {
            m_questions << text;
            return m_answer;
        };
    }
    void cleanup()
    {
        DialogHooks() = {};
        m_t.reset();
    }

    void markSaveLoadAccept()
    {
        ScenarioSelection(TScenarioKind::Persons) = QStringList{QStringLiteral("Π02")};
        TFrmScenario w(m_t->db(), TScenarioKind::Persons, m_t->folder());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Σενάρια - Προσώπων"));
        TDBMSGrid* g = w.grdRows;
        QCOMPARE(g->Selection(), QStringList{QStringLiteral("Π02")});

        Click(g, 0, Qt::ControlModifier);
        QCOMPARE(g->Selection(), (QStringList{QStringLiteral("Π02"), QStringLiteral("Π01")}));
        Click(g, 1, Qt::ControlModifier); // a marked row comes off
        QCOMPARE(g->Selection(), QStringList{QStringLiteral("Π01")});
        Click(g, 2, Qt::ShiftModifier); // from the current row on, nothing removed
        QCOMPARE(g->Selection(), (QStringList{QStringLiteral("Π01"), QStringLiteral("Π02"), QStringLiteral("Π03")}));

        // Saved and loaded through the scenario folder.
        QString folder;
        TFrmScenario::FileChooser() = [&](QWidget*, bool, const QString& f, const QString&, const QString& ext) {
            folder = f;
            return QDir(f).filePath(QStringLiteral("τρία.") + ext);
        };
        w.actSave->trigger();
        QCOMPARE(folder, QDir(m_t->folder()).filePath(QStringLiteral("Senaria")));
        QCOMPARE(ReadScenarioFile(QDir(folder).filePath(QStringLiteral("τρία.SPS"))).size(), 3);

        m_answer = false;
        g->SetSelection({QStringLiteral("Π01")});
        Click(g, 2); // not marked: asks, and a "no" keeps the marks
        QCOMPARE(m_questions, QStringList{QStringLiteral("Να ακυρωθεί η συλλογή;")});
        QCOMPARE(g->Selection().size(), 1);
        w.actOpen->trigger();
        QCOMPARE(g->Selection().size(), 3);
        TFrmScenario::FileChooser() = nullptr;

        w.actAccept->trigger();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(ScenarioSelection(TScenarioKind::Persons).size(), 3);
    }
};

QTEST_MAIN(TestFrmScenario)
#include "test_frmscenario.moc"
