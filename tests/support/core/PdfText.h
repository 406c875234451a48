#pragma once

// The words of a PDF with their positions, read through pdftotext, for checking printouts.

#include <QByteArray>
#include <QString>

#include <vector>

namespace korvalo::test {

// One word of a PDF as pdftotext -bbox reports it, in millimetres from the page's top left.
struct PdfWord {
    int page = 0; // 1-based
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};

struct PdfText {
    int pages = 0;
    double pageWidthMm = 0, pageHeightMm = 0;
    std::vector<PdfWord> words;

    // Words on a page equal to text, in reading order.
    std::vector<PdfWord> find(int page, const QString& text) const;
    // The words of a page whose top lies within 0.5 mm of yMm, left to right.
    std::vector<PdfWord> row(int page, double yMm) const;
};

PdfText readPdfText(const QString& path);

// Where the top-left corner of a drawn text lands in the PDF's word box: the box starts at the
// font's ascent above the baseline, which is where the text's top was placed.
inline constexpr double kPositionToleranceMm = 0.5;

} // namespace korvalo::test
