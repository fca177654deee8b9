#include "prntransactiontypes.h"

namespace varelo {

namespace {

// Columns across the 190 mm between the margins.
constexpr double CodeX = 0, CodeW = 16;
constexpr double DescrX = 16, DescrW = 62;
constexpr double DateX = 78, DateW = 25;
constexpr double CategoryX = 103, CategoryW = 42;
constexpr double SubSysX = 145, SubSysW = 45;
constexpr double Pad = 1.5;

} // namespace

TPrnTransactionTypes::TPrnTransactionTypes()
{
    SetTitle(QStringLiteral("Κατάσταση Κινήσεων"));

    TReportBand& header = AddPageHeader(17);
    header.AddLabel({0, 0, 140, 8}, QStringLiteral("Κατάσταση Κινήσεων")).Font(13, true);
    header.AddPageNumber({140, 0, 50, 5}, QStringLiteral("Σελίδα:  ")).Right();
    header.AddBox({0, 11, 190, 6}, qRgb(235, 235, 235)).lineColour = true;
    for (double x : {DescrX, DateX, CategoryX, SubSysX})
        header.AddLine({x, 11}, {x, 17}).lineColour = true;
    header.AddLabel({CodeX + Pad, 11, CodeW - 2 * Pad, 6}, QStringLiteral("Κωδικός")).Bold();
    header.AddLabel({DescrX + Pad, 11, DescrW - 2 * Pad, 6}, QStringLiteral("Περιγραφή")).Bold();
    header.AddLabel({DateX + Pad, 11, DateW - 2 * Pad, 6}, QStringLiteral("Ημ. Εισαγωγής")).Bold().Center();
    header.AddLabel({CategoryX + Pad, 11, CategoryW - 2 * Pad, 6}, QStringLiteral("Κατηγορία Προσώπου")).Bold();
    header.AddLabel({SubSysX + Pad, 11, SubSysW - 2 * Pad, 6}, QStringLiteral("Υποσύστημα")).Bold();

    TReportBand& detail = AddDetail(5.5).Framed(FrameLeft | FrameRight | FrameBottom);
    for (double x : {DescrX, DateX, CategoryX, SubSysX})
        detail.AddColumnRule(x);
    detail.AddField({CodeX + Pad, 0, CodeW - 2 * Pad, 5.5}, QStringLiteral("CD"));
    detail.AddField({DescrX + Pad, 0, DescrW - 2 * Pad, 5.5}, QStringLiteral("DESCR")).Elide();
    detail.AddField({DateX + Pad, 0, DateW - 2 * Pad, 5.5}, QStringLiteral("IN_DATE")).Center();
    detail.AddField({CategoryX + Pad, 0, CategoryW - 2 * Pad, 5.5}, QStringLiteral("CATEGORY")).Elide();
    detail.AddField({SubSysX + Pad, 0, SubSysW - 2 * Pad, 5.5}, QStringLiteral("SUBSYS")).Elide();
}

TReportTable TPrnTransactionTypes::Rows(const QList<TTransactionTypeRow>& types)
{
    TReportTable table({{QStringLiteral("CD"), QStringLiteral("Κωδικός")},
                        {QStringLiteral("DESCR"), QStringLiteral("Περιγραφή")},
                        {QStringLiteral("IN_DATE"), QStringLiteral("Ημερομηνία Εισαγωγής"), TColumnType::Date},
                        {QStringLiteral("CATEGORY"), QStringLiteral("Κατηγορία Προσώπου")},
                        {QStringLiteral("SUBSYS"), QStringLiteral("Υποσύστημα")}});
    table.Reserve(int(types.size()));
    for (const TTransactionTypeRow& t : types)
        table.AddRow({t.code, t.descr, t.inDate.isValid() ? QVariant(t.inDate) : QVariant(), t.categoryDescr,
                      t.subSysDescr});
    return table;
}

} // namespace varelo
