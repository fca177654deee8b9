/*
 * Tests TFrmBasic: its close action and the Ctrl+F4 and Ctrl+W shortcuts, and saving and restoring
 * window placement in a per-user INI file, with stored values clamped by ClampPlacement. It also
 * tests the close guard, which asks before discarding edits in datasets that the window owns,
 * reaches through a data source or has registered, including inside an MDI frame. QStandardPaths
 * test mode keeps the settings file away from the real user location, and placement tests delete
 * the file first so each starts from nothing. The question hook logs texts and replies with
 * m_answer.
 */
#include "core/globaldata.h"
#include "data/enhdatasource.h"
#include "data/enhmemdataset.h"
#include "ui/dialogs.h"
#include "ui/frmbasic.h"

#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QStandardPaths>
#include <QToolBar>
#include <QtTest>

using namespace varelo;

// Lets QTest data columns hold std::optional<int>, used below for stored values that may be
// absent.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// Gives the form an INI section, since the plain TFrmBasic saves nothing; 600x400 is the designed
// size that is kept when stored values are rejected.
class TPlacedForm : public TFrmBasic {
public:
    explicit TPlacedForm(QString section) : m_section(std::move(section)) { resize(600, 400); }
    QString IniSection() const override { return m_section; }

private:
    QString m_section;
};

// A form with one in-memory dataset, in the edit state of a new record when asked.
struct TEditedForm {
    TFrmBasic form;
    TEnhClientDataset* data;
    explicit TEditedForm(bool edit) {
        // Parented to the form so that the close guard finds it as the form's own dataset.
        data = new TEnhClientDataset(nullptr, &form);
        data->AddFieldDef(QStringLiteral("Name"), TFieldType::String, 20);
        data->CreateDataSet();
        if (edit) {
            // A new record with a typed value makes the edit a pending change; without it the
            // dataset stays empty and browsing.
            data->Append();
            data->FieldByName(QStringLiteral("Name"))->SetValue(QStringLiteral("Παπαδόπουλος"));
        }
    }
};

} // namespace

class TestFrmBasic : public QObject {
    Q_OBJECT
    TGlobalData m_global;
    QStringList m_asked;
    bool m_answer = false;

private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        SetGlobal(&m_global);
        // The settings file is named from this id: 0x2A gives "0000002A.INI", as
        // placementRoundTrip checks.
        m_global.Session->userId = 0x2A;
        DialogHooks().question = [this](QWidget*, const QString& text) {
            m_asked << text;
            return m_answer;
        };
    }
    void cleanupTestCase() {
        QFile::remove(m_global.SettingsFileName());
        DialogHooks() = {};
        SetGlobal(nullptr);
    }
    void init() { m_asked.clear(); }

    void clampPlacement_data() {
        QTest::addColumn<std::optional<int>>("left");
        QTest::addColumn<std::optional<int>>("top");
        QTest::addColumn<std::optional<int>>("width");
        QTest::addColumn<std::optional<int>>("height");
        QTest::addColumn<QRect>("expected");
        const std::optional<int> none;
        // Screen 1920x1080; the window is designed at (100, 80) with 600x400.
        QTest::newRow("nothing stored") << none << none << none << none << QRect(100, 80, 600, 400);
        QTest::newRow("all stored") << std::optional(10) << std::optional(20) << std::optional(700)
                                    << std::optional(500) << QRect(10, 20, 700, 500);
        // Left -5000 leaves nothing visible and becomes 0, while -300 is kept because 300 of the
        // 600 pixels remain on screen.
        QTest::newRow("left far left")
            << std::optional(-5000) << none << none << none << QRect(0, 80, 600, 400);
        QTest::newRow("left partly off")
            << std::optional(-300) << none << none << none << QRect(-300, 80, 600, 400);
        // Past the right edge, left becomes 1920 - 100 = 1820, leaving 100 pixels visible; top
        // 5000 likewise becomes 1080 - 100 = 980.
        QTest::newRow("left beyond screen")
            << std::optional(5000) << none << none << none << QRect(1820, 80, 600, 400);
        QTest::newRow("top beyond screen")
            << none << std::optional(5000) << none << none << QRect(100, 980, 600, 400);
        // Top -395 puts the bottom at -395 + 400 = 5, which is above 10, so the top is moved to
        // 10; top -300 leaves the bottom at 100 and is kept.
        QTest::newRow("bottom above 10")
            << none << std::optional(-395) << none << none << QRect(100, 10, 600, 400);
        QTest::newRow("top partly off")
            << none << std::optional(-300) << none << none << QRect(100, -300, 600, 400);
        // With a height of 300 stored, a stored width of 50 and an absent width both give 100.
        QTest::newRow("width 50") << none << none << std::optional(50) << std::optional(300)
                                  << QRect(100, 80, 100, 300);
        QTest::newRow("width missing")
            << none << none << none << std::optional(300) << QRect(100, 80, 100, 300);
        // A height of 0 discards the stored size and keeps the designed 600x400, even with a width
        // of 800 stored.
        QTest::newRow("height 0") << none << none << std::optional(800) << std::optional(0)
                                  << QRect(100, 80, 600, 400);
    }
    void clampPlacement() {
        QFETCH(std::optional<int>, left);
        QFETCH(std::optional<int>, top);
        QFETCH(std::optional<int>, width);
        QFETCH(std::optional<int>, height);
        QFETCH(QRect, expected);
        TStoredPlacement stored;
        stored.left = left;
        stored.top = top;
        stored.width = width;
        stored.height = height;
        // The arguments are the stored values, the screen size and the designed rectangle.
        QCOMPARE(ClampPlacement(stored, QSize(1920, 1080), QRect(100, 80, 600, 400)), expected);
    }

    void toolBarStartsWithClose() {
        TFrmBasic form;
        QCOMPARE(form.tlbStd->objectName(), QStringLiteral("tlbStd"));
        QVERIFY(!form.tlbStd->actions().isEmpty());
        QAction* first = form.tlbStd->actions().first();
        QCOMPARE(first, form.actClose);
        QCOMPARE(first->text(), QStringLiteral("Κλείσιμο"));
        QCOMPARE(first->toolTip(), QStringLiteral("Κλείσιμο"));
        form.show();
        form.actClose->trigger();
        // Triggering the close action closes the form.
        QVERIFY(!form.isVisible());
    }

    // Ctrl+F4 and Ctrl+W close the window that has the focus, through its
    // close guard; the button's hint names the first key.
    void closesFromTheKeyboard_data() {
        QTest::addColumn<QKeySequence>("key");
        QTest::newRow("Ctrl+F4") << QKeySequence(Qt::CTRL | Qt::Key_F4);
        QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W);
    }
    void closesFromTheKeyboard() {
        QFETCH(QKeySequence, key);
        // A second window shows that only the window holding focus is closed.
        TFrmBasic other;
        other.show();
        TEditedForm f(true);
        auto* box = new QLineEdit(&f.form);
        f.form.show();
        QVERIFY(QTest::qWaitForWindowActive(&f.form));
        box->setFocus();
        QCOMPARE(f.form.actClose->toolTip(), QStringLiteral("Κλείσιμο (Ctrl+F4)"));
        m_answer = false;
        // The key goes to a box inside the form, so the shortcut works while a child has focus.
        QTest::keySequence(box, key);
        QCOMPARE(m_asked.size(), 1); // the guard asked, and the answer kept it
        QVERIFY(f.form.isVisible());
        m_answer = true;
        QTest::keySequence(box, key);
        QVERIFY(!f.form.isVisible());
        QVERIFY(other.isVisible());
    }

    void placementRoundTrip() {
        QFile::remove(m_global.SettingsFileName());
        {
            TPlacedForm form(QStringLiteral("FormTest"));
            form.show();
            form.move(40, 50);
            form.resize(420, 310);
            // Closing writes the placement under the form's section.
            QVERIFY(form.close());
        }
        QSettings ini(m_global.SettingsFileName(), QSettings::IniFormat);
        QCOMPARE(QFileInfo(m_global.SettingsFileName()).fileName(), QStringLiteral("0000002A.INI"));
        QCOMPARE(ini.value(QStringLiteral("FormTest/Left")).toInt(), 40);
        QCOMPARE(ini.value(QStringLiteral("FormTest/Top")).toInt(), 50);
        QCOMPARE(ini.value(QStringLiteral("FormTest/Width")).toInt(), 420);
        QCOMPARE(ini.value(QStringLiteral("FormTest/Height")).toInt(), 310);
        // WState 0 is stored for a normal window; maximisedStateRestored uses 2.
        QCOMPARE(ini.value(QStringLiteral("FormTest/WState")).toInt(), 0);

        TPlacedForm again(QStringLiteral("FormTest"));
        again.show();
        // A new form with the same section takes the stored position and size when shown.
        QCOMPARE(again.pos(), QPoint(40, 50));
        QCOMPARE(again.size(), QSize(420, 310));
    }

    void storedValuesAreClamped() {
        QFile::remove(m_global.SettingsFileName());
        {
            // The scope ends the QSettings object so its values are written before the form reads
            // them.
            QSettings ini(m_global.SettingsFileName(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("FormClamp/Left"), -5000);
            ini.setValue(QStringLiteral("FormClamp/Top"), 5000);
            ini.setValue(QStringLiteral("FormClamp/Width"), 50);
            ini.setValue(QStringLiteral("FormClamp/Height"), 0);
        }
        TPlacedForm form(QStringLiteral("FormClamp"));
        form.show();
        const QSize screen = form.screen()->size();
        // Left -5000 becomes 0 and top 5000 becomes the screen height minus 100, as in the clamp
        // table.
        QCOMPARE(form.pos(), QPoint(0, screen.height() - 100));
        QCOMPARE(form.size(), QSize(600, 400)); // height 0: designed size
    }

    void maximisedStateRestored() {
        QFile::remove(m_global.SettingsFileName());
        {
            QSettings ini(m_global.SettingsFileName(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("FormMax/WState"), 2);
        }
        TPlacedForm form(QStringLiteral("FormMax"));
        form.show();
        QVERIFY(form.windowState() & Qt::WindowMaximized);
        // Closing a maximised form stores 2 again rather than a normal state.
        QVERIFY(form.close());
        QSettings ini(m_global.SettingsFileName(), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("FormMax/WState")).toInt(), 2);
    }

    void noSectionNoFile() {
        QFile::remove(m_global.SettingsFileName());
        TFrmBasic form;
        // With no section there is no settings file to open, and closing creates none.
        QVERIFY(!form.OpenSettingsFile());
        form.show();
        QVERIFY(form.close());
        QVERIFY(!QFile::exists(m_global.SettingsFileName()));
    }

    void closeGuardNoKeepsWindowAndEdit() {
        TEditedForm f(true);
        f.form.show();
        m_answer = false;
        // Answering no refuses the close and leaves the record in edit with its typed value.
        QVERIFY(!f.form.close());
        QCOMPARE(m_asked, QStringList{QStringLiteral("Εχουν γίνει αλλαγές. Να ακυρωθούν;")});
        QVERIFY(f.form.isVisible());
        QVERIFY(f.data->IsEditing());
        QCOMPARE(f.data->FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("Παπαδόπουλος"));
    }

    void closeGuardYesCancelsAndCloses() {
        TEditedForm f(true);
        f.form.show();
        m_answer = true;
        QVERIFY(f.form.close());
        QCOMPARE(m_asked.size(), 1);
        QVERIFY(!f.form.isVisible());
        QVERIFY(!f.data->IsEditing());
        // Answering yes cancels the appended record, so none remain, and the window closes.
        QCOMPARE(f.data->RecordCount(), 0);
    }

    void closeWithoutChangesAsksNothing() {
        TEditedForm browsing(false);
        browsing.form.show();
        QVERIFY(browsing.form.close());

        // In edit state, but nothing typed yet.
        TEditedForm unmodified(false);
        // Appending without typing leaves nothing modified, so the guard stays silent.
        unmodified.data->Append();
        unmodified.form.show();
        QVERIFY(unmodified.form.close());
        QVERIFY(m_asked.isEmpty());
    }

    void guardFindsDataSourcesAndRegisteredSets() {
        // The dataset belongs elsewhere (a data module); the window reaches it
        // through its data source, or because it was registered.
        TEditedForm other(true);
        TFrmBasic viaSource;
        // A data source parented to the window and pointing at another form's dataset is enough
        // for the guard to list that dataset.
        new TEnhDataSource(other.data, &viaSource);
        QCOMPARE(viaSource.PendingDataSets(), QList<TEnhDataSet*>{other.data});

        TFrmBasic viaRegistry;
        QVERIFY(!viaRegistry.HasPendingChanges());
        // Registering makes the dataset count as pending even without a data source.
        viaRegistry.RegisterDataSet(other.data);
        QVERIFY(viaRegistry.HasPendingChanges());
        viaRegistry.show();
        m_answer = false;
        QVERIFY(!viaRegistry.close());
        QVERIFY(other.data->IsEditing());
    }

    void guardInsideMdiFrame() {
        QMdiArea area;
        auto* form = new TFrmBasic;
        auto* data = new TEnhClientDataset(nullptr, form);
        data->AddFieldDef(QStringLiteral("Name"), TFieldType::String, 20);
        data->CreateDataSet();
        data->Append();
        data->FieldByName(QStringLiteral("Name"))->SetValue(QStringLiteral("x"));
        QMdiSubWindow* sub = area.addSubWindow(form);
        area.show();
        sub->show();

        m_answer = false;
        form->actClose->trigger(); // closes the frame, which asks the window
        QCOMPARE(m_asked.size(), 1);
        QVERIFY(sub->isVisible());
        QVERIFY(data->IsEditing());

        m_answer = true;
        // Closing the frame with a yes answer cancels the edit and hides the frame.
        QVERIFY(sub->close());
        QVERIFY(!sub->isVisible());
        QVERIFY(!data->IsEditing());
    }
};

QTEST_MAIN(TestFrmBasic)
#include "test_frmbasic.moc"
