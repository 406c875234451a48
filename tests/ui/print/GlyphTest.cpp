// The texts' fonts have every character the windows and printouts show, on screen and in PDFs.
#include "PdfPrinter.h"
#include "core/print/ReportLayout.h"
#include "core/state/User.h"
#include "render/text/Fonts.h"
#include "render/text/TextFit.h"
#include "support/core/PdfText.h"
#include "support/core/PrintDataset.h"
#include "support/core/QtPrinters.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/print/PrintOperations.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cmath>

using namespace korvalo;

namespace {

// Glyph 0 is a font's "missing character" box; a run that draws it shows an empty box.
int missingGlyphs(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int missing = 0;
    for (const QGlyphRun& run : layout.glyphRuns())
        for (quint32 glyph : run.glyphIndexes())
            missing += glyph == 0;
    return missing;
}

const char* const kTexts[] = {"\u503C", "\u6E29\u5EA6\u8BB0\u5F55", "\u540D\u79F0",
                              "Temperature(\u00B0C) -40.00 \u2026"};

TEST(Glyphs, TheFontsAreInstalled) {
    // A missing family fails every layout test; this names which one to install.
    EXPECT_EQ(text::missingTextFamilies(), QStringList())
        << "install fonts-liberation, fonts-dejavu-core and fonts-wqy-microhei "
           "(scripts/install-deps.sh)";
}

TEST(Glyphs, EveryCharacterHasAFontInTheFallbackChain) {
    for (const char* utf8 : kTexts) {
        const QString text = QString::fromUtf8(utf8);
        for (char32_t ucs : text.toUcs4()) {
            bool found = false;
            for (const QString& family : text::textFamilies())
                found = found || QFontMetrics(QFont(family)).inFontUcs4(ucs);
            EXPECT_TRUE(found) << "U+" << std::hex << uint32_t(ucs);
        }
        for (double size : {8.0, 9.0, 10.5})
            EXPECT_EQ(missingGlyphs(text, text::textFont(size)), 0) << utf8 << " at " << size;
    }
}

// A report titled in Simplified Chinese: the PDF's text layer reads the title back.
TEST(Glyphs, PdfTextLayerReadsChineseTitlesBack) {
    resetUser();
    test::loadPrintDataset(2, 5);
    user().DataTitle = QString::fromUtf8("\u6E29\u5EA6\u8BB0\u5F55 \u503C");
    test::ScriptedDialogs dialogs;
    test::PdfPrinter printer;
    print::ReportInput input;
    input.data = &user();
    input.pagination = print::paginateReport(user().ViewCount, user().ChannelCount);
    ASSERT_TRUE(PrintReport(test::printServices(dialogs, printer), nullptr, input));
    const test::PdfText pdf = test::readPdfText(printer.jobPath(printer.jobsStarted()));
    QString all;
    for (const test::PdfWord& word : pdf.words)
        all += word.text + QLatin1Char(' ');
    EXPECT_TRUE(all.contains(QString::fromUtf8("\u6E29\u5EA6\u8BB0\u5F55"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QString::fromUtf8("\u503C"))) << all.toStdString();
}

} // namespace

namespace {

constexpr double kScreenDpi = 96;
double twipsToScreen(double twips) {
    return twips * kScreenDpi / 1440.0;
}

TEST(FitRule, FloorIsTheLargestHalfPointStepAtMostSeventyPercent) {
    const struct {
        double base, floor;
    } cases[] = {{10.5, 7.0}, {9.0, 6.0}, {8.0, 5.5}, {7.0, 4.5}, {10.0, 7.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(text::fitFloorSize(c.base), c.floor) << c.base;
}

TEST(FitRule, ShrinksInHalfPointStepsThenCuts) {
    const QFont base = text::textFont(10.5);
    const QString header = QStringLiteral("Temperature(\u00B0C)");
    const double full = QFontMetricsF(base).horizontalAdvance(header);
    // Room for the whole text: drawn as it is.
    text::FittedText fit = text::fitText(header, base, full + 2);
    EXPECT_FALSE(fit.changed());
    EXPECT_EQ(fit.font.pointSizeF(), 10.5);
    // A little less room: a smaller size, a whole number of half points, the whole text.
    fit = text::fitText(header, base, full * 0.8);
    EXPECT_TRUE(fit.shrunk);
    EXPECT_FALSE(fit.elided);
    EXPECT_EQ(fit.shown, header);
    EXPECT_LT(fit.font.pointSizeF(), 10.5);
    EXPECT_GE(fit.font.pointSizeF(), 7.0);
    EXPECT_DOUBLE_EQ(std::fmod(fit.font.pointSizeF(), 0.5), 0.0);
    EXPECT_LE(fit.width, full * 0.8);
    // Far too little: the floor size, cut with "…".
    fit = text::fitText(header, base, full * 0.4);
    EXPECT_TRUE(fit.elided);
    EXPECT_EQ(fit.font.pointSizeF(), 7.0);
    EXPECT_TRUE(fit.shown.endsWith(QChar(0x2026)));
    EXPECT_LE(fit.width, full * 0.4);
}

// The widest texts the charts show fit their slots at the windows' 8 pt as they are.
TEST(FitRule, WidestChartTextsFitTheirSlotsUnshrunk) {
    const QFont font = text::textFont(text::kScreenPointSize);
    const struct {
        const char* text;
        double slotTwips;
    } cases[] = {{"120.00", 585 - 60}, // a scale label less its largest indent
                 {"-40.00", 585 - 60},
                 {"2022-01-01 00:07:00", 3255}}; // Label5
    for (const auto& c : cases) {
        const text::FittedText fit =
            text::fitText(QString::fromLatin1(c.text), font, twipsToScreen(c.slotTwips));
        EXPECT_FALSE(fit.changed())
            << c.text << " is " << fit.width << " px in " << twipsToScreen(c.slotTwips);
    }
}

} // namespace
