/*
 * Builds the program's icons by painting pixmaps in code instead of loading files. ImgMain maps an
 * index to a drawing through Make and stores each result in a function-level hash, so each index
 * is painted on its first request only. ImgPrint and the two tree icons paint through Drawn at 24
 * and 16 pixels and hold the result in a static local. All painting happens on first use, and
 * QPixmap requires a running QGuiApplication by then.
 */
#include "images.h"

#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace varelo {

namespace {

// Drawn on a 32x32 grid and scaled by the toolkit; plain shapes in a few
// colours, so that the tool bar looks the same on every system.
QPixmap Canvas() {
    // Transparent fill, so only the painted shapes cover the button behind them.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    return pm;
}

QPixmap DrawClose() {
    QPixmap pm = Canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // an open door with an arrow leaving it
    p.setPen(QPen(QColor(90, 60, 30), 1.5));
    p.setBrush(QColor(196, 150, 96));
    // Coordinates ending in .5 centre the 1.5-pixel outline on pixel centres, which keeps the
    // edges crisp. The frame is drawn first and the door leaf over it.
    p.drawRect(QRectF(5.5, 3.5, 14, 25));
    p.setBrush(QColor(150, 100, 50));
    // The leaf runs from the frame's left edge and widens to the right, so the door looks swung
    // open.
    QPolygonF door{{5.5, 3.5}, {13.5, 6.5}, {13.5, 30.5}, {5.5, 28.5}};
    p.drawPolygon(door);
    // The arrow is a shaft from x 17 to 28 and two head strokes meeting at (29, 16). Round caps
    // and joins close the point.
    p.setPen(QPen(QColor(200, 30, 30), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(17, 16), QPointF(28, 16));
    p.drawLine(QPointF(24, 11), QPointF(29, 16));
    p.drawLine(QPointF(24, 21), QPointF(29, 16));
    return pm;
}

QPixmap DrawCompany() {
    QPixmap pm = Canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // an office building
    p.setPen(QPen(QColor(40, 60, 110), 1.5));
    p.setBrush(QColor(120, 150, 205));
    p.drawRect(QRectF(6.5, 4.5, 19, 25));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 240, 170));
    // Windows: 4 rows by 3 columns of 3-pixel squares, 5.5 pixels apart across and 5 down. The
    // door below is drawn last, over the bottom row.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(9.5 + col * 5.5, 7.5 + row * 5, 3, 3));
    p.setBrush(QColor(70, 50, 30));
    p.drawRect(QRectF(14, 24, 4, 5.5));
    return pm;
}

QPixmap DrawPayments() {
    QPixmap pm = Canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // a bank note with coins in front
    p.setPen(QPen(QColor(30, 100, 40), 1.5));
    p.setBrush(QColor(150, 210, 140));
    p.drawRoundedRect(QRectF(2.5, 6.5, 24, 14), 2, 2);
    p.setBrush(QColor(110, 180, 100));
    p.drawEllipse(QPointF(14.5, 13.5), 3.5, 3.5);
    p.setPen(QPen(QColor(140, 100, 10), 1.5));
    p.setBrush(QColor(240, 200, 60));
    // The larger coin is drawn first, so the smaller one at left overlaps it. The line is a mark
    // on the larger coin.
    p.drawEllipse(QPointF(22.5, 22.5), 7, 7);
    p.drawEllipse(QPointF(13.5, 25), 5, 5);
    p.setPen(QPen(QColor(140, 100, 10), 1.5));
    p.drawLine(QPointF(20, 22.5), QPointF(25, 22.5));
    return pm;
}

QPixmap DrawDocuments() {
    QPixmap pm = Canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // two sheets with lines of text
    p.setPen(QPen(QColor(80, 80, 90), 1.2));
    p.setBrush(QColor(225, 225, 232));
    // The back sheet is painted first, so the front sheet covers its lower left part.
    p.drawRect(QRectF(9.5, 2.5, 18, 23));
    QPainterPath sheet;
    sheet.moveTo(4.5, 7.5);
    sheet.lineTo(17.5, 7.5);
    sheet.lineTo(22.5, 12.5);
    sheet.lineTo(22.5, 29.5);
    sheet.lineTo(4.5, 29.5);
    sheet.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    // The fold of the cut corner, drawn over the front sheet.
    p.drawPolyline(QPolygonF{{17.5, 7.5}, {17.5, 12.5}, {22.5, 12.5}});
    p.setPen(QPen(QColor(40, 80, 160), 1.5));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(7.5, 16.5 + i * 3.5), QPointF(19.5, 16.5 + i * 3.5));
    return pm;
}

QPixmap DrawAttachment(bool full) {
    QPixmap pm = Canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The sheet is painted before the clip, so the clip lies on top of it.
    if (full) {
        // a sheet behind the clip: the record has files
        p.setPen(QPen(QColor(80, 80, 90), 1.2));
        p.setBrush(QColor(255, 250, 215));
        p.drawRect(QRectF(11.5, 6.5, 17, 22));
        p.setPen(QPen(QColor(40, 80, 160), 1.5));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(18, 12.5 + i * 4), QPointF(26, 12.5 + i * 4));
    }
    // a paper clip
    QPainterPath clip;
    clip.moveTo(12, 22);
    clip.lineTo(12, 8);
    clip.arcTo(QRectF(12, 3, 8, 8), 180, -180);
    clip.lineTo(20, 25);
    clip.arcTo(QRectF(8, 20, 12, 10), 0, -180);
    clip.lineTo(8, 9);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(70, 80, 100), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(clip);
    return pm;
}

QIcon Make(int index) {
    switch (index) {
    case imgClose:
        return QIcon(DrawClose());
    case imgCompany:
        return QIcon(DrawCompany());
    case imgPayments:
        return QIcon(DrawPayments());
    case imgDocuments:
        return QIcon(DrawDocuments());
    case imgAttachment:
        return QIcon(DrawAttachment(false));
    case imgAttachmentFull:
        return QIcon(DrawAttachment(true));
    // Any index outside the enum gives a null icon. ImgMain caches that empty icon as well.
    default:
        return QIcon();
    }
}

} // namespace

QIcon ImgMain(int index) {
    // Keyed by index. An unknown index stores its empty icon too, so Make runs once per index.
    static QHash<int, QIcon> cache;
    auto it = cache.find(index);
    if (it == cache.end()) it = cache.insert(index, Make(index));
    return *it;
}

namespace {

// A small image drawn once, antialiased, on a transparent square.
QIcon Drawn(int size, void (*draw)(QPainter&))
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    // The painter is ended before the pixmap is handed to QIcon, so the drawing is complete when
    // the icon takes it.
    p.end();
    return QIcon(pm);
}

} // namespace

QIcon ImgPrint()
{
    // The lambda runs only on the first call. It paints a paper in the top slot, the printer body,
    // and an output sheet with two lines.
    static const QIcon icon = Drawn(24, [](QPainter& p) {
        p.setPen(QPen(QColor(70, 80, 100), 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6.5, 2.5, 11, 8));
        p.setBrush(QColor(150, 160, 175));
        p.drawRoundedRect(QRectF(2.5, 9.5, 19, 8), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6.5, 14.5, 11, 7));
        p.drawLine(QPointF(8.5, 17), QPointF(15.5, 17));
        p.drawLine(QPointF(8.5, 19), QPointF(13.5, 19));
    });
    return icon;
}

QIcon ImgTreeFolder()
{
    // A darker tab strip is drawn first, then the body below it, overlapping the tab's lower edge.
    static const QIcon icon = Drawn(16, [](QPainter& p) {
        p.setPen(QPen(QColor(150, 110, 20), 1));
        p.setBrush(QColor(235, 190, 70));
        p.drawRect(QRectF(1.5, 3, 6, 2));
        p.setBrush(QColor(250, 210, 90));
        p.drawRect(QRectF(1.5, 4.5, 13, 9));
    });
    return icon;
}

QIcon ImgTreeItem()
{
    // A white sheet with three blue text lines, 3 pixels apart.
    static const QIcon icon = Drawn(16, [](QPainter& p) {
        p.setPen(QPen(QColor(70, 90, 130), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 1.5, 9, 13));
        p.setPen(QPen(QColor(90, 130, 190), 1));
        for (double y : {5.0, 8.0, 11.0})
            p.drawLine(QPointF(5.5, y), QPointF(10.5, y));
    });
    return icon;
}

} // namespace varelo
