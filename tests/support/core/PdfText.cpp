/*
 * Runs the external pdftotext program on a PDF and turns its XML list of word boxes into words
 * placed in millimetres, which the two lookups then filter by page. A failed run marks the current
 * test as failed and returns a result with no pages or words.
 */
#include "support/core/PdfText.h"

#include <QProcess>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace korvalo::test {

namespace {
// A point is 1/72 inch, so a page 595 points wide measures about 209.9 mm.
constexpr double kMmPerPoint = 25.4 / 72.0;
} // namespace

std::vector<PdfWord> PdfText::find(int page, const QString& text) const {
    std::vector<PdfWord> found;
    for (const PdfWord& word : words)
        if (word.page == page && word.text == text)
            found.push_back(word);
    return found;
}

// Both ends of the tolerance count: yMm 50 takes tops from 49.5 to 50.5.
std::vector<PdfWord> PdfText::row(int page, double yMm) const {
    std::vector<PdfWord> found;
    for (const PdfWord& word : words)
        if (word.page == page && std::fabs(word.yMin - yMm) <= kPositionToleranceMm)
            found.push_back(word);
    std::sort(found.begin(), found.end(),
              [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
    return found;
}

PdfText readPdfText(const QString& path) {
    PdfText result;
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    // Also taken when pdftotext cannot be started or needs over 30 seconds; the failure is not
    // fatal, so the caller's test goes on.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << path.toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        return result;
    }
    QXmlStreamReader xml(process.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attr = [&xml](const char* name) {
            return xml.attributes().value(QLatin1String(name)).toDouble() * kMmPerPoint;
        };
        if (xml.name() == QLatin1String("page")) {
            // Counted before the page's words are read, which makes their page numbers start at 1.
            ++result.pages;
            result.pageWidthMm = attr("width");
            result.pageHeightMm = attr("height");
        } else if (xml.name() == QLatin1String("word")) {
            PdfWord word;
            word.page = result.pages;
            word.xMin = attr("xMin");
            word.yMin = attr("yMin");
            word.xMax = attr("xMax");
            word.yMax = attr("yMax");
            // Read last, because readElementText moves on to the end tag, where the box attributes
            // are no longer available.
            word.text = xml.readElementText();
            result.words.push_back(word);
        }
    }
    return result;
}

} // namespace korvalo::test
