#pragma once

#include <QStringList>
#include <functional>

class QToolBar;
class QToolButton;
class QWidget;

namespace varelo {

// Adds the "Ταξινόμηση" drop-down to a tool bar: one entry per caption, the
// one at `current` marked. Choosing an entry calls `choose` with its position
// through the error handler, with `window` as the owner of its messages.
QToolButton* AddSortButton(QToolBar* bar, QWidget* window, const QStringList& captions, int current,
                           std::function<void(int)> choose);
// Marks the entry at `index` as the order in force.
void MarkSort(QToolButton* button, int index);

} // namespace varelo
