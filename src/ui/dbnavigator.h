#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QToolBar;

namespace varelo {

class TEnhDataSet;
class TEnhDataSource;

// Writes what the control with the keyboard focus holds and has not written
// yet, as leaving it would: the typed text of a bound box, the open editor of
// a grid cell (a list still dropped down closes on the entry it shows). False
// when it was refused: the message has been shown and the focus stays there.
// Every save of a record runs this first, so that saving from the keyboard
// and from the tool bar take the same value.
bool SubmitFocusedControl();

// The record navigator of a window's tool bar: first, previous, next, last,
// new, delete, change, save, cancel and refresh on the dataset behind a data
// source, which a window may switch (for instance to the grid with the focus).
// Buttons follow the dataset's state; errors go to the error handler. Each
// button with a key shows the key in its hint ("Αποθήκευση (Ctrl+S)").
class TDBNavigator : public QObject {
    Q_OBJECT
public:
    explicit TDBNavigator(QToolBar* toolBar, QObject* parent = nullptr);

    TEnhDataSource* DataSource() const { return m_source; }
    void SetDataSource(TEnhDataSource* source);

    QAction *actFirst, *actPrior, *actNext, *actLast, *actInsert, *actDelete, *actEdit, *actPost, *actCancel,
        *actRefresh;

    // Updates which buttons are enabled.
    void UpdateButtons();

private:
    TEnhDataSet* DataSet() const;
    void Run(void (TEnhDataSet::*operation)());
    void PostRecord();
    void DeleteRecord();

    QPointer<TEnhDataSource> m_source;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace varelo
