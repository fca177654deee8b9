#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace varelo {

class TEnhDatabase;

// "Εισαγωγή στην εφαρμογή": the company to work on, login name and password.
// Accepted only after a successful login, which sets the user and company of
// the run; a wrong name or password keeps the dialog open with its contents.
class TFrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit TFrmLogin(TEnhDatabase* db, QWidget* parent = nullptr);

    QComboBox* cbCompany = nullptr;
    QLineEdit* edCompanyName = nullptr;
    QLineEdit* edLogin = nullptr;
    QLineEdit* edPassword = nullptr;

    // Checks the entries; true (and the run's user set) on success.
    bool TryLogin();
    // The text of the information button.
    static QString InformationText(const QString& program, const QString& dataFolder);

private:
    void CompanyChanged();
    void BtnInfoClick();
    TEnhDatabase* m_db;
};

// "Πρώτος χρήστης της εφαρμογής": an installation without users gets its
// first supervisor here, before the first login.
class TFrmFirstUser : public QDialog {
    Q_OBJECT
public:
    explicit TFrmFirstUser(TEnhDatabase* db, QWidget* parent = nullptr);

    QLineEdit* edLogin = nullptr;
    QLineEdit* edName = nullptr;
    QLineEdit* edPassword = nullptr;
    QLineEdit* edConfirm = nullptr;

    bool TrySave();

private:
    TEnhDatabase* m_db;
};

// The whole login of a run: the first supervisor when there are no users,
// then the login dialog. False when the user cancelled.
bool RunLogin(TEnhDatabase* db);

} // namespace varelo
