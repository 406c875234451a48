// "Print Release Report": chosen in Print Set, shown page by page in the report preview and
// printed from it, with the footer of its values on every page and its audit entry: "report"
// naming the series when the archive holds the data.
#include "PdfPrinter.h"
#include "PreviewPrints.h"
#include "core/archive/Archive.h"
#include "core/archive/DatasetDigest.h"
#include "core/report/PdfXmp.h"
#include "core/report/ReportMetadata.h"
#include "core/state/User.h"
#include "support/core/PdfText.h"
#include "support/core/PrintDataset.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/print/Frmprint.h"
#include "ui/print/frmDataView.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace korvalo;

namespace {

// Follows the release report from the print dialog through the preview to the finished PDF, and
// compares the printed words with values computed from the same global data. SetUp loads that data
// and puts in an audit callback that appends to m_entries, so a test can see what a printout
// logged. Changes to m_services, such as the archive target, have to be made before the window
// that uses them is opened. Without an archive the printout logs a "print" entry, with the data
// archived a "report" entry.
struct Entry {
    QString kind;
    QJsonObject details;
};

class ReleaseReportPrint : public ::testing::Test {
protected:
    void SetUp() override {
        resetUser();
        test::loadPrintDataset(2, 600);
        // This limit is what the "Verdict: Alarm" expected in the preview test rests on.
        user().AnalysisLimits[0].high = 24.0; // the curve rises above it now and then
        // Slot 0 is not a channel; slots 1 and 2 are the two loaded ones.
        user().PrintChannel = {0, 1, 1, 0, 0};
        m_services.audit = [this](const QString& kind, const QJsonObject& details) {
            m_entries.push_back({kind, details});
        };
    }

    // Words of one page joined with blanks.
    static QString pageText(const test::PdfText& pdf, int page) {
        QStringList words;
        for (const test::PdfWord& word : pdf.words)
            if (word.page == page)
                words << word.text;
        // The text layer comes as single words, so joining them lets a test search for phrases
        // such as "page 1 of 3".
        return words.join(QLatin1Char(' '));
    }

    // The words of the row of a page that starts with `first`, joined with blanks.
    static QString rowText(const test::PdfText& pdf, int page, const QString& first) {
        // The first match decides the row, through its top edge. Without a match the result is
        // empty, and the caller's comparison fails with a readable difference.
        const std::vector<test::PdfWord> found = pdf.find(page, first);
        if (found.empty())
            return {};
        QStringList words;
        for (const test::PdfWord& word : pdf.row(page, found.front().yMin))
            words << word.text;
        return words.join(QLatin1Char(' '));
    }

    test::ScriptedDialogs m_dialogs;
    test::PdfPrinter m_printer;
    // Declared after the dialogs and the printer because members are built in this order and the
    // services are made from both.
    AppServices m_services = test::printServices(m_dialogs, m_printer);
    std::vector<Entry> m_entries;
};

TEST_F(ReleaseReportPrint, PrintSetChoosesItAndTheNextDialogStartsFromTheSheetAgain) {
    {
        Frmprint dialog(m_services);
        // Object names carry the index of the option, so this is the button that option(3) returns
        // below.
        QRadioButton* option = dialog.findChild<QRadioButton*>(QStringLiteral("Option1(3)"));
        ASSERT_NE(option, nullptr);
        EXPECT_EQ(option->text(), QStringLiteral("Print Release Report"));
        EXPECT_FALSE(option->isChecked());
        option->click();
        dialog.findChild<QPushButton*>(QStringLiteral("Cmd1"))->click();
        EXPECT_EQ(user().PrintRelease, kTrue);
        EXPECT_EQ(user().PrintAnalysis, kFalse);
    }
    // A new dialog has to start at the first option even though the one before it has just set
    // PrintRelease.
    Frmprint again(m_services);
    EXPECT_TRUE(again.option(0)->isChecked());
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(again.option(i)->isChecked()) << i;
}

TEST_F(ReleaseReportPrint, ThePreviewPrintsEveryPageWithTheFooterOfItsValues) {
    frmDataView view(m_services, {}, nullptr, frmDataView::Report::Release);
    view.show();
    // With a single page the loop below could not show that the footer repeats.
    ASSERT_GE(view.Print_Pages, 2);
    EXPECT_EQ(view.pageList()->count(), view.Print_Pages);
    view.cmdPrint_Click();
    ASSERT_EQ(m_printer.jobsStarted(), 1);
    const test::PdfText pdf = test::readPdfText(m_printer.jobPath(1));
    ASSERT_EQ(pdf.pages, view.Print_Pages);
    // Computed here from the data itself, so the footer is checked against a value that did not
    // pass through the report.
    const QString digest = datasetSha256(viewOf(user()));
    for (int page = 1; page <= pdf.pages; ++page) {
        SCOPED_TRACE(page);
        const QString text = pageText(pdf, page);
        EXPECT_TRUE(text.contains(QStringLiteral("page %1 of %2").arg(page).arg(pdf.pages)));
        EXPECT_TRUE(text.contains(QStringLiteral("Data SHA-256: ") + digest));
        // Nothing was archived in this test, so there is no anchor to print.
        EXPECT_FALSE(text.contains(QStringLiteral("Archive anchor:")));
    }
    const QString first = pageText(pdf, 1);
    EXPECT_TRUE(first.contains(QStringLiteral("Verdict: Alarm")));
    // Compares the whole row, so extra words beside the profile's name would fail too, which a
    // search in the page text would miss.
    EXPECT_EQ(rowText(pdf, 1, QStringLiteral("Profile")), QStringLiteral("Profile Custom"));
    EXPECT_TRUE(first.contains(QStringLiteral("Channel 1 Temp (C): scale")));
    EXPECT_TRUE(pageText(pdf, pdf.pages).contains(QStringLiteral("Released by")));
    // Not archived: the printout's entry, as every form has.
    ASSERT_EQ(m_entries.size(), 1u);
    EXPECT_EQ(m_entries[0].kind, QStringLiteral("print"));
    EXPECT_EQ(m_entries[0].details.value("form").toString(), QStringLiteral("release"));
}

TEST_F(ReleaseReportPrint, DataTheArchiveHoldsNamesItsSeriesAndLogsAReportEntry) {
    ArchiveTarget target;
    target.path = QDir(m_printer.folder()).filePath(QStringLiteral("archive.sqlite"));
    qint64 seriesId = 0;
    {
        // The block closes this archive before the preview looks the data up through its own
        // target.
        Archive archive(target);
        ASSERT_TRUE(archive.open());
        const auto imported = archive.importSeries(
            seriesFromDataset(viewOf(user()), QStringLiteral("file opened"), QStringLiteral("a")));
        ASSERT_TRUE(imported) << archive.errorText().toStdString();
        // Kept outside the block, as the printed row, the audit entry and the PDF's metadata are
        // all compared with it.
        seriesId = imported->seriesId;
    }
    // Points the services at the file just written; without it the report would name no series and
    // log a "print" entry.
    m_services.archiveTarget = [target] { return ArchiveTargetChoice{target, {}}; };
    test::printFromReleasePreview(m_services);
    ASSERT_EQ(m_printer.jobsStarted(), 1);
    const test::PdfText pdf = test::readPdfText(m_printer.jobPath(1));
    const QString first = pageText(pdf, 1);
    EXPECT_EQ(rowText(pdf, 1, QStringLiteral("Archive")),
              QStringLiteral("Archive series %1 (the whole series)").arg(seriesId));
    // The blank after the 1 matters: an anchor starting with 10 would not match.
    EXPECT_TRUE(first.contains(QStringLiteral("Archive anchor: 1 ")));
    // One entry in all: "report" takes the place of "print" and is not added to it.
    ASSERT_EQ(m_entries.size(), 1u);
    EXPECT_EQ(m_entries[0].kind, QStringLiteral("report"));
    const QJsonObject& details = m_entries[0].details;
    EXPECT_EQ(details.value("data_sha256").toString(), datasetSha256(viewOf(user())));
    EXPECT_EQ(details.value("recorder").toString(), user().DataTitle);
    EXPECT_EQ(details.value("from").toString(), user().SampleTime[0]);
    // The last of the 600 samples that SetUp loads.
    EXPECT_EQ(details.value("to").toString(), user().SampleTime[599]);
    EXPECT_EQ(details.value("series").toArray(), QJsonArray{seriesId});
    EXPECT_EQ(details.value("file").toString(), m_printer.jobPath(1));
    // The PDF file carries the same values for a later check against the archive.
    QFile file(m_printer.jobPath(1));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The XMP packet is first cut out of the PDF's bytes and then parsed; a packet that cannot be
    // read gives no value, which the next line catches.
    const auto metadata = report::parseReportXmp(report::xmpPacketOfPdf(file.readAll()));
    ASSERT_TRUE(metadata.has_value());
    EXPECT_EQ(metadata->dataSha256, details.value("data_sha256").toString());
    EXPECT_EQ(metadata->dataSource, QStringLiteral("series"));
    EXPECT_EQ(metadata->seriesIds, std::vector<qint64>{seriesId});
    // Ties the metadata to the paper: the anchor in the file has to be the one printed in the
    // footer.
    EXPECT_TRUE(first.contains(QStringLiteral("Archive anchor: ") + metadata->archiveAnchor));
}

} // namespace
