// The maintenance window: its enabling rules, the index rebuild of all the
// tables, the numbering, a restore into a new folder, and the refusal while
// other windows are open.
#include "core/datafolder.h"
#include "core/globaldata.h"
#include "data/tabledef.h"
#include "housekeeping/ui/frmmaint.h"
#include "housekeeping/ziper.h"
#include "support/testdatabase.h"
#include "ui/dialogs.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace varelo;

class TestFrmMaint : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The steps share one window, one database and the recorded texts, so each check reads
    // messages and questions by position; moving a step shifts those indexes.
    void rebuildNumberRestore()
    {
        TTestDatabase t;
        TGlobalData global;
        SetGlobal(&global);
        QStringList messages, questions;
        // Every message is recorded and every question is answered yes, so no dialog opens and
        // each confirmed job runs.
        DialogHooks().message = [&](QWidget*, const QString& text, TMessageKind) { messages << text; };
        DialogHooks().question = [&](QWidget*, const QString& text) {
            questions << text;
            return true;
        };

        TFrmMaint w(t.db());
        QCOMPARE(w.lstFiles->item(0)->text(), QStringLiteral("<Ολα τα αρχεία>"));
        QVERIFY(w.lstFiles->count() > 40);
        QVERIFY(!w.btnRebuild->isEnabled());
        // Choosing the "all files" line together with a single file must still give each table
        // once in ChosenTables.
        w.lstFiles->item(0)->setSelected(true);
        w.lstFiles->item(5)->setSelected(true);
        QVERIFY(w.btnRebuild->isEnabled());
        // Pack is enabled only while the index drop is checked; unchecking the drop both clears
        // and disables it.
        QVERIFY(!w.chkPack->isEnabled());
        w.chkDropIndexes->setChecked(true);
        QVERIFY(w.chkPack->isEnabled());
        w.chkPack->setChecked(true);
        w.chkDropIndexes->setChecked(false); // the pack goes with the drop
        QVERIFY(!w.chkPack->isChecked() && !w.chkPack->isEnabled());
        const QStringList tables = w.ChosenTables();
        QCOMPARE(tables.size(), int(QSet<QString>(tables.begin(), tables.end()).size())); // each once
        QVERIFY(tables.contains(QStringLiteral("PRSTRN")));
        w.chkDropIndexes->setChecked(true);
        w.chkPack->setChecked(true);
        w.btnRebuild->click();
        // A rebuild asks once, then reports the job done as the first message.
        QCOMPARE(questions.value(0), QStringLiteral("Να γίνει η αναδημιουργία των δεικτών;"));
        QCOMPARE(messages.value(0), QStringLiteral("Η εργασία ολοκληρώθηκε"));

        w.btnNumbering->click();
        QCOMPARE(questions.value(1), QStringLiteral("Ενημέρωση αρχείου αρίθμησης εγγραφών;"));
        // The numbering asks its own question and adds exactly one message, making two.
        QCOMPARE(messages.size(), 2);

        // A back-up restored into a new folder.
        TZiper z(QDir(t.folder()).filePath(QStringLiteral("Backup")));
        const QString archive = z.RunBackup(t.db(), t.folder());
        QTemporaryDir target;
        // Both choosers are replaced so the restore takes the archive just made and the empty
        // temporary folder without any dialog.
        TFrmMaint::ArchiveChooser() = [&](QWidget*) { return archive; };
        TFrmMaint::FolderChooser() = [&](QWidget*) { return target.path(); };
        w.btnRestore->click();
        // The whole message list is printed on failure to show what the restore reported instead.
        QVERIFY2(messages.value(2).startsWith(QStringLiteral("Η εργασία ολοκληρώθηκε")), qPrintable(messages.join('|')));
        QVERIFY(DataFolder::HasDatabase(target.path()));

        // Refused while another window is open.
        OpenMaintenance(t.db(), QStringLiteral("TFrmTransactions"));
        // The refusal names the other open window in parentheses at the end of the message.
        QVERIFY(messages.last().endsWith(QStringLiteral("(TFrmTransactions)")));
        // Hooks and the global are reset so neither outlives this test's locals.
        DialogHooks() = {};
        SetGlobal(nullptr);
    }
};

QTEST_MAIN(TestFrmMaint)
#include "test_frmmaint.moc"
