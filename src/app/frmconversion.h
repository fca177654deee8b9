#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace varelo {

// The question before the data are converted to this version: a supervisor
// may go on ("Συνέχεια") or stop ("Κλείσιμο") to take a back-up first; an
// ordinary user is told that only a supervisor may convert, and the program
// stops.
class TFrmConversion : public QDialog {
    Q_OBJECT
public:
    explicit TFrmConversion(bool supervisor, QWidget* parent = nullptr);

    QPlainTextEdit* edText = nullptr;
    QPushButton* btnContinue = nullptr;
    QPushButton* btnClose = nullptr;
};

// Runs the dialog; true for "Συνέχεια".
bool AskConversion(bool supervisor, QWidget* parent = nullptr);

} // namespace varelo
