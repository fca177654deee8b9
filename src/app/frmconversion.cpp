/*
 * Shows the text ConversionText gives for the user's role in a read-only box, with a "Συνέχεια"
 * button that only a supervisor sees and a default "Κλείσιμο" button. AskConversion runs the
 * dialog modally and returns true only when "Συνέχεια" accepts it; "Κλείσιμο" or closing the
 * window rejects it and gives false.
 */
#include "frmconversion.h"

#include "housekeeping/filecheck.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace varelo {

TFrmConversion::TFrmConversion(bool supervisor, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmConversion"));
    setWindowTitle(QStringLiteral("Varelo"));
    edText = new QPlainTextEdit(ConversionText(supervisor), this);
    edText->setReadOnly(true);
    edText->setMinimumSize(420, 140);
    btnContinue = new QPushButton(QStringLiteral("Συνέχεια"), this);
    // An ordinary user has no way to accept the dialog, so AskConversion can only return false for
    // them.
    btnContinue->setVisible(supervisor);
    btnClose = new QPushButton(QStringLiteral("Κλείσιμο"), this);
    btnClose->setDefault(true);
    connect(btnContinue, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnContinue);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edText, 1);
    layout->addLayout(buttons);
}

bool AskConversion(bool supervisor, QWidget* parent)
{
    TFrmConversion dialog(supervisor, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace varelo
