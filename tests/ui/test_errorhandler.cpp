/*
 * Tests that errors are caught and reported. RunGuarded returns true when its callable finishes
 * and false when it throws. It shows VareloError and std::exception texts as error messages, but
 * nothing for Abort. Exceptions thrown from queued event handlers are likewise shown by
 * TVareloApplication while the event loop keeps running.
 */
#include "data/vareloerror.h"
#include "ui/dialogs.h"
#include "ui/errorhandler.h"

#include <QTimer>
#include <QtTest>
#include <stdexcept>

using namespace varelo;

class TestErrorHandler : public QObject {
    Q_OBJECT
    QStringList m_shown;

private Q_SLOTS:
    void initTestCase() {
        DialogHooks().message = [this](QWidget*, const QString& text, TMessageKind kind) {
            QCOMPARE(kind, TMessageKind::Error);
            m_shown << text;
        };
    }
    void cleanupTestCase() { DialogHooks() = {}; }
    void init() { m_shown.clear(); }

    void runGuardedShowsMessages() {
        QVERIFY(RunGuarded([] {}));
        QVERIFY(!RunGuarded([] { throw VareloError(QStringLiteral("Λάθος Κωδικός Εργου")); }));
        QVERIFY(!RunGuarded([] { throw std::runtime_error("disk full"); }));
        QVERIFY(!RunGuarded([] { Abort(); }));
        // Two texts for four calls: the success and the abort add none.
        QCOMPARE(m_shown, (QStringList{QStringLiteral("Λάθος Κωδικός Εργου"), QStringLiteral("disk full")}));
    }

    void errorInEventHandlerIsShownAndLoopGoesOn() {
        auto* app = qobject_cast<TVareloApplication*>(QCoreApplication::instance());
        QVERIFY(app);
        int after = 0;
        QTimer::singleShot(
            0, [] { throw VareloError(QStringLiteral("Το πεδίο 'Κωδικός' πρέπει να έχει τιμή")); });
        QTimer::singleShot(0, [] { Abort(); });
        QTimer::singleShot(0, [&after] { ++after; });
        // The three zero timers run in order, so reaching 1 proves the loop survived both throws.
        QTRY_COMPARE(after, 1);
        QCOMPARE(m_shown, QStringList{QStringLiteral("Το πεδίο 'Κωδικός' πρέπει να έχει τιμή")});
    }
};

int main(int argc, char** argv) {
    TVareloApplication app(argc, argv);
    TestErrorHandler test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_errorhandler.moc"
