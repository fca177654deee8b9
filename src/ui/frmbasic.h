#pragma once

#include "enhanceform.h"

#include <QRect>
#include <QSize>
#include <memory>
#include <optional>

class QAction;
class QKeySequence;
class QSettings;
class QToolBar;
class QVBoxLayout;

namespace varelo {

// A window placement as read from the settings file; an absent key is empty.
struct TStoredPlacement {
    int state = 0; // "WState": 0 normal, 2 maximised
    std::optional<int> left, top, width, height;
};

// Where a window in the normal state goes, given what was stored, the screen
// size and the window's current (designed) geometry. Left at most screen width
// - 100, and 0 when the window would end left of the screen; top at most screen
// height - 100, and 10 when its bottom would be above 10; width at least 100;
// a stored height of 0 (or none) keeps the designed size.
QRect ClampPlacement(const TStoredPlacement& stored, QSize screen, QRect current);

// Adds the action's key to its hint: "Αποθήκευση (Ctrl+S)". An action without
// a key, or whose hint shows it already, stays as it is.
void ShowShortcutInHint(QAction* action);
// Gives a window's action its key: it works wherever the focus is in that
// window (and in no other child window), and its hint shows it.
void SetWindowShortcut(QWidget* window, QAction* action, const QKeySequence& key);

// Base of the card and list windows: the standard tool bar "tlbStd" whose first
// button closes the window (the buttons' hints show their keys), and the window's placement kept in the per-user
// settings file under the section IniSection().
class TFrmBasic : public TEnhanceForm {
    Q_OBJECT
public:
    explicit TFrmBasic(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~TFrmBasic() override;

    QToolBar* tlbStd = nullptr;
    QAction* actClose = nullptr;

    // Section of the settings file; empty switches persistence off.
    virtual QString IniSection() const { return {}; }
    // Read when the window first shows (a constructor cannot reach the
    // subclass's section name); written when the window closes.
    virtual void LoadPlacement();
    virtual void SavePlacement();
    // The per-user settings file, or nothing when IniSection() is empty.
    virtual std::unique_ptr<QSettings> OpenSettingsFile() const;

protected:
    // Where the window's own controls go, below the tool bar.
    QVBoxLayout* MainLayout() const { return m_layout; }
    void showEvent(QShowEvent* event) override;
    void WindowClosing() override;

private:
    QVBoxLayout* m_layout = nullptr;
    bool m_placementLoaded = false;
    bool m_hintsShown = false;
};

} // namespace varelo
