#pragma once

#include <QString>

namespace varelo {

// Makes the toolkit's standard dialogs (files, printing, colours, the buttons
// of message boxes, the edit menu of text boxes) speak Greek. The program's
// own Greek texts for their common words are always installed; Qt's Greek
// catalogue qtbase_el.qm, when the folder has one, is installed after them
// and so wins where both have a text. A missing catalogue is no error.
// Returns whether the catalogue was found and loaded.
bool InstallGreekTranslations(const QString& folder);

// The same with the folder of Qt's translations on this system.
bool InstallGreekTranslations();

} // namespace varelo
