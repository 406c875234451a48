// A printout from a preview closes every page with the stamp the services give, below the page
// number (the graph page: below the time axis), and prints as before without one.
#include "PdfPrinter.h"
#include "PreviewPrints.h"
#include "core/print/ReportLayout.h"
#include "core/state/User.h"
#include "support/core/PdfText.h"
#include "support/core/PrintDataset.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/print/frmDataView.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>

using namespace korvalo;

namespace {

const OutputStamp kStamp{QString(64, QLatin1Char('d')),
                         QStringLiteral("9 %1 2027-01-03T09:00:00.000Z").arg(QString(64, 'e'))};

struct PreviewCase {
    const char* name;
    std::function<void(const AppServices&)> print;
    int samples; // the sheet report of 120 samples has three pages
};

void PrintTo(const PreviewCase& c, std::ostream* out) {
    *out << c.name;
}

class StampedPrint : public ::testing::TestWithParam<PreviewCase> {
protected:
    void SetUp() override {
        resetUser();
        test::loadPrintDataset(2, GetParam().samples);
    }
    test::PdfText printWith(const OutputStamp& stamp) {
        test::ScriptedDialogs dialogs;
        test::PdfPrinter printer;
        AppServices services = test::printServices(dialogs, printer);
        services.outputStamp = [stamp] { return stamp; };
        GetParam().print(services);
        EXPECT_EQ(printer.jobsStarted(), 1);
        return test::readPdfText(printer.jobPath(1));
    }
};

TEST_P(StampedPrint, EveryPageEndsWithTheTwoLines) {
    const test::PdfText pdf = printWith(kStamp);
    ASSERT_GE(pdf.pages, 1);
    for (int page = 1; page <= pdf.pages; ++page) {
        SCOPED_TRACE(page);
        const auto data = pdf.find(page, kStamp.dataSha256);
        const auto anchorHash = pdf.find(page, QString(64, 'e'));
        ASSERT_EQ(data.size(), 1U);
        ASSERT_EQ(anchorHash.size(), 1U);
        EXPECT_EQ(pdf.find(page, QStringLiteral("SHA-256:")).size(), 1U);
        EXPECT_GT(anchorHash[0].yMin, data[0].yMax);
        EXPECT_LT(anchorHash[0].yMax, pdf.pageHeightMm - 5.0);
        // Whole, and inside the paper on the right too.
        EXPECT_EQ(pdf.find(page, QStringLiteral("2027-01-03T09:00:00.000Z")).size(), 1U);
        EXPECT_LT(pdf.find(page, QStringLiteral("2027-01-03T09:00:00.000Z"))[0].xMax,
                  pdf.pageWidthMm - 5.0);
        const auto pageNumber = pdf.row(page, print::kPageNumberY);
        if (!pageNumber.empty()) {
            EXPECT_GT(data[0].yMin, pageNumber[0].yMax);
        }
    }
    // Nothing else on the pages changed: eight words more a page.
    EXPECT_EQ(pdf.words.size() - printWith({}).words.size(), size_t(pdf.pages) * 8);
}

TEST_P(StampedPrint, NoStampPrintsNoLines) {
    const test::PdfText pdf = printWith({});
    for (int page = 1; page <= pdf.pages; ++page)
        EXPECT_TRUE(pdf.find(page, QStringLiteral("SHA-256:")).empty());
}

INSTANTIATE_TEST_SUITE_P(Previews, StampedPrint,
                         ::testing::Values(PreviewCase{"Sheet", test::printFromSheetPreview, 120},
                                           PreviewCase{"Analysis", test::printFromAnalysisPreview,
                                                       30},
                                           PreviewCase{"Graph", test::printFromGraphPreview, 30}),
                         [](const auto& instance) { return std::string(instance.param.name); });

// The rows of a preview's page picture below its page number that hold any ink.
int inkedRowsBelowPageNumber(const QImage& page) {
    const int first = static_cast<int>(page.height() * (print::kPageNumberY + 4.0) / 297.0);
    int rows = 0;
    for (int y = first; y < page.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < page.width() && !ink; ++x)
            ink = qGray(page.pixel(x, y)) < 128;
        rows += ink ? 1 : 0;
    }
    return rows;
}

// The sheet preview shows the lines its printout will carry.
TEST(StampedPreview, ShowsTheStampBelowThePageNumber) {
    resetUser();
    test::loadPrintDataset(2, 10);
    test::ScriptedDialogs dialogs;
    test::PdfPrinter printer;
    AppServices services = test::printServices(dialogs, printer);
    const auto pagePicture = [&services](const OutputStamp& stamp) {
        services.outputStamp = [stamp] { return stamp; };
        frmDataView view(services, {});
        view.show();
        auto* page = view.findChild<QWidget*>(QStringLiteral("Pic"));
        EXPECT_NE(page, nullptr);
        return page ? page->grab().toImage() : QImage();
    };
    const QImage stamped = pagePicture(kStamp);
    EXPECT_GT(inkedRowsBelowPageNumber(stamped), 4);
    EXPECT_EQ(inkedRowsBelowPageNumber(pagePicture({})), 0);
    // For a look: KORVALO_SCREENSHOT_DIR=/tmp/shots test_ui_print
    if (const QString folder = qEnvironmentVariable("KORVALO_SCREENSHOT_DIR"); !folder.isEmpty())
        stamped.save(QDir(folder).filePath(QStringLiteral("stamped-preview.png")));
}

} // namespace
