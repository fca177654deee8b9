/*
 * Keeps the one global TDmMain pointer and the module's three connections: the main one, a spare,
 * and the read-only article library. NewQuery and NewTable always work on the main connection.
 * LockPostingParameter puts two records into edit, and ReleasePostingParameter cancels those edits
 * and frees the tables.
 */
#include "dmmain.h"

#include "colors.h"

#include "data/enhdatabase.h"
#include "data/enhquery.h"
#include "data/enhtable.h"
#include "data/vareloerror.h"

#include <QFileInfo>

namespace varelo {

namespace {
// Set by SetDmMain; the destructor clears it only when it still points at the module being
// destroyed, so a module set later stays.
TDmMain* g_dmMain = nullptr;
}

TDmMain* DmMain() { return g_dmMain; }
void SetDmMain(TDmMain* dm) { g_dmMain = dm; }

TDmMain::TDmMain(QObject* parent)
    : QObject(parent), m_dbMain(std::make_unique<TEnhDatabase>(QStringLiteral("dbMain"))),
      m_auxDb(std::make_unique<TEnhDatabase>(QStringLiteral("AuxdbMain"))),
      m_dbStavix(std::make_unique<TEnhDatabase>(QStringLiteral("dbStavix")))
{
}

TDmMain::~TDmMain()
{
    if (g_dmMain == this)
        g_dmMain = nullptr;
}

std::unique_ptr<TEnhQuery> TDmMain::NewQuery() { return m_dbMain->NewQuery(); }

std::unique_ptr<TEnhTable> TDmMain::NewTable(const QString& tableName, bool open)
{
    return m_dbMain->NewTable(tableName, open);
}

void TDmMain::TryArticleLibrary(const QString& file)
{
    // Any library opened earlier is closed first, so a bad or missing file leaves no library
    // rather than the previous one.
    m_dbStavix->Close();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    TConnectionInfo info;
    info.engine = TEngine::SQLite;
    info.file = file;
    info.readOnly = true;
    try {
        m_dbStavix->Open(info);
        if (!m_dbStavix->TableExists(QStringLiteral("farticle")))
            m_dbStavix->Close();
    } catch (const VareloError&) {
        m_dbStavix->Close(); // the program works without the library
    }
}

// Takes the parameter row (group, "1"), whose PrmVal names an ACCTRNTB code, and puts both rows
// into edit in that order. Any failure, including the two refusals, cancels the edits already open
// and frees the tables before rethrowing, so the caller gets both records or neither.
TPostingLock TDmMain::LockPostingParameter(int group)
{
    TPostingLock lock;
    try {
        lock.parameters = NewTable(QStringLiteral("PRMS"), true);
        if (!lock.parameters->FindKey({group, QStringLiteral("1")}))
            throw VareloError(QStringLiteral("Δεν έχει οριστεί η παράμετρος κίνησης μισθοδοσίας"));
        lock.parameters->Edit();
        const QString code = lock.parameters->FieldByName(QStringLiteral("PrmVal"))->AsString();
        lock.transactionTypes = NewTable(QStringLiteral("ACCTRNTB"), true);
        if (!lock.transactionTypes->FindKey({code}))
            throw VareloError(QStringLiteral("Δεν βρέθηκε ο κωδικός κίνησης \"%1\"").arg(code));
        lock.transactionTypes->Edit();
    } catch (...) {
        ReleasePostingParameter(lock);
        throw;
    }
    return lock;
}

void TDmMain::ReleasePostingParameter(TPostingLock& lock)
{
    // Works on a partly filled or already released lock: null tables are skipped, and open edits
    // are cancelled, never posted.
    for (auto* table : {&lock.parameters, &lock.transactionTypes}) {
        if (*table && (*table)->IsEditing())
            (*table)->Cancel();
        table->reset();
    }
}

QRgb TDmMain::LoadReportLineColour()
{
    // Black unless the main connection is open and row (-5, "1") exists; black is also the
    // fallback handed to ColourFromStored.
    QRgb colour = qRgb(0, 0, 0);
    if (m_dbMain->Connected()) {
        auto prms = NewTable(QStringLiteral("PRMS"), true);
        if (prms->FindKey({-5, QStringLiteral("1")}))
            colour = ColourFromStored(prms->FieldByName(QStringLiteral("PrmVal"))->AsString(), colour);
    }
    return colour;
}

void TDmMain::UpdateLegacyCounter()
{
    if (!m_dbMain->Connected() || !m_dbMain->TableExists(QStringLiteral("Counters")) ||
        !m_dbMain->TableExists(QStringLiteral("FAutoInc")))
        return;
    auto counters = NewTable(QStringLiteral("Counters"), true);
    auto numbers = NewTable(QStringLiteral("FAutoInc"), true);
    if (!counters->FindKey({QStringLiteral("PrsTrn")}) || !numbers->FindKey({QStringLiteral("PrsTrn")}))
        return;
    const int last = numbers->FieldByName(QStringLiteral("autoinc"))->AsInteger();
    // Only raises the counter, e.g. aa 10 with autoinc 12 becomes 12, while aa 15 stays 15.
    // Missing tables or rows change nothing.
    if (counters->FieldByName(QStringLiteral("aa"))->AsInteger() < last) {
        counters->Edit();
        counters->FieldByName(QStringLiteral("aa"))->SetValue(last);
        counters->Post();
    }
}

} // namespace varelo
