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

// Writes a PDF document to path, all or nothing (writeFileAtomically). An error when the file
// cannot be written or draw() fails; the previous file then stays as it was.
FileWriteResult writePdf(const QString& path, const QPageLayout& layout, int resolution,
                         const QString& title, const PageDrawer& draw);

} // namespace korvalo::print
