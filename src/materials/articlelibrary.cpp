/*
 * Reads the sibling program's article library and supports a type-ahead search over it.
 * TArticleLibrary lists the library codes and opens every article with its unit description and a
 * computed Official flag. TArticleSearch loads both once at construction and keeps the articles
 * sorted in memory by one of two field orders. Find binary-searches that order to move to the
 * nearest article, and Current and CurrentCalcCode read the row it lands on.
 */
#include "articlelibrary.h"

#include "core/fieldhelpers.h"
#include "data/enhdatabase.h"
#include "data/enhquery.h"
#include "data/greekfold.h"

namespace varelo {

namespace {

const QString LibField = QStringLiteral("LibCode3");
const QString CalcField = QStringLiteral("ArtCalcCode");
const QString OfficialField = QStringLiteral("Official");
// Compared after trimming, so a padded "@@@" is hidden too.
const QString HiddenLibrary = QStringLiteral("@@@");

// The order of the in-memory sort: the folding rule, an empty value first.
int Compare(const QVariant& stored, const QString& wanted)
{
    return CompareFolded(stored.isNull() ? QString() : stored.toString(), wanted);
}

} // namespace

bool TArticleLibrary::Connected() const
{
    // A null database and a closed one both count as not connected.
    return m_db && m_db->Connected();
}

QStringList TArticleLibrary::Libraries() const
{
    QStringList codes;
    if (!Connected())
        return codes;
    QSqlQuery q = m_db->Exec(m_db->Expand(QStringLiteral("SELECT {LibCode3} FROM {flibrary} ORDER BY {LibCode3}")));
    while (q.next()) {
        const QString code = q.value(0).toString();
        // Trimming is used only for the comparison; the code is kept as stored, padding included.
        if (code.trimmed() != HiddenLibrary)
            codes << code;
    }
    return codes;
}

std::unique_ptr<TEnhQuery> TArticleLibrary::OpenArticles() const
{
    auto articles = std::make_unique<TEnhQuery>(m_db);
    // The query comes back with no SQL; TArticleSearch opens it only when Connected is true, which
    // a null database never is.
    if (!m_db)
        return articles; // nothing to open
    articles->SetSQL(m_db->Expand(QStringLiteral(
        "SELECT a.{LibCode3} AS {LibCode3}, a.{ArtCalcCode} AS {ArtCalcCode}, a.{ArtCode} AS {ArtCode}, "
        "a.{ArtDescr} AS {ArtDescr}, a.{MesCode} AS {MesCode}, m.{MesDescription} AS {MesDescription}, "
        "a.{ArtStatus} AS {ArtStatus} FROM {farticle} a LEFT JOIN {fmeasure} m ON m.{MesCode} = a.{MesCode}")));
    articles->AddCalcField(OfficialField, TFieldType::Boolean);
    // Filled for each record from the same row's ArtStatus, so the flag is never stored.
    articles->OnCalcFields += [](TEnhDataSet* ds) {
        ds->FieldByName(OfficialField)->SetValue(IsOfficial(ds->FieldByName(QStringLiteral("ArtStatus"))->Value()));
    };
    return articles;
}

bool TArticleLibrary::IsOfficial(const QVariant& artStatus)
{
    // Status 2 gives false, 0 or 1 give true, and a null or missing status gives false.
    return artStatus.isValid() && !artStatus.isNull() && artStatus.toInt() != 2;
}

TArticleKey ArticleSearchStart(const TArticleKey& link)
{
    TArticleKey start = link;
    // Defaults apply only when the library is blank. {"", ""} becomes {"ΟΙΚ", "2000"} and {"",
    // "15"} becomes {"ΟΙΚ", "15"}, while {"ABC", ""} is left as is.
    if (start.libCode.trimmed().isEmpty()) {
        start.libCode = QStringLiteral("ΟΙΚ");
        if (start.artCode.trimmed().isEmpty())
            start.artCode = QStringLiteral("2000");
    }
    return start;
}

// ---------------------------------------------------------- TArticleSearch

TArticleSearch::TArticleSearch(TEnhDatabase* library) : TDataModule(library)
{
    const TArticleLibrary lib(library);
    m_libraries = lib.Libraries();
    // The query is released from its unique_ptr and handed to Own, so it lives as long as this
    // module.
    m_articles = lib.OpenArticles().release();
    Own(m_articles);
    // Matches the default order ByLibraryCode.
    m_articles->SetIndexFieldNames(LibField + QLatin1Char(';') + CalcField);
    // When there is no connection the query stays closed, so HasArticles is false and Find and
    // Current do nothing.
    if (lib.Connected())
        m_articles->Open();
}

bool TArticleSearch::HasArticles() const
{
    return m_articles->Active() && !m_articles->IsEmpty();
}

void TArticleSearch::SetOrder(TOrder order)
{
    m_order = order;
    // The in-memory sort keeps the current record.
    m_articles->SetIndexFieldNames(order == ByLibraryCode ? LibField + QLatin1Char(';') + CalcField
                                                          : CalcField + QLatin1Char(';') + LibField);
}

void TArticleSearch::Find(const QString& libCode, const QString& typedCode)
{
    // Normalised before the emptiness check, so a refusal from FormatArticleCode reaches the
    // caller even when there are no articles.
    const QString key = FormatArticleCode(typedCode);
    if (!HasArticles())
        return;
    const int lib = m_articles->FieldByName(LibField)->Index();
    const int calc = m_articles->FieldByName(CalcField)->Index();
    // Whether the row at a position comes before the wanted one in the order.
    auto before = [&](int position) {
        const QVariantList row = m_articles->RowAt(position);
        // In ByLibraryCode the library decides first and the code breaks ties; ByCode ignores
        // libCode entirely.
        if (m_order == ByLibraryCode) {
            const int c = Compare(row.value(lib), libCode);
            if (c != 0)
                return c < 0;
        }
        return Compare(row.value(calc), key) < 0;
    };
    // A lower-bound search for the first position where before is false. With codes A, C, E and
    // key D: mid 1 (C) is before, so lo becomes 2; mid 2 (E) is not, so hi becomes 2; the result
    // is 2 (E).
    int lo = 0, hi = m_articles->RecordCount();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (before(mid))
            lo = mid + 1;
        else
            hi = mid;
    }
    // A key after every row leaves lo equal to RecordCount, so it is clamped to the last row. With
    // A, C, E and key F, lo is 3 and the move goes to 2. HasArticles ensures at least one row, so
    // the target is never -1.
    m_articles->MoveTo(std::min(lo, m_articles->RecordCount() - 1));
}

TArticleChoice TArticleSearch::Current() const
{
    if (!HasArticles())
        return {};
    // The article code handed back is ArtCode, not the normalised ArtCalcCode; that one is read
    // through CurrentCalcCode.
    return {m_articles->FieldByName(LibField)->AsString(),
            m_articles->FieldByName(QStringLiteral("ArtCode"))->AsString(),
            m_articles->FieldByName(QStringLiteral("MesCode"))->AsString()};
}

QString TArticleSearch::CurrentCalcCode() const
{
    return HasArticles() ? m_articles->FieldByName(CalcField)->AsString() : QString();
}

} // namespace varelo
