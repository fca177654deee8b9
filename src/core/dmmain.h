#pragma once

#include <QObject>
#include <QRgb>
#include <memory>

namespace varelo {

class TEnhDatabase;
class TEnhQuery;
class TEnhTable;

// The two records a pay run holds locked while it posts.
struct TPostingLock {
    std::unique_ptr<TEnhTable> parameters;       // PRMS, on (group, "1")
    std::unique_ptr<TEnhTable> transactionTypes; // ACCTRNTB, on the type named by the parameter
};

// The main data module: owns the program's database connections for the run.
class TDmMain : public QObject {
    Q_OBJECT
public:
    explicit TDmMain(QObject* parent = nullptr);
    ~TDmMain() override;

    TEnhDatabase* dbMain() const { return m_dbMain.get(); }
    // Spare connection for files in other folders; opened by whoever needs it.
    TEnhDatabase* AuxDb() const { return m_auxDb.get(); }
    // The optional article library; closed when it is absent.
    TEnhDatabase* dbStavix() const { return m_dbStavix.get(); }

    std::unique_ptr<TEnhQuery> NewQuery();
    std::unique_ptr<TEnhTable> NewTable(const QString& tableName, bool open);

    // Tries the article library at a path; leaves it closed when the file or
    // its table "farticle" is missing.
    void TryArticleLibrary(const QString& file);

    TPostingLock LockPostingParameter(int group);
    void ReleasePostingParameter(TPostingLock& lock);
    // Parameter (-5, "1") as the report line colour of the global data; black when absent.
    QRgb LoadReportLineColour();
    // The exit step: keeps COUNTERS."aa" of "PrsTrn" at least FAUTOINC's number.
    void UpdateLegacyCounter();

private:
    std::unique_ptr<TEnhDatabase> m_dbMain, m_auxDb, m_dbStavix;
};

TDmMain* DmMain();
void SetDmMain(TDmMain* dm);

} // namespace varelo
