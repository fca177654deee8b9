/*
 * Tests the window helpers by driving them the way a user would. The report criteria loop is run
 * with a dialog that answers itself, so it never waits for input. Child forms are opened with no
 * host, where they become top-level windows, and inside an MDI area registered with SetMdiHost,
 * where they are checked for staying in view, taking the focus, closing from the keyboard and
 * saving and restoring their placement. Each area test clears the host again at its end, so the
 * next test starts with none. initTestCase must run first so the helpers and the settings file
 * have global data.
 */
#include "core/globaldata.h"
#include "ui/frmbasic.h"
#include "ui/windowmodel.h"

#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>
#include <QVBoxLayout>
#include <QPushButton>
#include <QLineEdit>

using namespace varelo;

namespace {

// A criteria dialog that answers itself: OK for each entry of the script, then Cancel.
class TScriptedCriteria : public QDialog, public IReportCriteria {
public:
    // Filled in by the code under test and copied out by the test when the dialog closes.
    QString currency;
    int runs = 0;
    int shows = 0;
    // How many shows are answered with OK; the show after that is cancelled.
    int oks;
    explicit TScriptedCriteria(int okCount) : oks(okCount) {
        // The far label's right edge is 340 and its bottom is 170, which fixes the size the report
        // test expects after fitting.
        auto* label = new QLabel(QStringLiteral("Από ημερομηνία"), this);
        label->setGeometry(12, 10, 200, 20);
        auto* far = new QLabel(QStringLiteral("Εως"), this);
        far->setGeometry(300, 150, 40, 20);
    }
    void SetCurrencyCaption(const QString& caption) override { currency = caption; }
    void RunReport() override { ++runs; }

protected:
    // Counts each show and answers on a later event loop turn, so the show completes before the
    // dialog closes. With oks 2, shows 1 and 2 accept and show 3 rejects, so shows ends at 3.
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        ++shows;
        QTimer::singleShot(0, this, [this] { shows <= oks ? accept() : reject(); });
    }
};

// Gives the form its own settings section, matching the FormPlaced keys that
// childFramePlacedFromSettings writes.
class TPlaced : public TFrmBasic {
public:
    using TFrmBasic::TFrmBasic;
    QString IniSection() const override { return QStringLiteral("FormPlaced"); }
};

} // namespace

class TestWindowModel : public QObject {
    Q_OBJECT
    TGlobalData m_global;

private Q_SLOTS:
    void initTestCase() {
        // Test mode points QStandardPaths at test locations, so the settings file written here is
        // kept apart from the user's own files.
        QStandardPaths::setTestModeEnabled(true);
        SetGlobal(&m_global);
    }
    void cleanupTestCase() {
        QFile::remove(m_global.SettingsFileName());
        SetGlobal(nullptr);
    }

    // One row accepts twice before cancelling and one cancels at the first show; each row also
    // checks the currency caption for its mode.
    void reportDialogRepeatsUntilCancel_data() {
        QTest::addColumn<bool>("euro");
        QTest::addColumn<int>("oks");
        QTest::addColumn<QString>("currency");
        QTest::newRow("euro, two reports") << true << 2 << QStringLiteral("Ευρώ");
        QTest::newRow("drachma, cancelled at once") << false << 0 << QStringLiteral("Δραχμές");
    }
    void reportDialogRepeatsUntilCancel() {
        QFETCH(bool, euro);
        QFETCH(int, oks);
        QFETCH(QString, currency);
        m_global.Session->SetEuroMode(euro);
        QPointer<TScriptedCriteria> dialog;
        int runs = -1, shows = -1;
        QString shownCurrency;
        QSize size;
        // The handler copies the counters on every close, so the values kept are those from the
        // last close, the cancel, just before the dialog is destroyed.
        RunReportDialog([&](QWidget*) {
            dialog = new TScriptedCriteria(oks);
            QObject::connect(dialog, &QDialog::finished, [&] {
                runs = dialog->runs;
                shows = dialog->shows;
                shownCurrency = dialog->currency;
                size = dialog->size();
            });
            return dialog.data();
        });
        QVERIFY(dialog.isNull()); // destroyed at the end
        QCOMPARE(shows, oks + 1);
        QCOMPARE(runs, oks); // counted at the last close, after every report ran
        QCOMPARE(shownCurrency, currency);
        // The size is the farthest control edge plus an 8 pixel margin: 340 + 8 = 348 wide and 170
        // + 8 = 178 high.
        QCOMPARE(size, QSize(300 + 40 + 8, 150 + 20 + 8));
    }

    // Same rule on a bare rectangle: right edge 5 + 100 = 105, plus 8 gives 113; bottom edge 7 +
    // 50 = 57, plus 8 gives 65.
    void fitToControls() { QCOMPARE(FitToControls(QRect(5, 7, 100, 50)), QSize(113, 65)); }

    void activateTopLevelWindow() {
        QWidget w;
        ActivateForm(&w); // hidden: shown
        QVERIFY(w.isVisible());
        w.showMinimized();
        QVERIFY(w.isMinimized());
        ActivateForm(&w); // minimised: restored
        QVERIFY(!w.isMinimized());
        QVERIFY(w.isVisible());
    }

    void childWithoutHostIsAWindow() {
        SetMdiHost(nullptr);
        QPointer<QWidget> ref;
        // With no host the form is expected to be its own window and to delete itself when closed.
        ref = OpenChildForm(ref, [](QWidget* owner) { return new TFrmBasic(owner); });
        QVERIFY(ref && ref->isWindow() && ref->isVisible());
        QVERIFY(ref->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(ref->close());
        // Deletion after close is posted, so the pending deletes are flushed before the pointer is
        // checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(ref.isNull());
    }

    // A second window that the area would place partly outside is moved in;
    // one larger than the area is fitted to it, its title bar in sight.
    void childWindowKeptInsideTheArea() {
        QMdiArea area;
        area.resize(800, 600);
        area.show();
        SetMdiHost(&area);
        auto wide = [](QWidget* owner) {
            auto* w = new TFrmBasic(owner);
            w->resize(500, 300);
            return w;
        };
        // A window larger than the area, as designed for a larger screen.
        auto huge = [](QWidget* owner) {
            auto* w = new TFrmBasic(owner);
            w->resize(1600, 900);
            return w;
        };
        QPointer<QWidget> first, second, third;
        first = OpenChildForm(first, wide);
        second = OpenChildForm(second, wide);
        // Two 500x300 windows fit the 800x600 area only if the second is moved in; the 1600x900
        // one must also be shrunk.
        third = OpenChildForm(third, huge);
        QCOMPARE(area.subWindowList().size(), 3);
        // The viewport is the area's visible client rectangle; every frame must lie wholly within
        // it.
        const QRect inside = area.viewport()->rect();
        for (QMdiSubWindow* sub : area.subWindowList())
            QVERIFY2(inside.contains(sub->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(sub->x()).arg(sub->y()).arg(sub->width()).arg(sub->height())));
        area.closeAllSubWindows();
        SetMdiHost(nullptr);
    }

    // A window opened from the keyboard takes the keyboard: its first data
    // control, not its tool buttons, has the focus once the menu is gone.
    void childWindowTakesTheKeyboard() {
        QWidget top;
        auto* area = new QMdiArea(&top);
        auto* bar = new QLineEdit(&top); // where the focus was before
        auto* layout = new QVBoxLayout(&top);
        layout->addWidget(bar);
        layout->addWidget(area);
        top.resize(800, 600);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        // Focus starts outside the area, so the test can show that it moves into the new window.
        bar->setFocus();
        SetMdiHost(area);
        QLineEdit* edit = nullptr;
        QPointer<QWidget> ref;
        ref = OpenChildForm(ref, [&edit](QWidget* owner) {
            auto* w = new TFrmBasic(owner);
            auto* inner = new QVBoxLayout(w);
            inner->addWidget(new QPushButton(QStringLiteral("Αποθήκευση"), w));
            edit = new QLineEdit(w);
            inner->addWidget(edit);
            return w;
        });
        // The focus changes only after events are processed, so the check retries; the save button
        // comes first in the layout and must not be the one that gets it.
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        area->closeAllSubWindows();
        SetMdiHost(nullptr);
    }

    // Inside the main window's area Ctrl+F4 and Ctrl+W close the child
    // window that has the focus; the frame's menu does not claim them too.
    void childWindowClosesFromTheKeyboard() {
        QWidget top;
        auto* area = new QMdiArea(&top);
        auto* layout = new QVBoxLayout(&top);
        layout->addWidget(area);
        top.resize(800, 600);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        SetMdiHost(area);
        // Each key gets a fresh window, and the area must be empty again before the next key is
        // tried.
        for (const QKeySequence& key : {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)}) {
            QLineEdit* edit = nullptr;
            QPointer<QWidget> ref;
            ref = OpenChildForm(ref, [&edit](QWidget* owner) {
                auto* w = new TFrmBasic(owner);
                edit = new QLineEdit(w);
                (new QVBoxLayout(w))->addWidget(edit);
                return w;
            });
            QTRY_COMPARE(QApplication::focusWidget(), edit);
            QTest::keySequence(edit, key);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QTRY_VERIFY2(area->subWindowList().isEmpty(), qPrintable(key.toString()));
        }
        SetMdiHost(nullptr);
    }

    void childFramePlacedFromSettings() {
        {
            // The inner scope destroys this QSettings, so the values are on disk before the form
            // reads them.
            QSettings ini(m_global.SettingsFileName(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("FormPlaced/Left"), 30);
            ini.setValue(QStringLiteral("FormPlaced/Top"), 40);
            ini.setValue(QStringLiteral("FormPlaced/Width"), 350);
            ini.setValue(QStringLiteral("FormPlaced/Height"), 250);
            ini.setValue(QStringLiteral("FormPlaced/WState"), 0);
        }
        QMdiArea area;
        area.resize(900, 700);
        area.show();
        SetMdiHost(&area);
        QPointer<QWidget> ref;
        ref = OpenChildForm(ref, [](QWidget* owner) { return new TPlaced(owner); });
        QMdiSubWindow* sub = area.subWindowList().value(0);
        QVERIFY(sub);
        QCOMPARE(sub->pos(), QPoint(30, 40));
        QCOMPARE(sub->size(), QSize(350, 250));

        // Moving the frame and then closing it is expected to save the new position over the 30,40
        // written above.
        sub->move(60, 70);
        QVERIFY(sub->close());
        QSettings ini(m_global.SettingsFileName(), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("FormPlaced/Left")).toInt(), 60);
        QCOMPARE(ini.value(QStringLiteral("FormPlaced/Top")).toInt(), 70);
        SetMdiHost(nullptr);
    }
};

// Creates the application object that the widgets need and runs every private slot as a test.
QTEST_MAIN(TestWindowModel)
#include "test_windowmodel.moc"
