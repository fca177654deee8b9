/*
 * Normalises remembered filter criteria: a document number overrides the person, project and type
 * codes, and reversed cheque dates are swapped.
 */
#include "windowchoices.h"

#include <utility>

namespace varelo {

TDocumentCriteria TDocumentCriteria::Applied() const
{
    TDocumentCriteria c = *this;
    if (c.number) {
        c.person.clear();
        c.project.clear();
        c.type.clear();
    }
    return c;
}

void TChequeCriteria::OrderDates()
{
    if (from.isValid() && to.isValid() && from > to)
        std::swap(from, to);
}

} // namespace varelo
