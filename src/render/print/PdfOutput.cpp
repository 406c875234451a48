/*
 * Turns a caller's drawing function into a PDF document that is held in memory until it is
 * complete. makePdf sets up the writer and painter, runs the drawing function and returns either
 * bytes or an error; writePdf puts a target check before it and an atomic write after it. A failed
 * drawing therefore returns before the file at the path is touched.
 */
#include "render/print/PdfOutput.h"

#include "core/print/PrintLogging.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace korvalo::print {

QPageLayout fullPageA4(QPageLayout::Orientation orientation) {
    return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(), QPageLayout::Millimeter,
                       QMarginsF());
}

PdfDocument makePdf(const QPageLayout& layout, int resolution, const QString& title,
                    const PageDrawer& draw, const QByteArray& xmp) {
    // Qt's PDF writer writes through a buffered device and reports no failed write, so the
    // document is made in memory and handed whole to the writer of its destination.
    QElapsedTimer timer;
    timer.start();
    PdfDocument document;
    {
        // The inner scope destroys the painter, the writer and the buffer, in that order, before
        // document.bytes is read. The buffer points into that array, so the array must outlive all
        // three.
        QBuffer buffer(&document.bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Korvalo"));
        if (!xmp.isEmpty())
            writer.setDocumentXmpMetadata(xmp);
        writer.setResolution(resolution);
        QPageLayout full = layout;
        // The minimum goes to zero first, since QPageLayout in its standard mode refuses margins
        // below the minimum.
        full.setMinimumMargins(QMarginsF());
        full.setMargins(QMarginsF());
        writer.setPageLayout(full);
        QPainter painter;
        if (!painter.begin(&writer)) {
            document.error = QStringLiteral("the PDF document could not be started");
        } else {
            if (!draw(painter, writer))
                document.error = QStringLiteral("a page could not be drawn");
            painter.end();
        }
    }
    // A drawing that failed part way can leave bytes behind; clearing them keeps bytes and error
    // from both being set.
    if (!document.error.isEmpty())
        document.bytes.clear();
    qCDebug(printLog, "PDF \"%s\" at %d dpi: %lld bytes%s%s, %lld ms", qUtf8Printable(title),
            resolution, static_cast<long long>(document.bytes.size()),
            document.error.isEmpty() ? "" : ", ", qUtf8Printable(document.error),
            static_cast<long long>(timer.elapsed()));
    return document;
}

FileWriteResult writePdf(const QString& path, const QPageLayout& layout, int resolution,
                         const QString& title, const PageDrawer& draw, const QByteArray& xmp) {
    if (path.isEmpty())
        return {QStringLiteral("no file name")};
    if (FileWriteResult refused = checkReplaceableTarget(path); !refused)
        return refused;
    const PdfDocument document = makePdf(layout, resolution, title, draw, xmp);
    if (!document.error.isEmpty())
        return {document.error};
    return writeFileAtomically(path, document.bytes);
}

} // namespace korvalo::print
