#pragma once

#include "money/dmdocuments.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace varelo {

// "Παραστατικά με ίδιο Πρόσωπο, Σειρά και Αριθμό": the stored documents with
// the person, series and number of the one being saved. "Συνέχεια" saves,
// "Ακυρο" cancels the save.
class TFrmTransactionsList : public QDialog {
    Q_OBJECT
public:
    TFrmTransactionsList(const QString& person, const QString& series, const QVariant& number,
                         const QList<TDuplicateDocument>& others, QWidget* parent = nullptr);

    QTableWidget* grdList = nullptr;
    QPushButton* btnContinue = nullptr;
    QPushButton* btnCancel = nullptr;
};

// Shows the dialog; true when the user goes on with the save. Replaceable in
// tests.
using TDuplicatesQuestion = std::function<bool(QWidget* parent, const QString& person, const QString& series,
                                               const QVariant& number, const QList<TDuplicateDocument>& others)>;
TDuplicatesQuestion& DuplicatesQuestion();

} // namespace varelo
