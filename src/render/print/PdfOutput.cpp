#include "render/print/PdfOutput.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace korvalo::print {

QPageLayout fullPageA4(QPageLayout::Orientation orientation) {
    return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(), QPageLayout::Millimeter,
                       QMarginsF());
}

FileWriteResult writePdf(const QString& path, const QPageLayout& layout, int resolution,
                         const QString& title, const PageDrawer& draw) {
    if (path.isEmpty())
        return {QStringLiteral("no file name")};
    // Qt's PDF writer writes through a buffered device and reports no failed write, so the
    // document is made in memory and handed whole to the all-or-nothing file writer.
    QByteArray document;
    {
        QBuffer buffer(&document);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Korvalo"));
        writer.setResolution(resolution);
        QPageLayout full = layout;
        full.setMinimumMargins(QMarginsF());
        full.setMargins(QMarginsF());
        writer.setPageLayout(full);
        QPainter painter;
        if (!painter.begin(&writer))
            return {QStringLiteral("the PDF document could not be started")};
        const bool drawn = draw(painter, writer);
        painter.end();
        if (!drawn)
            return {QStringLiteral("a page could not be drawn")};
    }
    return writeFileAtomically(path, document);
}

} // namespace korvalo::print
