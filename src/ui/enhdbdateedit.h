#pragma once

#include "dbdlgedit.h"

class QDate;

namespace varelo {

class TEnhPopupCalendar;

// A bound date box: typed as "dd/mm/yyyy" through the mask "!99/99/9999;1; "
// (or the field's own edit mask), with a pop-up calendar on its button, F4 or
// Alt+Down. The calendar opens under the box on the date typed, or on today
// when the text is not a date; Return takes the highlighted day, Escape or a
// click in the box closes it. A chosen date goes into the box and the field,
// unless the box is read-only or unbound.
class TEnhDBDateEdit : public TDBDlgEdit {
    Q_OBJECT
public:
    explicit TEnhDBDateEdit(QWidget* parent = nullptr);

    void DropDown();
    void CloseUp();
    bool IsDroppedDown() const;
    // The pop-up, made on first use.
    TEnhPopupCalendar* Calendar();

    // Takes a date as if chosen in the calendar.
    void SetDateFromCalendar(const QDate& date);

protected:
    void DoButtonClick() override;
    QString EditMaskFor(const TField* field) const override;

private:
    TEnhPopupCalendar* m_calendar = nullptr;
};

} // namespace varelo
