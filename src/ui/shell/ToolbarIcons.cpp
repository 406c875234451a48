/*
 * Paints each button's picture with QPainter on a transparent square pixmap. draw() picks the
 * shapes by key; some keys share a base shape and add a mark, such as the arrow over the recorder.
 * Coordinates are pixels with y growing downwards, and later shapes cover earlier ones. The
 * helpers set their own pen and brush and leave them changed, so whatever is painted after them
 * must set what it needs.
 */
#include "ui/shell/ToolbarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace korvalo {

namespace {

// The shapes' coordinates are plain numbers within this square, so another size would crop them or
// leave a margin, not scale them.
constexpr int kSize = 32; // drawn at 32 px and scaled down by the toolbar

const QColor kInk(40, 48, 64);
const QColor kPaper(250, 250, 245);
const QColor kBlue(40, 110, 200);
const QColor kGreen(30, 150, 70);
const QColor kRed(200, 50, 40);
const QColor kAmber(230, 160, 30);

// The top right corner is cut off by 7 pixels. For the rectangle (5, 3, 18, 24) the right edge is
// at 23, so the cut runs from (16, 3) to (23, 10).
void drawPage(QPainter& p, const QRectF& r) {
    QPainterPath page;
    page.moveTo(r.left(), r.top());
    page.lineTo(r.right() - 7, r.top());
    page.lineTo(r.right(), r.top() + 7);
    page.lineTo(r.right(), r.bottom());
    page.lineTo(r.left(), r.bottom());
    page.closeSubpath();
    p.setBrush(kPaper);
    p.setPen(QPen(kInk, 1.5));
    p.drawPath(page);
}

void drawFolder(QPainter& p) {
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kAmber);
    QPainterPath folder;
    folder.moveTo(3, 9);
    folder.lineTo(12, 9);
    folder.lineTo(14, 12);
    folder.lineTo(28, 12);
    folder.lineTo(28, 26);
    folder.lineTo(3, 26);
    folder.closeSubpath();
    p.drawPath(folder);
    p.setBrush(QColor(245, 200, 90));
    // The lighter front flap goes over the back and shares its bottom edge, but its top leans
    // right to x 31, which makes the folder look open.
    QPolygonF front({{6, 15}, {31, 15}, {28, 26}, {3, 26}});
    p.drawPolygon(front);
}

void drawDisk(QPainter& p, const QColor& body) {
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(5, 5, 22, 22), 2, 2);
    p.setBrush(kPaper);
    p.drawRect(QRectF(9, 5, 14, 8));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(9, 18, 14, 9));
}

void drawPrinter(QPainter& p) {
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kPaper);
    // The order makes the paper pass through: the body starts at y 12 and hides the end of this
    // sheet, and the lower sheet is drawn over the body's bottom edge.
    p.drawRect(QRectF(9, 4, 14, 10));
    p.setBrush(QColor(170, 175, 185));
    p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
    p.setBrush(kPaper);
    p.drawRect(QRectF(8, 19, 16, 9));
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(25, 16), 1.5, 1.5);
}

void drawPlug(QPainter& p, bool connected) {
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(connected ? kGreen : kRed);
    p.drawRoundedRect(QRectF(3, 11, 10, 10), 2, 2);
    p.drawRoundedRect(QRectF(19, 11, 10, 10), 2, 2);
    p.setPen(QPen(kInk, 2.5));
    // The two halves leave a gap from x 13 to 19. Connected, one line bridges it; otherwise two
    // stubs stop at 15 and 17, and a red stroke passes between them through (16, 16).
    if (connected) {
        p.drawLine(QPointF(13, 16), QPointF(19, 16));
    } else {
        p.drawLine(QPointF(13, 16), QPointF(15, 16));
        p.drawLine(QPointF(17, 16), QPointF(19, 16));
        p.setPen(QPen(kRed, 2));
        p.drawLine(QPointF(14, 8), QPointF(18, 24));
    }
}

void drawRecorder(QPainter& p) {
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(90, 110, 140));
    p.drawRoundedRect(QRectF(6, 3, 20, 26), 3, 3);
    p.setBrush(QColor(200, 235, 200));
    p.drawRect(QRectF(9, 6, 14, 9));
    p.setPen(QPen(kGreen.darker(), 1.2));
    p.drawPolyline(QPolygonF({{10, 13}, {13, 9}, {16, 12}, {19, 8}, {22, 10}}));
}

void drawChart(QPainter& p, const QColor& curve) {
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kPaper);
    p.drawRect(QRectF(3, 4, 26, 24));
    p.setPen(QPen(curve, 2.2));
    p.drawPolyline(QPolygonF({{5, 22}, {10, 14}, {15, 18}, {20, 9}, {27, 12}}));
}

// The chart buttons' pictures are shown at about 12 px: their strokes are drawn thicker.
void drawMagnifier(QPainter& p, bool in) {
    p.setPen(QPen(kInk, 3));
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(13, 13), 9, 9);
    p.setPen(QPen(kInk, 5, Qt::SolidLine, Qt::RoundCap));
    // The handle starts about 9.9 from the lens's centre, within the rim, which covers 7.5 to 10.5
    // (radius 9, pen 3), so the two join without a gap.
    p.drawLine(QPointF(20, 20), QPointF(28, 28));
    p.setPen(QPen(kBlue, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8.5, 13), QPointF(17.5, 13));
    // The upright stroke turns the minus into a plus, still with the blue pen set above.
    if (in)
        p.drawLine(QPointF(13, 8.5), QPointF(13, 17.5));
}

void drawLimits(QPainter& p) {
    p.setPen(QPen(kInk, 2.5));
    p.setBrush(kPaper);
    p.drawRect(QRectF(3, 4, 26, 24));
    // Flat caps keep the dashes apart; the default square caps would lengthen each dash at both
    // ends and narrow the gaps.
    p.setPen(QPen(kRed, 3, Qt::DashLine, Qt::FlatCap));
    p.drawLine(QPointF(5, 10), QPointF(27, 10));
    p.drawLine(QPointF(5, 22), QPointF(27, 22));
    p.setPen(QPen(kBlue, 3));
    p.drawPolyline(QPolygonF({{5, 19}, {11, 13}, {17, 17}, {22, 12}, {27, 15}}));
}

void drawClock(QPainter& p) {
    p.setPen(QPen(kInk, 3));
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(16, 16), 12.5, 12.5);
    p.setPen(QPen(kBlue, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 16), QPointF(16, 8));
    p.drawLine(QPointF(16, 16), QPointF(22, 19));
}

QPixmap draw(const QString& key) {
    QPixmap pixmap(kSize, kSize);
    // A new pixmap's content is undefined, so it must be cleared before painting; this also gives
    // the transparent background.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    if (key == QLatin1String("open")) {
        drawFolder(p);
    } else if (key == QLatin1String("save")) {
        drawDisk(p, kBlue);
    } else if (key == QLatin1String("outputs")) {
        drawPage(p, QRectF(5, 3, 18, 24));
        p.setPen(QPen(kGreen, 2.5));
        // The arrow starts on the page and ends at x 29, beyond the page's right edge at 23, so it
        // points out of it.
        p.drawLine(QPointF(16, 22), QPointF(29, 22));
        p.drawLine(QPointF(24, 17), QPointF(29, 22));
        p.drawLine(QPointF(24, 27), QPointF(29, 22));
    } else if (key == QLatin1String("prints")) {
        drawPrinter(p);
    } else if (key == QLatin1String("link")) {
        drawPlug(p, true);
    } else if (key == QLatin1String("unlink")) {
        drawPlug(p, false);
    } else if (key == QLatin1String("identity")) {
        drawRecorder(p);
        p.setPen(QPen(kAmber.darker(), 2));
        p.setBrush(kAmber);
        p.drawEllipse(QPointF(24, 24), 5, 5);
    } else if (key == QLatin1String("read")) {
        drawRecorder(p);
        p.setPen(QPen(kBlue, 2.5));
        p.drawLine(QPointF(16, 18), QPointF(16, 27));
        p.drawLine(QPointF(12, 23), QPointF(16, 27));
        p.drawLine(QPointF(20, 23), QPointF(16, 27));
    } else if (key == QLatin1String("history")) {
        drawChart(p, kBlue);
    } else if (key == QLatin1String("realtime")) {
        drawChart(p, kRed);
        p.setPen(QPen(kRed, 1));
        p.setBrush(kRed);
        p.drawEllipse(QPointF(25, 8), 2.5, 2.5);
    } else if (key == QLatin1String("in") || key == QLatin1String("out")) {
        drawMagnifier(p, key == QLatin1String("in"));
    } else if (key == QLatin1String("limit")) {
        drawLimits(p);
    } else if (key == QLatin1String("setdisplaytime")) {
        drawClock(p);
    } else if (key == QLatin1String("about")) {
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(kBlue);
        p.drawEllipse(QRectF(4, 4, 24, 24));
        p.setPen(QPen(Qt::white, 3));
        p.drawLine(QPointF(16, 14), QPointF(16, 23));
        // A point is as large as the pen is wide, so the 3 pixel pen set for the stem also makes
        // the dot of the "i".
        p.drawPoint(QPointF(16, 9.5));
    }
    return pixmap;
}

} // namespace

// Paints anew on each call, as nothing is cached. QPixmap needs the QGuiApplication to exist
// first.
QIcon toolbarIcon(const QString& key) {
    return QIcon(draw(key));
}

QIcon applicationIcon() {
    // Tied to the "read" button's picture: a change to that drawing changes this icon too, and
    // renaming the key in draw() alone would leave it blank.
    return QIcon(draw(QStringLiteral("read")));
}

} // namespace korvalo
