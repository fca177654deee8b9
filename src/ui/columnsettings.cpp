/*
 * Keeps a grid's column order and widths in settings keys. Save walks the header in visual order,
 * writing each place's field name and width. Load walks the places in ascending order and moves
 * the column with the matching field to each place.
 */
#include "columnsettings.h"

#include "data/field.h"
#include "enhdbgrid.h"

#include <QHeaderView>
#include <QSettings>

namespace varelo {

void LoadColumnSettings(QSettings& settings, TEnhDBGrid* grid)
{
    if (!grid->model())
        return;
    QHeaderView* header = grid->horizontalHeader();
    const int count = grid->model()->columnCount();
    for (int i = 0; i < count; ++i) {
        const QString field = settings.value(QStringLiteral("Column%1").arg(i)).toString();
        if (field.isEmpty())
            continue;
        // Field names match case-insensitively. Earlier places are filled first, so moving a
        // column to place i leaves places 0 to i-1 as already set.
        for (int logical = 0; logical < count; ++logical) {
            const TField* f = grid->ColumnField(logical);
            if (!f || f->FieldName().compare(field, Qt::CaseInsensitive) != 0)
                continue;
            header->moveSection(header->visualIndex(logical), i);
            bool ok = false;
            const int width = settings.value(QStringLiteral("Column%1Width").arg(i)).toInt(&ok);
            // A width is applied only when it parses as an integer above zero; otherwise the
            // column keeps its current width.
            if (ok && width > 0)
                grid->setColumnWidth(logical, width);
            break;
        }
    }
}

void SaveColumnSettings(QSettings& settings, TEnhDBGrid* grid)
{
    if (!grid->model())
        return;
    QHeaderView* header = grid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        const TField* f = grid->ColumnField(logical);
        // A column without a field writes no keys for its place.
        if (!f)
            continue;
        settings.setValue(QStringLiteral("Column%1").arg(visual), f->FieldName());
        settings.setValue(QStringLiteral("Column%1Width").arg(visual), grid->columnWidth(logical));
    }
}

} // namespace varelo
