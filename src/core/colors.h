#pragma once

#include <QRgb>
#include <QString>

namespace varelo {

// Colours are stored in parameters as a decimal integer of the classic form:
// blue, green, red from the high byte down (0x00BBGGRR), or a negative value
// naming a system colour (0x80000000 + its index).
QRgb ColourFromStored(const QString& stored, QRgb fallback);
QString StoredFromColour(QRgb colour);

} // namespace varelo
