/*
 * A date box built on TDBDlgEdit whose button opens a TEnhPopupCalendar under it. The calendar is
 * created on first use and then reused. A chosen date is written into the field through the same
 * edit-and-update path as typed text.
 */
#include "enhdbdateedit.h"

#include "core/formats.h"
#include "data/field.h"
#include "enhcalendar.h"
#include "errorhandler.h"
#include "fielddatalink.h"

#include <QPainter>
#include <QPixmap>

namespace varelo {

namespace {

// A small calendar sheet for the button.
QIcon CalendarIcon(const QColor& ink) {
    // Drawn in the button text colour of the box's palette, taken when the box is built.
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(ink);
    p.drawRect(1, 2, 11, 10);
    p.fillRect(1, 2, 12, 3, ink);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            p.fillRect(3 + col * 3, 7 + row * 3, 2, 2, ink);
    return QIcon(pm);
}

} // namespace

TEnhDBDateEdit::TEnhDBDateEdit(QWidget* parent) : TDBDlgEdit(parent) {
    SetButtonIcon(CalendarIcon(palette().color(QPalette::ButtonText)));
}

TEnhPopupCalendar* TEnhDBDateEdit::Calendar() {
    // The calendar is a child of the box, so it goes with the box, and it is connected only once.
    if (!m_calendar) {
        m_calendar = new TEnhPopupCalendar(this);
        connect(m_calendar, &TEnhPopupCalendar::dateChosen, this, &TEnhDBDateEdit::SetDateFromCalendar);
    }
    return m_calendar;
}

void TEnhDBDateEdit::DoButtonClick() {
    if (IsDroppedDown())
        CloseUp();
    else
        DropDown();
}

void TEnhDBDateEdit::DropDown() {
    // The anchor is the whole box in global coordinates; the calendar opens on the typed date, or
    // today.
    Calendar()->Popup(this, QRect(mapToGlobal(QPoint(0, 0)), size()), CalendarStartDate(text()));
}

void TEnhDBDateEdit::CloseUp() {
    if (m_calendar) m_calendar->ClosePopup();
}

bool TEnhDBDateEdit::IsDroppedDown() const {
    return m_calendar && m_calendar->IsOpen();
}

void TEnhDBDateEdit::SetDateFromCalendar(const QDate& date) {
    // A read-only or unbound box, or an invalid date, changes nothing, and a refused Edit leaves
    // the text as it was. The date goes in as text through UpdateRecord, so the field's checks
    // apply, and the text is selected only when the write is accepted.
    if (isReadOnly() || !Field() || !date.isValid()) return;
    bool editing = false;
    RunGuarded([&] { editing = DataLink()->Edit(); }, this);
    if (!editing) return;
    setText(FormatDate(date));
    DataLink()->Modified();
    if (UpdateRecord()) selectAll();
}

QString TEnhDBDateEdit::EditMaskFor(const TField* field) const {
    const QString own = field ? field->EditMask() : QString();
    // The field's own edit mask wins; without one this default is converted.
    return InputMaskFromEditMask(own.isEmpty() ? QStringLiteral("!99/99/9999;1; ") : own);
}

} // namespace varelo
