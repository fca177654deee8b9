#pragma once

#include <QCalendarWidget>
#include <QDate>
#include <QFrame>
#include <QPointer>
#include <QRect>

namespace varelo {

// Where a pop-up of popupSize goes for a control occupying anchorRect (both in
// global coordinates) on a screen whose usable area is screenRect: its top-left
// corner just under the control; above the control instead when it would reach
// below the screen; moved sideways so that it stays inside the screen.
QPoint PopupPosition(const QRect& anchorRect, const QSize& popupSize, const QRect& screenRect);

// The date a calendar opens on for the text of a box or cell: the date typed
// ("dd/mm/yyyy", blanks of the edit mask allowed), or today when the text is
// not a date.
QDate CalendarStartDate(const QString& typedText);

// The program's month calendar: Greek month and day names, weeks starting on
// Monday, today in bold. A click on a day, Return or a double click choose the
// highlighted date (dateChosen).
class TEnhCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit TEnhCalendar(QWidget* parent = nullptr);

    // Highlights a date (today when invalid) and shows its month.
    void SetDate(const QDate& date);
    QDate Date() const { return selectedDate(); }

Q_SIGNALS:
    void dateChosen(const QDate& date);
};

// A frameless pop-up holding a TEnhCalendar, shown under a control (a date box,
// a grid cell). While it is open every key goes to it: the arrows move the
// highlighted day, Page Up/Down the month, Return takes the highlighted date,
// Escape closes without choice. A click outside or losing the focus closes it
// without choice too; a click on the anchor itself only closes it.
//
// Created once by its owner and reused:
//     m_calendar = new TEnhPopupCalendar(this);
//     connect(m_calendar, &TEnhPopupCalendar::dateChosen, this, &X::DateChosen);
//     m_calendar->Popup(this, QRect(mapToGlobal(QPoint()), size()), CalendarStartDate(text()));
class TEnhPopupCalendar : public QFrame {
    Q_OBJECT
public:
    explicit TEnhPopupCalendar(QWidget* parent = nullptr);

    // Opens on `start` (today when invalid), placed by PopupPosition under
    // anchorRectGlobal on the anchor's screen. Opening while open moves it.
    void Popup(QWidget* anchor, const QRect& anchorRectGlobal, QDate start);
    // Closes without choice (nothing happens when closed).
    void ClosePopup();
    bool IsOpen() const { return isVisible(); }

    TEnhCalendar* Calendar() const { return m_calendar; }
    QWidget* Anchor() const { return m_anchor; }

    // Takes a date as if the user had chosen it: emits dateChosen and closes.
    void Choose(const QDate& date);

Q_SIGNALS:
    // A date was chosen; the pop-up is already closed.
    void dateChosen(const QDate& date);
    // The pop-up closed without a choice (Escape, a click outside, focus lost).
    void closedWithoutChoice();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Return and Escape, wherever inside the pop-up they are pressed.
    bool HandleKey(QKeyEvent* event);

    TEnhCalendar* m_calendar;
    QPointer<QWidget> m_anchor;
    QRect m_anchorRect;
    bool m_chosen = false;
};

} // namespace varelo
