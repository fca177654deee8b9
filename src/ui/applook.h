#pragma once

class QApplication;

namespace varelo {

// The program's look, the same on every system: the Fusion style, the font
// "DejaVu Sans" 9 pt, Greek number and date conventions for the toolkit's own
// controls and a tool-tip delay of 200 ms.
void SetupApplicationLook(QApplication& app);

} // namespace varelo
