#pragma once

#include <QDialog>

class QCheckBox;
class QTableWidget;

namespace varelo {

class TDmDocuments;

// "Τιμή Υλικού (<code> - <description>)": earlier unit prices of a material
// line's code from the same supplier, newest first; "Ολοι οι προμηθευτές"
// shows the lines of every supplier whose code maps to the same material.
// It only informs.
class TFrmUnitPrice : public QDialog {
    Q_OBJECT
public:
    TFrmUnitPrice(TDmDocuments* dm, const QString& supplier, const QString& materialCode,
                  const QString& description, int exceptInvId, QWidget* parent = nullptr);

    void Fill();

    QCheckBox* chkAllSuppliers = nullptr;
    QTableWidget* grdPrices = nullptr;

private:
    TDmDocuments* m_dm;
    QString m_supplier;
    QString m_materialCode;
    int m_exceptInvId;
};

} // namespace varelo
