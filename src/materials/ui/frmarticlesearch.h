#pragma once

#include "materials/articlelibrary.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace varelo {

class TEnhDBGrid;
class TEnhDataSource;
class TEnhDatabase;

// "Ανεύρεση Αρθρων": the articles of the article library in one of two
// orders ("Ταξινόμηση"), moved to the nearest article as a library is picked
// and a code typed; "Επιλογή" (or a double click) takes the current article.
class TFrmArticleSearch : public QDialog {
    Q_OBJECT
public:
    // Starts at the link's article (ArticleSearchStart).
    TFrmArticleSearch(TEnhDatabase* library, const TArticleKey& link, QWidget* parent = nullptr);
    ~TFrmArticleSearch() override;

    TArticleSearch& Search() const { return *m_search; }
    // The current article.
    TArticleChoice Choice() const { return m_search->Current(); }

    // 0 "Βιβλιοθήκη - Κωδικός Αρθρου", 1 "Κωδικός Αρθρου".
    void SetOrder(int order);

    QComboBox* cbOrder = nullptr;
    QWidget* pnlLibraryCode = nullptr; // the first order's library and code
    QComboBox* cbLibrary = nullptr;
    QLineEdit* edCode = nullptr; // first order: keys go through ArticleCodeKeyFilter
    QWidget* pnlCode = nullptr;  // the second order's code
    QLineEdit* edCode2 = nullptr;
    TEnhDBGrid* grdArticles = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FindTyped();
    void ShowOrder();
    void Choose();

    std::unique_ptr<TArticleSearch> m_search;
    TEnhDataSource* m_source = nullptr;
    bool m_syncing = false;
};

// Opens the search on a library connection (closed: nothing to search, false).
// On "Επιλογή" true with the article's library, code and unit.
bool SearchArticle(QWidget* owner, TEnhDatabase* library, const TArticleKey& link, TArticleChoice* choice);
// The same on the program's article library.
bool SearchArticle(QWidget* owner, const QString& libCode, const QString& artCode, TArticleChoice* choice);

} // namespace varelo
