/*
 * Exercises the glue between a dataset and its controls without showing a window. It covers a
 * field data link that follows the current record and writes typed text back on post, a table
 * model over the dataset's rows, and the rule by which a check-box cell toggles a field's value.
 * People builds the in-memory dataset that the first two tests read; each test gets its own copy
 * and its own data source.
 */
#include "data/enhdatasource.h"
#include "data/enhmemdataset.h"
#include "data/vareloerror.h"
#include "ui/datasetmodel.h"
#include "ui/fielddatalink.h"

#include <QtTest>

using namespace varelo;

namespace {

// Two rows are appended. Active is never set, so both rows hold a null boolean, which the model
// later shows as partly checked.
std::unique_ptr<TEnhClientDataset> People()
{
    auto d = std::make_unique<TEnhClientDataset>(nullptr);
    d->AddFieldDef(QStringLiteral("Code"), TFieldType::String, 6, true);
    d->AddFieldDef(QStringLiteral("Amount"), TFieldType::Float);
    d->AddFieldDef(QStringLiteral("Day"), TFieldType::Date);
    d->AddFieldDef(QStringLiteral("Active"), TFieldType::Boolean);
    d->CreateDataSet();
    const QList<std::tuple<QString, double, QDate>> rows = {
        {QStringLiteral("Α1"), 1234.5, QDate(2024, 2, 29)},
        {QStringLiteral("Β2"), -3, QDate(2023, 12, 1)},
    };
    for (const auto& [code, amount, day] : rows) {
        d->Append();
        d->FieldByName(QStringLiteral("Code"))->SetValue(code);
        d->FieldByName(QStringLiteral("Amount"))->SetValue(amount);
        d->FieldByName(QStringLiteral("Day"))->SetValue(day);
        d->Post();
    }
    // The model test reads this format back: 1234.5 shows as "1.234,50" and -3 as "-3,00".
    d->FieldByName(QStringLiteral("Amount"))->SetDisplayFormat(QStringLiteral("0.00,"));
    // The cursor is left on the first row, "Α1", which the link expects to show first.
    d->First();
    return d;
}

} // namespace

class TestBinding : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A control's typed text counts as a change at once and reaches the field
    // when the record is posted.
    void linkFollowsAndWrites()
    {
        // OnDataChange runs on each record move and re-reads the field into shown. OnUpdateData is
        // how the link writes the pending text typed into the field.
        auto d = People();
        TEnhDataSource src(d.get());
        TFieldDataLink link;
        QString shown, typed;
        link.OnDataChange = [&] { shown = link.Field() ? link.Field()->AsString() : QString(); };
        link.OnUpdateData = [&] { link.Field()->SetValue(typed); };
        link.SetDataSource(&src);
        // The link is given "code" in lower case, yet it binds to "Code", as the next check shows.
        link.SetFieldName(QStringLiteral("code"));
        QCOMPARE(shown, QStringLiteral("Α1"));
        d->Next();
        QCOMPARE(shown, QStringLiteral("Β2"));

        typed = QStringLiteral("Γ3");
        // Modified alone puts the dataset into edit and marks it changed; the field keeps its old
        // value until the record is posted.
        link.Modified();
        QVERIFY(d->IsEditing());
        QVERIFY(d->Modified());
        QCOMPARE(d->FieldByName(QStringLiteral("Code"))->AsString(), QStringLiteral("Β2")); // not yet written
        // Post first pulls the pending text through OnUpdateData, then OnDataChange refreshes
        // shown with the stored value.
        d->Post();
        QCOMPARE(d->FieldByName(QStringLiteral("Code"))->AsString(), QStringLiteral("Γ3"));
        QCOMPARE(shown, QStringLiteral("Γ3"));

        // A refused value keeps the record in edit with the typed text pending.
        d->FieldByName(QStringLiteral("Code"))->OnValidate = [](TField*, const QVariant& v) {
            // The validator refuses only empty text.
            if (v.toString().isEmpty())
                throw VareloError(QStringLiteral("κενό"));
        };
        typed.clear();
        link.Modified();
        // UpdateRecord writes the empty text, the validator throws, and the link stays modified
        // with the dataset still in edit.
        QVERIFY_THROWS_EXCEPTION(VareloError, link.UpdateRecord());
        QVERIFY(link.IsModified());
        QVERIFY(d->IsEditing());
        // Cancel leaves edit and also clears the link's pending state.
        d->Cancel();
        QVERIFY(!link.IsModified());

        // A read-only link never starts an edit.
        link.SetReadOnly(true);
        // With the link read-only, Modified neither starts an edit nor marks anything.
        link.Modified();
        QVERIFY(!d->IsEditing());
    }

    void modelShowsRowsAndNewRecord()
    {
        auto d = People();
        TEnhDataSource src(d.get());
        TDataSetModel model(&src);
        model.SetColumns({{QStringLiteral("Code"), QStringLiteral("Κωδικός~Προσώπου")},
                          {QStringLiteral("Amount")},
                          {QStringLiteral("Day")},
                          {QStringLiteral("Active")}});
        QCOMPARE(model.rowCount(), 2);
        // A '~' in a column title becomes a line break in the header.
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Κωδικός\nΠροσώπου"));
        QCOMPARE(model.data(model.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("1.234,50"));
        QCOMPARE(model.data(model.index(1, 1), Qt::DisplayRole).toString(), QStringLiteral("-3,00"));
        QCOMPARE(model.data(model.index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("29/02/2024"));
        // The null boolean of the first row shows as PartiallyChecked.
        QCOMPARE(model.data(model.index(0, 3), Qt::CheckStateRole).toInt(), int(Qt::PartiallyChecked));
        QVERIFY(model.flags(model.index(0, 3)) & Qt::ItemIsUserCheckable);

        // Selecting a row moves the record; a new record shows as an extra row.
        QSignalSpy moved(&model, &TDataSetModel::currentRowChanged);
        model.SetCurrentRow(1);
        QCOMPARE(d->RecNo(), 1);
        // Insert at current row 1 puts the new, empty record at row 1 and pushes "Β2" to row 2, so
        // the count rises to 3.
        d->Insert();
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.CurrentRow(), 1);
        QVERIFY(model.data(model.index(1, 0), Qt::DisplayRole).toString().isEmpty());
        QCOMPARE(model.data(model.index(2, 0), Qt::DisplayRole).toString(), QStringLiteral("Β2"));
        // Leaving the empty new record drops it.
        model.SetCurrentRow(0);
        // Leaving the untouched inserted record cancels it, so the dataset is back in Browse with
        // two rows.
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(d->State(), TDataSetState::Browse);
        QVERIFY(!moved.isEmpty());

        // A check-box cell toggles through the model.
        QVERIFY(model.setData(model.index(0, 3), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(d->FieldByName(QStringLiteral("Active"))->Value(), QVariant(true));
        d->Post();
    }

    // Each row gives a field type, a value before toggling and the value expected after it. For
    // text, "F" and null become "T", while "X" becomes "F". For integers, null becomes 1, and both
    // 1 and 7 become 0. For booleans, null becomes true and true becomes false.
    void toggledValues_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("before");
        QTest::addColumn<QVariant>("after");
        QTest::newRow("text X") << int(TFieldType::String) << QVariant(QStringLiteral("X")) << QVariant(QStringLiteral("F"));
        QTest::newRow("text F") << int(TFieldType::String) << QVariant(QStringLiteral("F")) << QVariant(QStringLiteral("T"));
        QTest::newRow("text null") << int(TFieldType::String) << QVariant() << QVariant(QStringLiteral("T"));
        QTest::newRow("int null") << int(TFieldType::Integer) << QVariant() << QVariant(1);
        QTest::newRow("int 1") << int(TFieldType::Integer) << QVariant(1) << QVariant(0);
        QTest::newRow("int 7") << int(TFieldType::Integer) << QVariant(7) << QVariant(0);
        QTest::newRow("bool null") << int(TFieldType::Boolean) << QVariant() << QVariant(true);
        QTest::newRow("bool true") << int(TFieldType::Boolean) << QVariant(true) << QVariant(false);
    }
    void toggledValues()
    {
        QFETCH(int, type);
        QFETCH(QVariant, before);
        QFETCH(QVariant, after);
        // Every row builds its own one-field dataset of the given type and size 1, and calls
        // Toggled directly.
        TEnhClientDataset d(nullptr);
        d.AddFieldDef(QStringLiteral("F"), TFieldType(type), 1);
        d.CreateDataSet();
        QCOMPARE(TDataSetModel::Toggled(d.FieldByName(QStringLiteral("F")), before), after);
    }
};

QTEST_MAIN(TestBinding)
#include "test_binding.moc"
