#pragma once

#include "data/enhdataset.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

namespace varelo {

class TDataModule;

// How an open window takes a change of the working company.
enum class TCompanyFollow {
    Unaffected, // its rows belong to no company
    Follows,    // it reads its rows again (CompanyChanged)
    Closes,     // it closes, asking about unsaved changes
};

// Base of every window of the program. Guards closing: datasets of the window
// that hold unsaved changes are either cancelled, after asking, or keep the
// window open. The window works as an MDI child as well as on its own.
class TEnhanceForm : public QWidget {
    Q_OBJECT
public:
    explicit TEnhanceForm(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    // Tears the window down in one order, so that no window deletes or
    // disconnects by hand: the window's hooks come off, the signals of the
    // datasets it shows into the window are cut, helper objects (record
    // navigators), the child widgets (bound controls, grids) and the data
    // sources go, and last the data modules the window took over close and
    // delete their datasets.
    ~TEnhanceForm() override;

    // The window's handlers on datasets it does not own (its module's);
    // removed first when the window goes.
    TEventGuards& Hooks() { return m_hooks; }
    // Takes over the data module the window shows; its datasets join the
    // close guard. Returns the module.
    template <class TModule>
    TModule* Adopt(std::unique_ptr<TModule> module)
    {
        TModule* m = module.get();
        AdoptModule(std::unique_ptr<TDataModule>(std::move(module)));
        return m;
    }
    void AdoptModule(std::unique_ptr<TDataModule> module);

    // Datasets the guard watches beside the window's own children (datasets
    // and data sources found among the window's QObject descendants).
    void RegisterDataSet(TEnhDataSet* dataset);
    void UnregisterDataSet(TEnhDataSet* dataset);

    // Datasets in edit or insert state with modifications.
    QList<TEnhDataSet*> PendingDataSets() const;
    bool HasPendingChanges() const { return !PendingDataSets().isEmpty(); }

    // Decides whether the window may close. The default is the guard; a window
    // with its own rule overrides it (and may call CloseGuard itself).
    virtual bool CloseQuery();
    // No pending changes: true. Otherwise asks "Εχουν γίνει αλλαγές. Να ακυρωθούν;";
    // Yes cancels every pending edit and gives true, No gives false.
    bool CloseGuard();

    // How the window takes a change of the working company while it is open;
    // a window that does not say closes, so that none shows another
    // company's rows as the working company's.
    virtual TCompanyFollow CompanyFollow() const { return TCompanyFollow::Closes; }
    // The working company changed: a window that follows it reads its rows.
    virtual void CompanyChanged() {}

    // Closes the window as the user sees it: the MDI frame around it, or the
    // window itself.
    void CloseWindow();
    // The widget that carries the window's frame: its MDI sub-window, or itself.
    QWidget* FrameWidget();

    // Result of a modal run (see ExecModal in windowmodel.h); setting a non-zero
    // value closes the window, as an OK or Cancel button does.
    int ModalResult() const { return m_modalResult; }
    void SetModalResult(int result);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape that no control took (a bound control with nothing typed in it)
    // cancels the edit of that control's record: at once when nothing was
    // changed, after asking "Εχουν γίνει αλλαγές. Να ακυρωθούν;" (No being the
    // default) when something was.
    void keyPressEvent(QKeyEvent* event) override;
    // Called once the close is accepted, before the window goes.
    virtual void WindowClosing() {}

private:
    QList<QPointer<TEnhDataSet>> m_registered;
    TEventGuards m_hooks;
    std::vector<std::unique_ptr<TDataModule>> m_modules;
    int m_modalResult = 0;
};

} // namespace varelo
