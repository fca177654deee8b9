#pragma once

#include "ui/frmbasic.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace varelo {

class TDBNavigator;
class TDmUsers;
class TEnhDBEdit;
class TEnhDBGrid;
class TEnhDataSource;
class TEnhDatabase;
class TEnhTable;
class TUsers;

// "Χρήστες εφαρμογής": supervisors keep the users and their rights; every
// user changes his own name and password. Users are changed only through the
// user dialog; rights in the lower grid, by supervisors only.
class TFrmUsers : public TFrmBasic {
    Q_OBJECT
public:
    // Its rows belong to no company.
    TCompanyFollow CompanyFollow() const override { return TCompanyFollow::Unaffected; }
    explicit TFrmUsers(TEnhDatabase* db, QWidget* parent = nullptr);

    QString IniSection() const override { return QStringLiteral("FrmUsers"); }

    // Whether the window could start (false: the current user is missing and
    // the window closes).
    bool Ready() const { return m_ready; }

    // The operations of the grid and the navigator, as the user starts them.
    void InsertUser();
    void EditUser();
    void DeleteUser();

    QLabel* lblUser = nullptr;
    TEnhDBGrid* grdUsers = nullptr;
    TEnhDBGrid* grdRights = nullptr;
    TDBNavigator* navigator = nullptr;
    TEnhTable* Users() const { return m_users; }
    TEnhTable* Rights() const { return m_rights; }

    // Runs the user dialog on a view of the users table; replaceable in tests.
    static std::function<bool(TEnhTable* view, bool supervisorBox, QWidget* parent)>& UserDialogRunner();

protected:
    void WindowClosing() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowCurrentUser();
    void AfterUserSaved(int id);

    TEnhDatabase* m_db;
    TDmUsers* m_dm;
    TEnhTable* m_users = nullptr;
    TEnhTable* m_rights = nullptr;
    TEnhDataSource* m_usersSource = nullptr;
    TEnhDataSource* m_rightsSource = nullptr;
    bool m_ready = false;
};

// "Στοιχεία χρήστη": login name, full name, supervisor box, password.
class TFrmUserDlg : public QDialog {
    Q_OBJECT
public:
    TFrmUserDlg(TEnhTable* view, bool supervisorBox, QWidget* parent = nullptr);

    TEnhDBEdit* edLogin = nullptr;
    TEnhDBEdit* edName = nullptr;
    QCheckBox* chkSupervisor = nullptr;

    // Saves the row under the users rules of its table.
    bool TrySave();
    void ChangePassword(const QString& password, const QString& confirmation);

private:
    TEnhTable* m_view;
    TEnhDataSource* m_source;
};

// "Κωδικός ασφαλείας χρήστη": the password twice.
class TFrmPasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPasswordDlg(QWidget* parent = nullptr);
    QLineEdit* edPassword = nullptr;
    QLineEdit* edConfirm = nullptr;
};

// Opens the users window (one at a time).
void OpenUsersWindow();

} // namespace varelo
