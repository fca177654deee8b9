#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "data/enhdatasource.h"

class QWidget;

namespace varelo {

class TField;

// The caption a window gives a control: the text of the label whose buddy it
// is, else of the label beside it (to its left in a grid layout, its row's
// label in a form layout); mnemonic "&", a closing ":" and the line breaks of
// a caption ("~") taken out. Empty when the control has no label.
QString ControlCaption(const QWidget* control);
// The name messages give the field a control edits: the field's own label,
// else the control's caption, else the field's name.
QString FieldCaption(const TField* field, const QWidget* control);

// Binds one control to one field of the dataset behind a data source; every
// bound control of the program works through one of these.
//
// The control:
//  - shows the field's value in OnDataChange (called when the record moves,
//    is read again, or the field changes);
//  - calls Modified() when the user changes its text: the record goes into
//    edit (rights, locks and the dataset's own checks apply then) and counts
//    as changed;
//  - writes its value to the field in OnUpdateData, which runs when the
//    control calls UpdateRecord() (on leaving it, on Enter) and before the
//    dataset posts;
//  - on an error from the field (its OnValidate, a conversion), the record
//    keeps the control's text and the error goes to the error handler.
//
// A control usually sets its handlers after binding, so the value shown at
// binding time may have gone to no handler: the link shows the field once
// more when the control (the link's parent widget) is first shown, so that
// the first paint already shows the record.
class TFieldDataLink : public QObject {
    Q_OBJECT
public:
    explicit TFieldDataLink(QObject* parent = nullptr);
    ~TFieldDataLink() override;

    TEnhDataSource* DataSource() const { return m_source; }
    void SetDataSource(TEnhDataSource* source);
    QString FieldName() const { return m_fieldName; }
    void SetFieldName(const QString& name);

    TEnhDataSet* DataSet() const;
    TField* Field() const; // null while the dataset is closed or lacks the field
    bool Active() const { return Field() != nullptr; }

    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // The field may be changed through this control.
    bool CanModify() const;
    bool Editing() const;

    // Puts the record into edit; false when it may not be changed.
    bool Edit();
    // The user changed the control's text.
    void Modified();
    bool IsModified() const { return m_modified; }
    // Shows the field's value again and forgets the typed text (Escape).
    void Reset();
    // Writes the control's pending value to the field.
    void UpdateRecord();

    std::function<void()> OnDataChange;
    std::function<void()> OnUpdateData;
    std::function<void()> OnEditingChange;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Rebind();
    void DataChange();

    QPointer<TEnhDataSource> m_source;
    QPointer<TEnhDataSet> m_dataset;
    QString m_fieldName;
    bool m_readOnly = false;
    bool m_modified = false;
    bool m_updating = false;
    bool m_shown = false; // the control has been shown once
    QList<QMetaObject::Connection> m_connections;
    QMetaObject::Connection m_sourceConnection;
};

} // namespace varelo
