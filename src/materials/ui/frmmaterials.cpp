/*
 * Edits the MATERIALS table in a code-table window built on TFrmCodeTable, with a
 * TDmCodeTableOf<TMaterials> module behind it. Besides code and description, the card holds the
 * link to the article library (library, article code, unit) filled from the article search, the
 * date of entry and the notes. The print action runs the materials printout over the list the
 * module's rules return, and the window reports its caption, master key and attachment icon from
 * the current row. OpenMaterialsWindow passes the remembered window to OpenChildForm and keeps
 * what it returns.
 */
#include "frmmaterials.h"

#include "core/dmcodetable.h"
#include "core/dmmain.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "frmarticlesearch.h"
#include "materials/articlelibrary.h"
#include "materials/materials.h"
#include "materials/prnmaterials.h"
#include "reportengine/ui/frmpreview.h"
#include "ui/datasetmodel.h"
#include "ui/dbdlgedit.h"
#include "ui/enhdbdateedit.h"
#include "ui/enhdbmemo.h"
#include "ui/errorhandler.h"
#include "ui/images.h"
#include "ui/windowmodel.h"
#include "core/globaldata.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QPointer>

namespace varelo {

namespace {

// QPointer turns null when the window is destroyed, so the next open sees null instead of a
// dangling pointer.
QPointer<TFrmMaterials> FrmMaterials;

const QString CodeField = QStringLiteral("MaterialCode");
const QString DescrField = QStringLiteral("MaterialDescription");

} // namespace

// One function shared by every materials window; it defaults to SearchArticle, and assigning
// another function changes how SearchArticleClick picks an article.
std::function<bool(QWidget*, TEnhDatabase*, const TArticleKey&, TArticleChoice*)>& TFrmMaterials::ArticlePicker()
{
    static std::function<bool(QWidget*, TEnhDatabase*, const TArticleKey&, TArticleChoice*)> picker =
        [](QWidget* parent, TEnhDatabase* library, const TArticleKey& link, TArticleChoice* choice) {
            return SearchArticle(parent, library, link, choice);
        };
    return picker;
}

TFrmMaterials::TFrmMaterials(TEnhDatabase* db, TEnhDatabase* library, QWidget* parent)
    : TFrmCodeTable(std::make_unique<TDmCodeTableOf<TMaterials>>(db, QStringLiteral("MATERIALS")), QStringLiteral("FrmMaterials"), parent), m_library(library)
{
    // Dm() returns the module handed to the base constructor; the cast recovers its concrete type
    // so Rules() can be reached.
    m_module = static_cast<TDmCodeTableOf<TMaterials>*>(Dm());
    setWindowTitle(QStringLiteral("Υλικά"));
    actPrint = AddRecordAction(
        ImgPrint(), QStringLiteral("Εκτύπωση υλικών"), [this] { PrintMaterials(); }, "actPrint");

    SetListColumns({{CodeField, QStringLiteral("Κωδικός"), 14},
                    {DescrField, QStringLiteral("Περιγραφή"), 36},
                    {QStringLiteral("LibCode3"), QStringLiteral("Βιβλιοθήκη"), 8},
                    {QStringLiteral("ArtCode"), QStringLiteral("Κωδικός~άρθρου"), 16},
                    {QStringLiteral("MesCode"), QStringLiteral("Μονάδα~μέτρησης"), 8},
                    {QStringLiteral("DateInserted"), QStringLiteral("Ημερομηνία~εισαγωγής"), 11}},
                   2);
    AddCodeEdit(QStringLiteral("Κωδικός"), CodeField, 190);
    AddDescrEdit(QStringLiteral("Περιγραφή"), DescrField, 520);

    // The link to the article library, picked with the search on either button.
    grpArticle = new QGroupBox(QStringLiteral("Συσχέτιση με κωδικό ΑΤΟΕ"), tsDetails);
    grpArticle->setObjectName(QStringLiteral("grpArticle"));
    auto* article = new QFormLayout(grpArticle);
    auto searchBox = [this, article](const QString& label, const QString& field, int width, const char* name) {
        auto* edit = new TDBDlgEdit(grpArticle);
        edit->setObjectName(QString::fromLatin1(name));
        edit->Bind(Source(), field);
        edit->setMaximumWidth(width);
        edit->OnButtonClick = [this](TDBDlgEdit*) { SearchArticleClick(); };
        article->addRow(label, edit);
        return edit;
    };
    edLibCode = searchBox(QStringLiteral("Βιβλιοθήκη"), QStringLiteral("LibCode3"), 90, "edLibCode");
    edArtCode = searchBox(QStringLiteral("Κωδικός άρθρου"), QStringLiteral("ArtCode"), 220, "edArtCode");
    edMesCode = new TEnhDBEdit(grpArticle);
    edMesCode->setObjectName(QStringLiteral("edMesCode"));
    edMesCode->Bind(Source(), QStringLiteral("MesCode"));
    edMesCode->setMaximumWidth(90);
    article->addRow(QStringLiteral("Μονάδα μέτρησης"), edMesCode);
    // With the library not connected, the whole group is disabled, so neither search button can be
    // used.
    grpArticle->setEnabled(TArticleLibrary(library).Connected());
    Card()->addRow(grpArticle);

    edDate = AddDateEdit(QStringLiteral("Ημερομηνία εισαγωγής"), QStringLiteral("DateInserted"));
    edDate->SetReadOnly(false);
    edNotes = new TEnhDBMemo(tsDetails);
    edNotes->setObjectName(QStringLiteral("edNotes"));
    edNotes->Bind(Source(), QStringLiteral("MaterialNotes"));
    Card()->addRow(QStringLiteral("Σημειώσεις"), edNotes);

    resize(780, 480);
    OpenTable();
}

void TFrmMaterials::SearchArticleClick()
{
    RunGuarded(
        [this] {
            TEnhTable* t = Table();
            // Nothing is filled without an open table or while browsing an empty one; a row being
            // inserted into an empty table still goes on.
            if (!t->Active() || (!t->IsEditing() && t->IsEmpty()))
                return;
            // What was typed into the boxes is the link the search starts from.
            if (!edLibCode->UpdateRecord() || !edArtCode->UpdateRecord())
                return;
            const TArticleKey link{t->FieldByName(QStringLiteral("LibCode3"))->AsString(),
                                   t->FieldByName(QStringLiteral("ArtCode"))->AsString()};
            TArticleChoice choice;
            // A cancelled search or a closed library leaves the record untouched.
            if (!ArticlePicker()(this, m_library, link, &choice))
                return;
            // Edit is called only after a choice, so cancelling the search never puts a browsing
            // row into edit mode.
            if (!t->IsEditing())
                t->Edit();
            auto put = [t](const char* name, const QString& value) {
                TField* f = t->FieldByName(QString::fromLatin1(name));
                // A positive field size cuts the value to fit: a 25-character article code into a
                // field of size 20 keeps its first 20 characters; a size of 0 or less keeps the
                // whole value.
                f->SetValue(f->Size() > 0 ? value.left(f->Size()) : value);
            };
            put("LibCode3", choice.libCode);
            put("ArtCode", choice.artCode);
            put("MesCode", choice.mesCode);
        },
        this);
}

void TFrmMaterials::PrintMaterials()
{
    RunGuarded(
        [this] {
            Table()->CheckBrowseMode();
            TPrnMaterials printout(ReportContextOf(*Global().Session));
            // The printout lists what the module's rules return, not the window's current row.
            printout.SetData(TPrnMaterials::Rows(m_module->Rules().List()));
            ShowPreview(printout, this);
        },
        this);
}

QString TFrmMaterials::GetCaption()
{
    // An empty table gives an empty caption; otherwise code M01 with description Cement gives "M01
    // - Cement".
    if (Table()->IsEmpty())
        return {};
    return QStringLiteral("%1 - %2").arg(Table()->FieldByName(CodeField)->AsString(),
                                         Table()->FieldByName(DescrField)->AsString());
}

int TFrmMaterials::GetRegistryIndex()
{
    return MaterialsRegistryIndex;
}

QVariant TFrmMaterials::GetMasterKey()
{
    // An empty table gives a null key rather than an empty code.
    return Table()->IsEmpty() ? QVariant() : QVariant(Table()->FieldByName(CodeField)->AsString());
}

int TFrmMaterials::GetImageIndex()
{
    // The attachments are counted only for a saved row in browse mode; any other state shows the
    // plain icon without a count.
    return CanAttach() && m_module->Rules().AttachmentCount(Table()->FieldByName(CodeField)->AsString()) > 0 ? imgAttachmentFull
                                                                                                    : imgAttachment;
}

bool TFrmMaterials::CanAttach()
{
    // A material not saved yet has no code to file attachments under.
    return Table()->State() == TDataSetState::Browse && !Table()->IsEmpty();
}

void OpenMaterialsWindow()
{
    if (!DmMain())
        return;
    FrmMaterials = static_cast<TFrmMaterials*>(OpenChildForm(FrmMaterials, [](QWidget* owner) {
        // Each new window edits materials on the main database and searches articles on dbStavix,
        // the same library the second SearchArticle uses.
        return new TFrmMaterials(DmMain()->dbMain(), DmMain()->dbStavix(), owner);
    }));
}

} // namespace varelo
