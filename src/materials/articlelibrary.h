#pragma once

#include "data/datamodule.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace varelo {

class TEnhDatabase;
class TEnhQuery;

// The article library of the sibling program, read only and optional: its
// libraries (flibrary), articles (farticle) and units of measure (fmeasure).
class TArticleLibrary {
public:
    // The library's connection; null or closed when there is no library.
    explicit TArticleLibrary(TEnhDatabase* db) : m_db(db) {}

    bool Connected() const;
    // The library codes in code order, without the hidden row "@@@".
    QStringList Libraries() const;
    // Every article with its unit's description (field "MesDescription") and
    // the calculated flag "Official" (IsOfficial of ArtStatus); fields
    // LibCode3, ArtCalcCode, ArtCode, ArtDescr, MesCode, ArtStatus.
    std::unique_ptr<TEnhQuery> OpenArticles() const;

    // An article is official when its status is given and is not 2.
    static bool IsOfficial(const QVariant& artStatus);

private:
    TEnhDatabase* m_db;
};

// A library and an article code.
struct TArticleKey {
    QString libCode;
    QString artCode;
};

// Where the search starts for a material's link: without a library at
// library "ΟΙΚ", and then without an article code also at article "2000".
TArticleKey ArticleSearchStart(const TArticleKey& link);

// What the search hands back for the chosen article.
struct TArticleChoice {
    QString libCode;
    QString artCode;
    QString mesCode;
};

// The working state of the article search: the articles in one of two
// orders, moved to the nearest article as a code is typed.
class TArticleSearch : public TDataModule {
    Q_OBJECT
public:
    enum TOrder {
        ByLibraryCode, // library, then normalised code
        ByCode         // normalised code
    };

    explicit TArticleSearch(TEnhDatabase* library);

    TEnhQuery* Articles() const { return m_articles; }
    const QStringList& Libraries() const { return m_libraries; }
    bool HasArticles() const;

    TOrder Order() const { return m_order; }
    // Sorts again, staying on the current article.
    void SetOrder(TOrder order);

    // Moves to the first article at or after the typed code in the current
    // order (within and after the library in the first order); the typed text
    // is normalised with FormatArticleCode, whose refusals come through.
    // Past the last article: the last one.
    void Find(const QString& libCode, const QString& typedCode);

    // The current article; empty when there is none.
    TArticleChoice Current() const;
    QString CurrentCalcCode() const;

private:
    TOrder m_order = ByLibraryCode;
    QStringList m_libraries;
    TEnhQuery* m_articles;
};

} // namespace varelo
