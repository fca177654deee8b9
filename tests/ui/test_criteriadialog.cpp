/*
 * Checks the criteria dialog's buttons, focus order and keyboard handling through a subclass that
 * counts OK presses and may refuse to accept. Each test shows its dialog as the active window,
 * because key clicks go to the focused box and the dialog's default button.
 */
#include "support/uitest.h"
#include "ui/criteriadialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace varelo;

namespace {

// A criteria dialog with one box; it accepts only when `acceptOk`.
class TSampleCriteria : public TCriteriaDialog {
public:
    // The text passed to the base class becomes the OK button's caption, as buttonsAndFocus
    // checks.
    explicit TSampleCriteria(bool acceptOk) : TCriteriaDialog(QStringLiteral("Εφαρμογή")), m_acceptOk(acceptOk)
    {
        edCode = new QLineEdit(this);
        // The box is added to Body before the dialog is shown, so it takes the first focus and Tab
        // leads from it to the OK button.
        Body()->addWidget(edCode);
    }
    QLineEdit* edCode = nullptr;
    int okCount = 0;

protected:
    void OkClicked() override
    {
        ++okCount;
        // Only the base OkClicked accepts and hides the dialog. Skipping it leaves the dialog
        // open, which okThatRefusesKeepsTheDialog relies on.
        if (m_acceptOk) TCriteriaDialog::OkClicked();
    }

private:
    bool m_acceptOk;
};

} // namespace

class TestCriteriaDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void buttonsAndFocus()
    {
        TSampleCriteria d(true);
        QCOMPARE(d.OkButton()->text(), QStringLiteral("Εφαρμογή"));
        QCOMPARE(d.CancelButton()->text(), QStringLiteral("Ακυρο"));
        QCOMPARE(d.CancelButton()->objectName(), QStringLiteral("btnCancel"));
        QVERIFY(d.OkButton()->isDefault());
        QVERIFY(ShowActive(d));
        // The criteria come first, the buttons after them.
        QCOMPARE(QApplication::focusWidget(), d.edCode);
        QTest::keyClick(d.edCode, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), d.OkButton());
    }

    void enterAccepts()
    {
        TSampleCriteria d(true);
        QVERIFY(ShowActive(d));
        d.edCode->setFocus();
        // Return in the line edit reaches the default OK button, so okCount rises and the dialog
        // closes accepted.
        QTest::keyClick(d.edCode, Qt::Key_Return);
        QCOMPARE(d.okCount, 1);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(!d.isVisible());
    }

    void escCancels()
    {
        TSampleCriteria d(true);
        QVERIFY(ShowActive(d));
        d.edCode->setFocus();
        // Escape rejects the dialog without ever calling OkClicked.
        QTest::keyClick(d.edCode, Qt::Key_Escape);
        QCOMPARE(d.okCount, 0);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(!d.isVisible());
    }

    void okThatRefusesKeepsTheDialog()
    {
        TSampleCriteria d(false);
        QVERIFY(ShowActive(d));
        d.edCode->setFocus();
        // The keypad's Enter works as Return does: OkClicked runs once, but here it refuses, so
        // the dialog stays visible.
        QTest::keyClick(d.edCode, Qt::Key_Enter);
        QCOMPARE(d.okCount, 1);
        QVERIFY(d.isVisible());
        d.CancelButton()->click();
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestCriteriaDialog)
#include "test_criteriadialog.moc"
