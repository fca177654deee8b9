#pragma once

class QSettings;

namespace varelo {

class TEnhDBGrid;

// The order and widths of a grid's columns as some windows keep them in
// their section of the settings file: for each place i from 0, "Column%d"
// the field name and "Column%dWidth" its width. The settings object is
// already in the window's group.
void LoadColumnSettings(QSettings& settings, TEnhDBGrid* grid);
void SaveColumnSettings(QSettings& settings, TEnhDBGrid* grid);

} // namespace varelo
