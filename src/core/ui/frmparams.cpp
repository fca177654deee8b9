/*
 * Builds the parameters window: two grids over the application and company parameter tables of
 * TDmParams, sharing one column set, with one navigator that follows the page in front. Before the
 * tables open, the constructor makes sure the parameter rows exist and applies the stored report
 * line colour to the session. It also decides once whether the user may change values. That flag
 * sets the grids' read-only state, the value column and the colour action. The report line colour
 * row is handled specially: TParamsGrid paints its value in the colour, and a double click or the
 * tool bar action opens a colour dialog through a replaceable runner. After each post of that row,
 * the action's swatch is redrawn.
 */
#include "frmparams.h"

#include "core/colors.h"
#include "core/dmmain.h"
#include "core/dmparams.h"
#include "core/globaldata.h"
#include "core/parameters.h"
#include "data/enhdatabase.h"
#include "data/enhdatasource.h"
#include "data/enhtable.h"
#include "data/field.h"
#include "data/vareloerror.h"
#include "ui/dbnavigator.h"
#include "ui/enhdbgrid.h"
#include "ui/enhpagectrl.h"
#include "ui/errorhandler.h"
#include "ui/griddelegate.h"
#include "ui/windowmodel.h"

#include <QAction>
#include <QColorDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QToolBar>
#include <QVBoxLayout>

namespace varelo {

namespace {

// QPointer becomes null once the window is destroyed; OpenParametersWindow passes it to
// OpenChildForm and stores the window that comes back.
QPointer<TFrmParams> FrmParams;

const QString CompanyField = QStringLiteral("COMPANY_CD");
const QString CodeField = QStringLiteral("CD");
const QString ValueField = QStringLiteral("PrmVal");

// The application grid paints the value of the colour row in the colour
// itself, with the number on it in black or white, whichever reads better.
class TParamsGrid : public TEnhDBGrid {
public:
    using TEnhDBGrid::TEnhDBGrid;

protected:
    // The base style is applied first; only the value cell of the colour row is changed after it,
    // and every other cell keeps the base look. Field names are compared case-insensitively.
    void InitCellStyle(const QModelIndex& index, QStyleOptionViewItem& option) override
    {
        TEnhDBGrid::InitCellStyle(index, option);
        const TField* field = ColumnField(index.column());
        if (!field || field->FieldName().compare(ValueField, Qt::CaseInsensitive) != 0)
            return;
        const QVariantList row = RowValues(index.row());
        const TEnhDataSet* ds = field->DataSet();
        const int company = ds->FieldByName(CompanyField)->Index();
        const int cd = ds->FieldByName(CodeField)->Index();
        // A row shorter than either key index is left alone, so the indexing below never goes past
        // the row.
        if (row.size() <= std::max(company, cd) || !TDmParams::IsColourRow(row[company], row[cd]))
            return;
        // Black is passed as the colour to fall back on for the stored text.
        const QColor colour(ColourFromStored(row[field->Index()].toString(), qRgb(0, 0, 0)));
        option.backgroundBrush = colour;
        option.state &= ~QStyle::State_Selected; // the colour stays visible on the current row
        // qGray weighs red, green and blue as 11, 16 and 5 out of 32. Pure red gives 87, so its
        // text is white; yellow (255, 255, 0) gives 215, so its text is black.
        const QColor text = qGray(colour.rgb()) < 128 ? QColor(Qt::white) : QColor(Qt::black);
        option.palette.setColor(QPalette::Text, text);
        option.palette.setColor(QPalette::HighlightedText, text);
    }
};

// A value the rule refuses stays in the open editor, so that it can be
// corrected: Enter and Tab write the cell first and leave the editor only
// when the field took the value. The shared editor would close and show the
// old value again while the row stays in edit.
class TParamsDelegate : public TGridDelegate {
public:
    TParamsDelegate(TEnhDBGrid* grid) : TGridDelegate(grid), m_grid(grid) {}

    // Detects a refusal by comparing the field's text before and after the base write. Typing 12
    // over 5 and finding 5 still there means refused. Typing the old value again is not counted,
    // because before equals text. m_refused is mutable because this override is const.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        const bool typed = line && line->isModified();
        const QString text = line ? line->text() : QString();
        const TField* field = m_grid->ColumnField(index.column());
        const QString before = field ? field->AsString() : QString();
        TGridDelegate::setModelData(editor, model, index);
        // Refused: the field kept its value and it is not what was typed.
        m_refused = typed && field && field->AsString() == before && before != text;
        if (m_refused)
            line->setModified(true); // written again on the next Enter
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* line = qobject_cast<QLineEdit*>(object);
        // The refusal's message box takes the focus from the editor; the
        // editor stays open with what was typed.
        if (line && event->type() == QEvent::FocusOut) {
            // A focus loss during the commit below, or one caused by a window change (such as the
            // refusal's message box) or a popup, returns false at once. It skips
            // TGridDelegate::eventFilter, so the editor is not committed or closed then.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (m_committing || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                return false;
        }
        if (line && event->type() == QEvent::KeyPress && line->isModified()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                // Cleared first, so that only the setModelData run by this commitData can set it.
                // m_committing is true for that synchronous call, so the focus loss to its message
                // box is ignored above.
                m_refused = false;
                m_committing = true;
                Q_EMIT commitData(line);
                m_committing = false;
                if (m_refused) {
                    // On a refused value the editor keeps the focus with its text selected for
                    // correction, and the key is consumed so that it neither closes the editor nor
                    // moves to the next cell. An accepted value falls through to the base filter,
                    // which handles the key as usual.
                    line->setFocus();
                    line->selectAll();
                    return true;
                }
            }
        }
        return TGridDelegate::eventFilter(object, event);
    }

private:
    TEnhDBGrid* m_grid;
    mutable bool m_refused = false;
    bool m_committing = false;
};

} // namespace

// A function-local static: one runner per process, created on the first call. The returned
// reference lets tests assign a different runner. An invalid colour from QColorDialog means the
// dialog was cancelled and becomes nullopt.
std::function<std::optional<QRgb>(QRgb, QWidget*)>& TFrmParams::ColourDialogRunner()
{
    static std::function<std::optional<QRgb>(QRgb, QWidget*)> runner =
        [](QRgb current, QWidget* parent) -> std::optional<QRgb> {
        const QColor chosen = QColorDialog::getColor(QColor(current), parent,
                                                     QStringLiteral("Χρώμα γραμμής στις εκτυπώσεις των λεπτομεριών"));
        if (!chosen.isValid())
            return std::nullopt;
        return chosen.rgb();
    };
    return runner;
}

TFrmParams::TFrmParams(TEnhDatabase* db, QWidget* parent)
    : TFrmBasic(parent), m_db(db), m_dm(Adopt(std::make_unique<TDmParams>(db, Global().Session)))
{
    setWindowTitle(QStringLiteral("Παράμετροι"));
    setObjectName(QStringLiteral("FrmParams"));

    // Every row the program relies on exists before the grids show them.
    RunGuarded(
        [this] {
            // Errors in this block are reported through RunGuarded, and construction goes on.
            // m_mayChange then keeps its false default, so the window opens read-only.
            EnsureParameters(m_db, Global().Session->companyCode);
            ApplyReportLineColour(m_db, *Global().Session);
            m_mayChange = MayChangeParameters(m_db, *Global().Session);
        },
        this);

    m_application = m_dm->ApplicationParams();
    m_company = m_dm->CompanyParams();
    // The button shows the colour in force once the colour row is saved.
    Hooks() << m_application->AfterPost.Add([this](TEnhDataSet* ds) {
        if (TDmParams::IsColourRow(ds->FieldByName(CompanyField)->Value(), ds->FieldByName(CodeField)->Value()))
            ShowColourOnAction();
    });
    RunGuarded([this] { m_dm->Open(Global().Session->companyCode); }, this);
    m_applicationSource = new TEnhDataSource(m_application, this);
    m_companySource = new TEnhDataSource(m_company, this);

    // The description column always has true in its last place. The value column has the opposite
    // of m_mayChange, so the value column is the only one that can differ between users.
    const QList<TGridColumn> columns = {{QStringLiteral("Dscr"), QStringLiteral("Περιγραφή"), 46, true},
                                        {ValueField, QStringLiteral("Τιμή"), 16, !m_mayChange}};
    auto makeGrid = [&](TEnhDBGrid* grid, const QString& name, TEnhDataSource* source) {
        grid->setObjectName(name);
        grid->SetColumns(columns);
        grid->SetDataSource(source);
        grid->SetLayoutSection(IniSection());
        grid->SetAdjustColumnWidth(true);
        grid->SetReadOnly(!m_mayChange);
        // Each grid gets its own delegate, created with that grid, so the refusal check reads that
        // grid's fields.
        grid->setItemDelegate(new TParamsDelegate(grid));
    };

    pgcParams = new TEnhPageCtrl(this);
    pgcParams->setObjectName(QStringLiteral("pgcParams"));
    tsApplication = new QWidget(pgcParams);
    tsCompany = new QWidget(pgcParams);
    // Only the application grid paints the colour, since the colour row is looked for in the
    // application table; the company grid is a plain TEnhDBGrid.
    grdApplication = new TParamsGrid(tsApplication);
    makeGrid(grdApplication, QStringLiteral("grdApplication"), m_applicationSource);
    grdCompany = new TEnhDBGrid(tsCompany);
    makeGrid(grdCompany, QStringLiteral("grdCompany"), m_companySource);
    for (auto [page, grid] : {std::pair<QWidget*, TEnhDBGrid*>{tsApplication, grdApplication}, {tsCompany, grdCompany}}) {
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(4, 4, 4, 4);
        layout->addWidget(grid);
    }
    pgcParams->addTab(tsApplication, QStringLiteral("Εφαρμογής"));
    pgcParams->addTab(tsCompany, QStringLiteral("Εταιρίας"));
    // Mouse double clicks arrive at the viewport, not the grid widget, so the filter goes on the
    // viewport of the application grid only.
    grdApplication->viewport()->installEventFilter(this);

    // The navigator works on the grid of the page entered last; rows are
    // never added or removed here, so those buttons are not offered.
    navigator = new TDBNavigator(tlbStd, this);
    navigator->SetDataSource(m_applicationSource);
    navigator->actInsert->setVisible(false);
    navigator->actDelete->setVisible(false);
    connect(pgcParams, &QTabWidget::currentChanged, this, [this](int index) {
        // The navigator starts on the application source and then follows the page brought to the
        // front.
        navigator->SetDataSource(pgcParams->widget(index) == tsCompany ? m_companySource : m_applicationSource);
    });

    tlbStd->addSeparator();
    actColour = tlbStd->addAction(QStringLiteral("Χρώμα γραμμής στις εκτυπώσεις των λεπτομεριών"));
    actColour->setObjectName(QStringLiteral("actColour"));
    // Enabled only for users who may change values; ChooseColour also repeats the supervisor check
    // on its own.
    actColour->setEnabled(m_mayChange);
    connect(actColour, &QAction::triggered, this, [this] { ChooseColour(); });
    ShowColourOnAction();

    MainLayout()->addWidget(pgcParams, 1);
    resize(620, 300);
}

bool TFrmParams::OnColourRow() const
{
    return m_application->Active() && !m_application->IsEmpty() &&
           TDmParams::IsColourRow(m_application->FieldByName(CompanyField)->Value(), m_application->FieldByName(CodeField)->Value());
}

void TFrmParams::ShowColourOnAction()
{
    // The button shows the colour in force.
    QPixmap swatch(16, 16);
    // The swatch shows the session's colour, not the text stored in the table.
    swatch.fill(QColor(Global().Session->reportLineColour));
    QPainter p(&swatch);
    p.setPen(Qt::black);
    // On a 16x16 pixmap, a rectangle from 0 to 15 draws a one-pixel black border on the outer
    // edge.
    p.drawRect(0, 0, 15, 15);
    p.end();
    actColour->setIcon(QIcon(swatch));
}

void TFrmParams::ChooseColour()
{
    RunGuarded(
        [this] {
            // Checked on every call, including calls that do not come through the enabled action.
            RequireParametersSupervisor(m_db, *Global().Session);
            TEnhTable* t = m_application;
            // The table is brought to browse mode before the cursor is moved to the colour row.
            t->CheckBrowseMode();
            // Found by its two-field key; when it is missing, the error says the row was deleted
            // by another user.
            if (!t->Locate(QStringLiteral("COMPANY_CD;CD"), {Param::ReportLineColour, Param::AppCode}))
                throw VareloError(QStringLiteral("Η εγγραφή έχει διαγραφεί από άλλο χρήστη"));
            // The dialog opens on the stored colour, or on the session's colour when the stored
            // text gives none.
            const QRgb current = ColourFromStored(t->FieldByName(ValueField)->AsString(), Global().Session->reportLineColour);
            const std::optional<QRgb> chosen = ColourDialogRunner()(current, this);
            // A cancelled dialog writes nothing and leaves the table in browse mode.
            if (!chosen)
                return;
            t->Edit();
            try {
                t->FieldByName(ValueField)->SetValue(StoredFromColour(*chosen));
                t->Post();
            } catch (...) {
                if (t->IsEditing())
                    t->Cancel();
                throw;
            }
        },
        this);
}

bool TFrmParams::eventFilter(QObject* watched, QEvent* event)
{
    // Double click on the colour row chooses the colour in the dialog.
    if (event->type() == QEvent::MouseButtonDblClick && watched == grdApplication->viewport() && OnColourRow()) {
        if (m_mayChange)
            ChooseColour();
        return true;
    }
    return TFrmBasic::eventFilter(watched, event);
}

void OpenParametersWindow()
{
    // Without the main data module there is no database to open the window on, so nothing happens.
    if (!DmMain())
        return;
    FrmParams = static_cast<TFrmParams*>(
        OpenChildForm(FrmParams, [](QWidget* owner) { return new TFrmParams(DmMain()->dbMain(), owner); }));
}

} // namespace varelo
