/*
 * Tests the article search against a small SQLite library file that initTestCase builds once and
 * then opens read-only for the whole run. That one connection feeds TArticleLibrary,
 * TArticleSearch and the TFrmArticleSearch form, and each test builds its own form or search from
 * it. Where turns the form's choice into a single string, so one comparison checks both library
 * and code. Type sends keystrokes to an edit box one character at a time, so the form reacts as it
 * does to typing. Any message box raised during the run fails the test through the dialog hook.
 */
#include "data/enhdatabase.h"
#include "data/enhquery.h"
#include "materials/articlelibrary.h"
#include "materials/ui/frmarticlesearch.h"
#include "ui/dialogs.h"
#include "ui/enhdbgrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace varelo;

namespace {

// A small article library file as the sibling program keeps it.
void MakeLibrary(const QString& file)
{
    {
        // The block scope ends the QSqlDatabase handle before removeDatabase runs, as Qt requires
        // a connection to be unused when it is removed; the named connection keeps it apart from
        // the default one.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("makelibrary"));
        db.setDatabaseName(file);
        // QVERIFY here returns only from this helper; the failure is still recorded against the
        // calling test.
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE farticle (ARTid INTEGER PRIMARY KEY, LibCode3 VARCHAR(3), "
                                      "ArtCalcCode VARCHAR(20), ArtCode VARCHAR(20), ArtDescr VARCHAR(255), "
                                      "MesCode VARCHAR(6), ArtStatus SMALLINT)")));
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE flibrary (LibCode3 VARCHAR(3))")));
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE fmeasure (MesCode VARCHAR(6), MesDescription VARCHAR(40))")));
        // "@@@" is stored as a library row so that libraryContents can check it is kept out of the
        // list.
        for (const char* lib : {"ΥΔΡ", "@@@", "ΟΙΚ"}) {
            q.prepare(QStringLiteral("INSERT INTO flibrary VALUES (?)"));
            q.addBindValue(QString::fromUtf8(lib));
            QVERIFY(q.exec());
        }
        QVERIFY(q.exec(QStringLiteral("INSERT INTO fmeasure VALUES ('M3', 'κυβικά μέτρα'), ('KG', 'χιλιόγραμμα')")));
        struct A {
            const char *lib, *calc, *code, *descr, *mes;
            QVariant status;
        };
        // The statuses 1, 2, null, 0, 1, 1 cover each case of the official flag: only 2000 (status
        // 2) and 2100 (null) come out as not official.
        const A articles[] = {
            {"ΟΙΚ", "01000", "1000", "Εκσκαφές", "M3", 1},          {"ΟΙΚ", "02000", "2000", "Σκυροδέματα", "M3", 2},
            {"ΟΙΚ", "02100", "2100", "Οπλισμός", "KG", QVariant()}, {"ΟΙΚ", "00001.002", "1.2", "Καθαιρέσεις", "M3", 0},
            {"ΥΔΡ", "00001.001", "1.1", "Σωλήνες", "KG", 1},        {"ΥΔΡ", "00001.003", "1.3", "Φρεάτια", "KG", 1},
        };
        // ARTid is numbered 1 to 6 in array order and is bound first in each row.
        int id = 1;
        for (const A& a : articles) {
            q.prepare(QStringLiteral("INSERT INTO farticle VALUES (?, ?, ?, ?, ?, ?, ?)"));
            for (const QVariant& v :
                 QVariantList{id++, QString::fromUtf8(a.lib), QString::fromUtf8(a.calc), QString::fromUtf8(a.code),
                              QString::fromUtf8(a.descr), QString::fromUtf8(a.mes), a.status})
                q.addBindValue(v);
            QVERIFY(q.exec());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("makelibrary"));
}

// Formats a choice as library/code, e.g. "ΟΙΚ/2000".
QString Where(const TArticleChoice& c)
{
    return c.libCode + QLatin1Char('/') + c.artCode;
}

// Sends one key press per character, with the character as the event's text and no key code, so
// each character goes through the widget's own key handling; no release events are sent.
void Type(QWidget* box, const QString& text)
{
    box->setFocus();
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}

} // namespace

class TestArticleSearch : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // The connection shared by every test; initTestCase opens it, and each form and search below
    // reads through it.
    TEnhDatabase m_library{QStringLiteral("library")};

private Q_SLOTS:
    void initTestCase()
    {
        const QString file = m_dir.filePath(QStringLiteral("Stavix.sqlite"));
        MakeLibrary(file);
        TConnectionInfo info;
        info.file = file;
        info.readOnly = true;
        m_library.Open(info);
        // Any message shown during a test becomes a failure carrying the message's text, so a form
        // that complains cannot pass silently.
        DialogHooks().message = [](QWidget*, const QString& text, TMessageKind) { QFAIL(qPrintable(text)); };
    }
    // Resets every dialog hook to empty.
    void cleanupTestCase() { DialogHooks() = {}; }

    // The library list hides "@@@"; the unit's description and the flag
    // "Επίσημο" (status present and not 2) come with every article.
    void libraryContents()
    {
        const TArticleLibrary library(&m_library);
        QVERIFY(library.Connected());
        // The list is sorted, not in the insertion order ΥΔΡ, @@@, ΟΙΚ.
        QCOMPARE(library.Libraries(), (QStringList{"ΟΙΚ", "ΥΔΡ"}));
        auto articles = library.OpenArticles();
        articles->SetIndexFieldNames(QStringLiteral("ArtCode"));
        articles->Open();
        // All six articles come through, across both libraries.
        QCOMPARE(articles->RecordCount(), 6);
        QStringList official;
        for (articles->First(); !articles->Eof(); articles->Next())
            official << articles->FieldByName(QStringLiteral("ArtCode"))->AsString() + QLatin1Char('=') +
                            (articles->FieldByName(QStringLiteral("Official"))->AsBoolean() ? "1" : "0");
        // Ordered by ArtCode as strings: '.' sorts before '0', so "1.1" to "1.3" come before
        // "1000".
        QCOMPARE(official, (QStringList{"1.1=1", "1.2=1", "1.3=1", "1000=1", "2000=0", "2100=0"}));
        QVERIFY(articles->Locate(QStringLiteral("ArtCode"), {QStringLiteral("2100")}));
        // The unit's description is joined from fmeasure by MesCode; article 2100 uses KG.
        QCOMPARE(articles->FieldByName(QStringLiteral("MesDescription"))->AsString(), QStringLiteral("χιλιόγραμμα"));
        // A library with no database reports itself as not connected.
        QVERIFY(!TArticleLibrary(nullptr).Connected());
    }

    // Without a library the search starts at "ΟΙΚ", and then without an
    // article code also at "2000".
    void startingPoint_data()
    {
        QTest::addColumn<QString>("lib");
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("current");
        QTest::newRow("no link") << ""
                                 << ""
                                 << "ΟΙΚ/2000";
        // With only a library given, the search starts at that library's first article, "1.1" for
        // ΥΔΡ.
        QTest::newRow("library only") << "ΥΔΡ"
                                      << ""
                                      << "ΥΔΡ/1.1";
        QTest::newRow("code only") << ""
                                   << "1000"
                                   << "ΟΙΚ/1000";
        // "1.2" is not in ΥΔΡ, so the search lands on the next article there, "1.3".
        QTest::newRow("both") << "ΥΔΡ"
                              << "1.2"
                              << "ΥΔΡ/1.3";
    }
    void startingPoint()
    {
        QFETCH(QString, lib);
        QFETCH(QString, art);
        QFETCH(QString, current);
        TFrmArticleSearch search(&m_library, TArticleKey{lib, art});
        QCOMPARE(search.windowTitle(), QStringLiteral("Ανεύρεση Αρθρων"));
        QCOMPARE(Where(search.Choice()), current);
        // The library box shows the library part of the expected place.
        QCOMPARE(search.cbLibrary->currentText(), current.section(QLatin1Char('/'), 0, 0));
        QVERIFY(search.btnOk->isEnabled());
        // Two libraries are offered; "@@@" is not among them.
        QCOMPARE(search.cbLibrary->count(), 2);
    }

    // Typing moves to the nearest article at or after the normalised code,
    // in the chosen library; "," is typed as ".".
    void typingFindsNearest_data()
    {
        QTest::addColumn<QString>("lib");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("mes");
        QTest::newRow("1.2 in ΥΔΡ") << "ΥΔΡ"
                                    << "1.2"
                                    << "ΥΔΡ/1.3"
                                    << "KG";
        QTest::newRow("1,2 in ΟΙΚ") << "ΟΙΚ"
                                    << "1,2"
                                    << "ΟΙΚ/1.2"
                                    << "M3";
        // Nothing in ΟΙΚ is at or after "3000", so the cursor moves on to the first article of the
        // next library.
        QTest::newRow("past the library") << "ΟΙΚ"
                                          << "3000"
                                          << "ΥΔΡ/1.1"
                                          << "KG";
        // ΥΔΡ is the last library and nothing follows "9", so the cursor stays on ΥΔΡ's last
        // article.
        QTest::newRow("past the end") << "ΥΔΡ"
                                      << "9"
                                      << "ΥΔΡ/1.3"
                                      << "KG";
        // The "!" is dropped, leaving "100", and the nearest article at or after it in ΟΙΚ is
        // "1000".
        QTest::newRow("symbols dropped") << "ΟΙΚ"
                                         << "1!00"
                                         << "ΟΙΚ/1000"
                                         << "M3";
    }
    void typingFindsNearest()
    {
        QFETCH(QString, lib);
        QFETCH(QString, typed);
        QFETCH(QString, current);
        QFETCH(QString, mes);
        TFrmArticleSearch search(&m_library, TArticleKey{QStringLiteral("ΟΙΚ"), QString()});
        // The form is shown so that focus and key events reach the edit box.
        search.show();
        search.cbLibrary->setCurrentIndex(search.cbLibrary->findText(lib));
        // The box is emptied so that the typed text is the whole code searched for.
        search.edCode->clear();
        Type(search.edCode, typed);
        QCOMPARE(Where(search.Choice()), current);
        QCOMPARE(search.Choice().mesCode, mes);
        // The grid's current row must follow the search's record, so the highlighted line is the
        // chosen article.
        QCOMPARE(search.grdArticles->currentIndex().row(), search.Search().Articles()->RecNo());
    }

    // The second order searches the code across libraries; changing the
    // order keeps the article and sets the boxes from it.
    void changingOrder()
    {
        TFrmArticleSearch search(&m_library, TArticleKey{QStringLiteral("ΥΔΡ"), QStringLiteral("1.3")});
        // The form must be shown for isVisible below to report the panels' state.
        search.show();
        QCOMPARE(Where(search.Choice()), QStringLiteral("ΥΔΡ/1.3"));
        search.cbOrder->setCurrentIndex(1);
        QCOMPARE(search.Search().Order(), TArticleSearch::ByCode);
        QVERIFY(search.pnlCode->isVisible() && !search.pnlLibraryCode->isVisible());
        QCOMPARE(Where(search.Choice()), QStringLiteral("ΥΔΡ/1.3"));
        QCOMPARE(search.grdArticles->TitleText(0), QStringLiteral("Κωδικός\nΑρθρου"));
        // In code order the library is not a filter: "1.2" exists only in ΟΙΚ, so the cursor
        // crosses there from ΥΔΡ.
        search.edCode2->setText(QStringLiteral("1.2"));
        QCOMPARE(Where(search.Choice()), QStringLiteral("ΟΙΚ/1.2"));
        // Back in library order, the boxes are refilled from the current article rather than kept.
        search.SetOrder(0);
        QCOMPARE(Where(search.Choice()), QStringLiteral("ΟΙΚ/1.2"));
        QCOMPARE(search.cbLibrary->currentText(), QStringLiteral("ΟΙΚ"));
        QCOMPARE(search.edCode->text(), QStringLiteral("1.2"));
        QCOMPARE(search.grdArticles->TitleText(0), QStringLiteral("Βιβλιοθήκη"));
        QCOMPARE(search.grdArticles->TitleText(3), QStringLiteral("Επίσημο"));
    }

    // Without a library there is nothing to search.
    void noLibrary()
    {
        // This database is never opened, so there is no library to search.
        TEnhDatabase closed(QStringLiteral("closed"));
        TArticleChoice choice;
        QVERIFY(!SearchArticle(nullptr, &closed, TArticleKey{}, &choice));
        TArticleSearch search(&closed);
        QVERIFY(!search.HasArticles());
        QVERIFY(search.Libraries().isEmpty());
    }
};

// QTEST_MAIN supplies the test's main; the moc include is needed because the Q_OBJECT class is
// declared in this source file.
QTEST_MAIN(TestArticleSearch)
#include "test_articlesearch.moc"
