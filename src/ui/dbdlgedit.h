#pragma once

#include "enhdbedit.h"

#include <functional>

class QToolButton;

namespace varelo {

// A bound line edit with a button at its right edge (a picker, a calendar).
// The button, F4 and Alt+Down call ButtonClick; the button takes no focus, so
// the typing stays in the box.
class TDBDlgEdit : public TEnhDBEdit {
    Q_OBJECT
public:
    explicit TDBDlgEdit(QWidget* parent = nullptr);

    // Called by the button; an error it raises goes to the error handler.
    std::function<void(TDBDlgEdit*)> OnButtonClick;
    // Does what pressing the button does.
    void ButtonClick();

    QToolButton* Button() const { return m_button; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // What the button does; by default calls OnButtonClick.
    virtual void DoButtonClick();
    // Sets the glyph of the button: a down arrow by default.
    void SetButtonIcon(const QIcon& icon);
    // Room kept free for the subclass between the text and the button.
    void SetInnerMargin(int pixels);
    int ButtonWidth() const;

    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceButton();

    QToolButton* m_button;
    int m_innerMargin = 0;
};

} // namespace varelo
