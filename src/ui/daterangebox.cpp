/*
 * Builds the date-bound group of a criteria dialog in one call. It creates a group box with a
 * two-row grid, adds a date box bound to each given field, and returns the widget pointers in a
 * TDateRange. A local helper builds each row and fills the struct's pointers through references.
 */
#include "daterangebox.h"

#include "enhdbdateedit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace varelo {

TDateRange AddDateRange(QWidget* parent, const QString& title, TEnhDataSource* source, const QString& fromField,
                        const QString& toField, bool ticks)
{
    TDateRange r;
    r.box = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(r.box);
    auto row = [&](int at, const QString& label, const char* tickName, const char* editName, const QString& field,
                   QCheckBox*& tick, TEnhDBDateEdit*& edit) {
        edit = new TEnhDBDateEdit(r.box);
        edit->setObjectName(QLatin1String(editName));
        edit->Bind(source, field);
        // Width is held between 115 and 130 pixels, so the boxes neither shrink under a date nor
        // stretch with the dialog.
        edit->setMinimumWidth(115);
        edit->setMaximumWidth(130);
        // With ticks, the check box is the row's caption and starts ticked. Without them, a label
        // takes its place with the date box as its buddy, and the tick pointer keeps its null.
        if (ticks) {
            tick = new QCheckBox(label, r.box);
            tick->setObjectName(QLatin1String(tickName));
            tick->setChecked(true);
            grid->addWidget(tick, at, 0);
        } else {
            auto* l = new QLabel(label, r.box);
            l->setBuddy(edit);
            grid->addWidget(l, at, 0);
        }
        grid->addWidget(edit, at, 1);
    };
    row(0, QStringLiteral("Από"), "chkFrom", "edFrom", fromField, r.chkFrom, r.edFrom);
    row(1, QStringLiteral("Εως"), "chkTo", "edTo", toField, r.chkTo, r.edTo);
    // Stretching the empty third column keeps both boxes at their set width, pinned to the left.
    grid->setColumnStretch(2, 1);
    return r;
}

} // namespace varelo
