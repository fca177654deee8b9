/*
 * Shows the article library's articles in a dialog driven by a TArticleSearch, which owns the data
 * set the grid displays. The user picks one of two orders: the first shows a library box and a
 * code box, the second a single code box, and each change to them calls Find to move to the
 * nearest article. m_syncing marks changes the dialog makes to the boxes itself so they do not
 * search again. Choose accepts only when there are articles, and SearchArticle opens the dialog
 * modally and copies out the current article.
 */
#include "frmarticlesearch.h"

#include "core/dmmain.h"
#include "core/fieldhelpers.h"
#include "data/enhdatasource.h"
#include "data/enhquery.h"
#include "data/vareloerror.h"
#include "ui/enhdbgrid.h"
#include "ui/errorhandler.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace varelo {

namespace {

// Puts the sort keys first, library then code for ByLibraryCode and code then library otherwise,
// followed by unit, the official check box and the description.
QList<TGridColumn> Columns(TArticleSearch::TOrder order)
{
    const TGridColumn library{QStringLiteral("LibCode3"), QStringLiteral("Βιβλιοθήκη"), 6};
    const TGridColumn code{QStringLiteral("ArtCode"), QStringLiteral("Κωδικός~Αρθρου"), 16};
    QList<TGridColumn> columns;
    if (order == TArticleSearch::ByLibraryCode)
        columns << library << code;
    else
        columns << code << library;
    TGridColumn official{QStringLiteral("Official"), QStringLiteral("Επίσημο"), 6};
    official.checkBox = true;
    columns << TGridColumn{QStringLiteral("MesDescription"), QStringLiteral("Μονάδα~Μέτρησης"), 10} << official
            << TGridColumn{QStringLiteral("ArtDescr"), QStringLiteral("Περιγραφή"), 50};
    return columns;
}

} // namespace

TFrmArticleSearch::TFrmArticleSearch(TEnhDatabase* library, const TArticleKey& link, QWidget* parent)
    : QDialog(parent), m_search(std::make_unique<TArticleSearch>(library))
{
    setWindowTitle(QStringLiteral("Ανεύρεση Αρθρων"));
    setObjectName(QStringLiteral("FrmArticleSearch"));
    // Parented to the dialog, but the destructor deletes it explicitly, before m_search and the
    // articles it owns are destroyed.
    m_source = new TEnhDataSource(m_search->Articles(), this);

    cbOrder = new QComboBox(this);
    cbOrder->setObjectName(QStringLiteral("cbOrder"));
    cbOrder->addItems({QStringLiteral("Βιβλιοθήκη - Κωδικός Αρθρου"), QStringLiteral("Κωδικός Αρθρου")});

    pnlLibraryCode = new QWidget(this);
    cbLibrary = new QComboBox(pnlLibraryCode);
    cbLibrary->setObjectName(QStringLiteral("cbLibrary"));
    cbLibrary->addItems(m_search->Libraries());
    edCode = new QLineEdit(pnlLibraryCode);
    edCode->setObjectName(QStringLiteral("edCode"));
    edCode->setMaxLength(20);
    // The filter lets eventFilter drop or replace keys typed into edCode; edCode2 has no such
    // filter.
    edCode->installEventFilter(this);
    auto* first = new QHBoxLayout(pnlLibraryCode);
    first->setContentsMargins(0, 0, 0, 0);
    first->addWidget(new QLabel(QStringLiteral("Βιβλιοθήκη"), pnlLibraryCode));
    first->addWidget(cbLibrary);
    first->addSpacing(12);
    first->addWidget(new QLabel(QStringLiteral("Κωδικός Αρθρου"), pnlLibraryCode));
    first->addWidget(edCode, 1);

    pnlCode = new QWidget(this);
    edCode2 = new QLineEdit(pnlCode);
    edCode2->setObjectName(QStringLiteral("edCode2"));
    edCode2->setMaxLength(20);
    auto* second = new QHBoxLayout(pnlCode);
    second->setContentsMargins(0, 0, 0, 0);
    second->addWidget(new QLabel(QStringLiteral("Κωδικός Αρθρου"), pnlCode));
    second->addWidget(edCode2, 1);

    grdArticles = new TEnhDBGrid(this);
    grdArticles->setObjectName(QStringLiteral("grdArticles"));
    grdArticles->SetColumns(Columns(TArticleSearch::ByLibraryCode));
    grdArticles->SetTitleLines(2);
    grdArticles->SetDataSource(m_source);
    grdArticles->SetReadOnly(true);
    grdArticles->SetRowSelect(true);
    // Double clicks arrive at the grid's viewport, not the grid itself, so the filter is installed
    // there.
    grdArticles->viewport()->installEventFilter(this);

    btnOk = new QPushButton(QStringLiteral("Επιλογή"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnOk->setEnabled(m_search->HasArticles());
    btnCancel = new QPushButton(QStringLiteral("Ακυρο"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOk, &QPushButton::clicked, this, [this] { Choose(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Ταξινόμηση"), this));
    top->addWidget(cbOrder);
    top->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pnlLibraryCode);
    layout->addWidget(pnlCode);
    layout->addWidget(grdArticles, 1);
    layout->addLayout(buttons);
    resize(760, 520);

    // Where the search starts; a stored code the library cannot read leaves
    // the search at its first article.
    const TArticleKey start = ArticleSearchStart(link);
    m_syncing = true;
    // findText gives -1 for a library not in the list, which leaves the combo with no selection.
    cbLibrary->setCurrentIndex(cbLibrary->findText(start.libCode));
    edCode->setText(start.artCode);
    m_syncing = false;
    // Only VareloError is caught here; any other exception leaves the constructor.
    try {
        m_search->Find(start.libCode, start.artCode);
    } catch (const VareloError&) {
    }
    ShowOrder();

    // These are connected only after the start position is set, so filling the boxes above does
    // not start another search.
    connect(cbOrder, &QComboBox::currentIndexChanged, this, [this](int index) { SetOrder(index); });
    connect(cbLibrary, &QComboBox::currentIndexChanged, this, [this] { FindTyped(); });
    connect(edCode, &QLineEdit::textChanged, this, [this] { FindTyped(); });
    connect(edCode2, &QLineEdit::textChanged, this, [this] { FindTyped(); });
}

TFrmArticleSearch::~TFrmArticleSearch()
{
    // The grid and its source go before the articles they show.
    delete grdArticles;
    // Cleared so eventFilter, which checks this pointer, does not touch the deleted grid for
    // events still arriving during destruction.
    grdArticles = nullptr;
    delete m_source;
}

void TFrmArticleSearch::SetOrder(int order)
{
    RunGuarded(
        [this, order] {
            // Only 1 means ByCode; 0, -1 or any other index means ByLibraryCode.
            const auto wanted = order == 1 ? TArticleSearch::ByCode : TArticleSearch::ByLibraryCode;
            // When SetOrder is called from code, the combo is moved to match; the blocker stops
            // that move from calling SetOrder again.
            if (cbOrder->currentIndex() != order) {
                const QSignalBlocker block(cbOrder);
                cbOrder->setCurrentIndex(order);
            }
            // Picking the order already in use changes neither the columns nor the boxes.
            if (wanted == m_search->Order())
                return;
            m_search->SetOrder(wanted);
            grdArticles->SetColumns(Columns(wanted));
            // The boxes follow the article the grid stays on.
            const TArticleChoice current = m_search->Current();
            m_syncing = true;
            cbLibrary->setCurrentIndex(cbLibrary->findText(current.libCode));
            // edCode2 is not refilled on a switch to ByCode, so it keeps whatever was typed there
            // before.
            if (wanted == TArticleSearch::ByLibraryCode)
                edCode->setText(current.artCode);
            m_syncing = false;
            ShowOrder();
        },
        this);
}

void TFrmArticleSearch::ShowOrder()
{
    // Exactly one of the two panels is visible, matching the search order.
    const bool first = m_search->Order() == TArticleSearch::ByLibraryCode;
    pnlLibraryCode->setVisible(first);
    pnlCode->setVisible(!first);
}

void TFrmArticleSearch::FindTyped()
{
    // Changes made while the dialog fills the boxes itself must not move the search.
    if (m_syncing)
        return;
    RunGuarded(
        [this] {
            if (m_search->Order() == TArticleSearch::ByLibraryCode)
                m_search->Find(cbLibrary->currentText(), edCode->text());
            else
                m_search->Find(QString(), edCode2->text());
        },
        this);
}

void TFrmArticleSearch::Choose()
{
    // Without articles a click or double click does nothing, so the dialog never returns Accepted
    // with no current article.
    if (m_search->HasArticles())
        accept();
}

bool TFrmArticleSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edCode && event->type() == QEvent::KeyPress) {
        // Each typed character goes through the article-code filter.
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Only keys that produce a single character without Ctrl or Alt are filtered; shortcuts
        // such as Ctrl+V and keys with no text go through unchanged.
        if (text.size() == 1 && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const QChar c = ArticleCodeKeyFilter(text.at(0));
            // A null result drops the key, a different character is inserted instead and the key
            // consumed, and the same character falls through to normal handling.
            if (c.isNull())
                return true;
            if (c != text.at(0)) {
                edCode->insert(QString(c));
                return true;
            }
        }
    }
    // grdArticles is checked first because it is null once the destructor has deleted the grid.
    if (event->type() == QEvent::MouseButtonDblClick && grdArticles && watched == grdArticles->viewport()) {
        Choose();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool SearchArticle(QWidget* owner, TEnhDatabase* library, const TArticleKey& link, TArticleChoice* choice)
{
    // Without a library connection the dialog is not shown and false is returned.
    if (!TArticleLibrary(library).Connected())
        return false;
    TFrmArticleSearch search(library, link, owner);
    if (search.exec() != QDialog::Accepted)
        return false;
    // choice may be null when the caller only needs to know whether an article was picked.
    if (choice)
        *choice = search.Choice();
    return true;
}

bool SearchArticle(QWidget* owner, const QString& libCode, const QString& artCode, TArticleChoice* choice)
{
    // Gives false when there is no main data module; otherwise searches the library on dbStavix.
    return DmMain() && SearchArticle(owner, DmMain()->dbStavix(), TArticleKey{libCode, artCode}, choice);
}

} // namespace varelo
