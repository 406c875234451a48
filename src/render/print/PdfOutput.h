#pragma once

#include "core/files/AtomicFileWriter.h"

#include <QPageLayout>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPainter;

namespace korvalo::print {

// Fills the pages of a document; false when the device refused a page.
using PageDrawer = std::function<bool(QPainter&, QPagedPaintDevice&)>;

// Resolution of PDF output: fine enough that the decimated curves match the full drawing.
inline constexpr int kPdfResolution = 1200;

// A4 at the given orientation without margins: a PDF page is drawn from the paper's corner.
QPageLayout fullPageA4(QPageLayout::Orientation orientation);

// A PDF document made in memory, or why it could not be.
struct PdfDocument {
    QByteArray bytes;
    QString error;
};
// xmp, when not empty, is the document's XMP metadata packet.
PdfDocument makePdf(const QPageLayout& layout, int resolution, const QString& title,
                    const PageDrawer& draw, const QByteArray& xmp = {});

// Writes a PDF document to path, all or nothing (writeFileAtomically). An error when the file
// cannot be written or draw() fails; the previous file then stays as it was. A target that is
// not a regular file is refused before a page is drawn.
FileWriteResult writePdf(const QString& path, const QPageLayout& layout, int resolution,
                         const QString& title, const PageDrawer& draw, const QByteArray& xmp = {});

} // namespace korvalo::print
