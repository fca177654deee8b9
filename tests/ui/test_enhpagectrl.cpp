/*
 * Tests the veto on user page changes in TEnhPageCtrl. A click on a tab or an Alt+letter
 * accelerator calls OnNewTabSheet with the target sheet. A handler that throws VareloError or
 * calls Abort leaves the previous page current. A thrown error is shown through
 * DialogHooks().message, which the tests record in m_shown, while an abort shows nothing. Changes
 * made by the program do not call the handler, and the tabs never take focus.
 */
#include "data/vareloerror.h"
#include "ui/dialogs.h"
#include "ui/enhpagectrl.h"
#include "ui/errorhandler.h"

#include <QLineEdit>
#include <QTabBar>
#include <QVBoxLayout>
#include <QtTest>

using namespace varelo;

namespace {

// A window with a page control of three pages and a box on each.
struct TPagedWindow {
    QWidget window;
    TEnhPageCtrl* pages;
    QList<QWidget*> sheets;
    QList<QWidget*> asked; // pages OnNewTabSheet was called with

    TPagedWindow() {
        // Created without a parent; adding it to the window's layout makes window its owner.
        pages = new TEnhPageCtrl;
        (new QVBoxLayout(&window))->addWidget(pages);
        for (const QString& caption :
             {QStringLiteral("&Γενικά"), QStringLiteral("&Κινήσεις"), QStringLiteral("&Σημειώσεις")}) {
            auto* sheet = new QWidget;
            (new QVBoxLayout(sheet))->addWidget(new QLineEdit(sheet));
            pages->addTab(sheet, caption);
            sheets << sheet;
        }
        window.resize(400, 200);
    }
    bool Show() {
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }
    void ClickTab(int index) {
        QTabBar* bar = pages->tabBar();
        // Clicks the middle of the tab as a user would, so the change goes through the handler.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
};

// Alt and a Greek letter (QTest's key helpers take Latin letters only).
void PressAlt(QWidget* window, char16_t letter) {
    // The key code is the upper-case form of the letter, and the text is the letter itself.
    QTest::sendKeyEvent(QTest::Click, window, Qt::Key(QChar(letter).toUpper().unicode()),
                        QString(QChar(letter)), Qt::AltModifier);
}

} // namespace

class TestEnhPageCtrl : public QObject {
    Q_OBJECT
    QStringList m_shown;

private Q_SLOTS:
    void initTestCase() {
        DialogHooks().message = [this](QWidget*, const QString& text, TMessageKind) { m_shown << text; };
    }
    void cleanupTestCase() { DialogHooks() = {}; }
    void init() { m_shown.clear(); }

    void refusedChangeLeavesThePreviousSheet_data() {
        QTest::addColumn<bool>("silent");
        QTest::addColumn<bool>("byAccelerator");
        QTest::newRow("error, click") << false << false;
        QTest::newRow("silent abort, click") << true << false;
        QTest::newRow("error, Alt+letter") << false << true;
        QTest::newRow("silent abort, Alt+letter") << true << true;
    }
    void refusedChangeLeavesThePreviousSheet() {
        QFETCH(bool, silent);
        QFETCH(bool, byAccelerator);
        TPagedWindow w;
        // Refuses only the second sheet. Abort must leave the handler by itself, since the silent
        // rows expect no message and the throw after it would otherwise show one.
        w.pages->OnNewTabSheet = [&](TEnhPageCtrl* sender, QWidget* sheet) {
            QCOMPARE(sender, w.pages);
            w.asked << sheet;
            if (sheet == w.sheets[1]) {
                if (silent) Abort();
                throw VareloError(QStringLiteral("Δεν έχει επιλεγεί εργαζόμενος"));
            }
        };
        QVERIFY(w.Show());
        if (byAccelerator)
            PressAlt(&w.window, u'Κ');
        else
            w.ClickTab(1);
        // The handler ran exactly once, for the refused sheet.
        QCOMPARE(w.asked, QList<QWidget*>{w.sheets[1]});
        QCOMPARE(w.pages->currentIndex(), 0);
        // Both the control and its tab bar stay on the first page, and its sheet stays visible.
        QCOMPARE(w.pages->tabBar()->currentIndex(), 0);
        QVERIFY(w.sheets[0]->isVisible());
        QVERIFY(!w.sheets[1]->isVisible());
        QCOMPARE(m_shown,
                 silent ? QStringList() : QStringList{QStringLiteral("Δεν έχει επιλεγεί εργαζόμενος")});

        // Another page is still allowed, and the handler sees it once.
        w.ClickTab(2);
        QCOMPARE(w.pages->currentIndex(), 2);
        QCOMPARE(w.asked, (QList<QWidget*>{w.sheets[1], w.sheets[2]}));
        QVERIFY(w.sheets[2]->isVisible());
    }

    void acceptedChangeByAccelerator() {
        TPagedWindow w;
        w.pages->OnNewTabSheet = [&](TEnhPageCtrl*, QWidget* sheet) { w.asked << sheet; };
        QVERIFY(w.Show());
        PressAlt(&w.window, u'Σ');
        // An accepted accelerator switches the page after asking once.
        QCOMPARE(w.pages->ActivePage(), w.sheets[2]);
        QCOMPARE(w.asked, QList<QWidget*>{w.sheets[2]});
    }

    void programChangesAskNothing() {
        TPagedWindow w;
        w.pages->OnNewTabSheet = [&](TEnhPageCtrl*, QWidget* sheet) { w.asked << sheet; };
        QVERIFY(w.Show());
        w.pages->SetActivePage(w.sheets[1]);
        w.pages->SetTabIndex(2);
        QCOMPARE(w.pages->currentIndex(), 2);
        // SetActivePage and SetTabIndex both switch pages without calling the handler.
        QVERIFY(w.asked.isEmpty());
        // Back to the first page by the user: the page before was the last one.
        w.pages->OnNewTabSheet = [&](TEnhPageCtrl*, QWidget* sheet) {
            w.asked << sheet;
            Abort();
        };
        w.ClickTab(0);
        // The refusal keeps page 2, the page current before the click, rather than any page set
        // earlier.
        QCOMPARE(w.pages->currentIndex(), 2);
    }

    void tabsTakeNoFocus() {
        TPagedWindow w;
        QVERIFY(w.Show());
        QCOMPARE(w.pages->tabBar()->focusPolicy(), Qt::NoFocus);
        QCOMPARE(w.pages->focusPolicy(), Qt::NoFocus);
        // Focus starts in a box on the first sheet, and clicking a tab must not pull it onto the
        // tab bar.
        w.sheets[0]->findChild<QLineEdit*>()->setFocus();
        w.ClickTab(1);
        QVERIFY(!w.pages->tabBar()->hasFocus());
    }
};

int main(int argc, char** argv) {
    TVareloApplication app(argc, argv);
    TestEnhPageCtrl test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_enhpagectrl.moc"
