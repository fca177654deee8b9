/*
 * Tests that failed file operations in text reading, the CSV writer and data-folder creation
 * report a Greek reason along with the native path. initTestCase places a plain file and a folder
 * in a temporary directory, so that rows can write over a folder or under a file. GreekErrorText
 * maps known system texts and passes unknown ones through.
 */
#include "core/datafolder.h"
#include "core/systemerrors.h"
#include "core/textfile.h"
#include "reportengine/csvwriter.h"
#include "support/errorof.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace varelo;

// A failed file operation tells its reason in Greek, not in the system's
// English, whichever part of the program meets it.
class TestSystemErrors : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Builds a path inside the temporary directory, which QTemporaryDir removes when the test
    // object is destroyed.
    QString At(const QString& name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QFile plain(At(QStringLiteral("plain.txt")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        // The content does not matter; "plain.txt" only has to exist as a file.
        plain.write("x\n");
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
    }

    void reasonIsGreek_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        const QString missing = QStringLiteral("Το αρχείο ή ο φάκελος δεν υπάρχει");
        // The operation column picks the call: "read" uses ReadTextFile, "csv" uses
        // TCsvWriter::Open, and anything else uses DataFolder::Create.
        QTest::newRow("read a missing file") << "read" << "none.txt" << missing;
        QTest::newRow("write into a missing folder") << "csv" << "nofolder/out.csv" << missing;
        QTest::newRow("write over a folder") << "csv" << "folder" << QStringLiteral("Είναι φάκελος, όχι αρχείο");
        QTest::newRow("write under a file") << "csv" << "plain.txt/out.csv"
                                            << QStringLiteral("Μέρος της διαδρομής δεν είναι φάκελος");
        QTest::newRow("data folder under a file") << "folder" << "plain.txt/Data"
                                                  << QStringLiteral("Μέρος της διαδρομής δεν είναι φάκελος");
    }
    void reasonIsGreek()
    {
        QFETCH(QString, operation);
        QFETCH(QString, path);
        QFETCH(QString, reason);
        const QString full = At(path);
        const QString message = ErrorOf([&] {
            if (operation == QLatin1String("read")) {
                ReadTextFile(full);
            } else if (operation == QLatin1String("csv")) {
                TCsvWriter writer;
                writer.Open(full);
            } else {
                DataFolder::Create(full);
            }
        });
        // The reason must end the message, and the path must appear in native separators, which
        // means backslashes on Windows.
        QVERIFY2(message.endsWith(reason), qPrintable(message));
        QVERIFY2(message.contains(QDir::toNativeSeparators(full)), qPrintable(message));
    }

    // A reason not known here is shown as the system gave it.
    void unknownReasonStaysAsGiven()
    {
        QCOMPARE(GreekErrorText(QStringLiteral("Unknown error 4711")), QStringLiteral("Unknown error 4711"));
        // A known system text is replaced by its Greek form.
        QCOMPARE(GreekErrorText(QStringLiteral("No space left on device")), QStringLiteral("Ο δίσκος είναι γεμάτος"));
    }
};

QTEST_MAIN(TestSystemErrors)
#include "test_systemerrors.moc"
