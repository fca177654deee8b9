#pragma once

#include "sessioncontext.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace varelo {

class TEnhDatabase;
class TEnhTable;

// The company every installation starts with; it can never be deleted.
constexpr int InitialCompanyCode = 32767;

// Registry indexes of the company-owned tables and of the companies themselves.
constexpr int CompaniesRegistryIndex = 6;

// Reports the step a long operation has reached ("" when it is done).
using TProgress = std::function<void(const QString& step)>;

// The main window's status line, for work started from a child window that
// must show its steps there. The application sets it when the main window
// exists; unset, nothing is shown.
TProgress& StatusLineHook();

// One line of the company list.
struct TCompanyRow {
    int code = 0;
    QString name;
    QDate inDate;
};

// The companies whose books are kept, and what creating and deleting one
// means for the rest of the data. The supervisor checks are those of the
// context's user, and "the current company" is the context's (by default
// the run's).
class TCompanies {
public:
    explicit TCompanies(TEnhDatabase* db, TContextSource context) : m_db(db), m_context(std::move(context)) {}

    bool Exists(int code) const;
    QString Name(int code) const;
    // Every company in code order.
    QList<TCompanyRow> List() const;

    // A code a new company may take: positive (0 holds the partners, negative
    // numbers name parameter groups) and not in use.
    void CheckNewCode(int code) const;
    // Creates a company dated today with a copy of another company's
    // parameter rows (normally those of the current company); one transaction.
    void CreateCompany(int code, const QString& name, int copyParametersFrom);
    // Copies every parameter row of one company to another; returns the rows copied.
    int CopyParameters(int fromCompany, int toCompany);

    // Whether the company has any row in the tables of its books.
    bool HasMovements(int code) const;
    // The refusals of a company deletion, in order: supervisor, initial
    // company, current company, a company with movements.
    void CheckMayDelete(int code) const;
    // Deletes the company's parameter rows, the company and its attachments,
    // in one transaction, after CheckMayDelete.
    void DeleteCompany(int code);

    // Deletes every movement of a company other than the current one: its
    // documents with their material lines, cash rows, securities, bank
    // movements and partners, with the attachments of all of them. One
    // transaction: a failure leaves everything as it was. Supervisors only.
    void DeleteMovements(int code, const TProgress& progress = {});

    // Attached files of a company.
    int AttachmentCount(int code) const;

    // Makes a companies table follow these rules: a new row is dated today;
    // saving a new company checks its code and copies the current company's
    // parameters in the same transaction as the insert; deleting a company
    // is DeleteCompany. The run's current user and company at the time of
    // each change decide.
    void InstallOn(TEnhTable* companies);

private:
    QString Sql(const char* text) const;
    void CheckSupervisor() const;
    TEnhDatabase* m_db;
    TContextSource m_context;
};

// The company changes only while no child window is open: open windows keep
// the records of the company they were opened for.
bool MaySelectCompany(int openChildWindows);

// Makes a company the one worked on: refuses while child windows are open or
// when the company no longer exists, gives it its missing parameter rows, sets
// the session's company and its current-company-only flag. Returns
// the text of the main window's company panel, "<code> : <name>".
QString SelectWorkingCompany(TEnhDatabase* db, int companyCode, int openChildWindows, TSessionContext& session);
// The same without the open-window refusal, for a window that moves the
// work to the company of its record (settling a document of another company).
QString SetWorkingCompany(TEnhDatabase* db, int companyCode, TSessionContext& session);

} // namespace varelo
