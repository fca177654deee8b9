#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QToolBar;

namespace varelo {

class TEnhDataSet;
class TEnhDataSource;

// The record navigator of a window's tool bar: first, previous, next, last,
// new, delete, change, save, cancel and refresh on the dataset behind a data
// source, which a window may switch (for instance to the grid with the focus).
// Buttons follow the dataset's state; errors go to the error handler.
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
    void DeleteRecord();

    QPointer<TEnhDataSource> m_source;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace varelo
