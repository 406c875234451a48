// The archive windows with a site's archive: forty recorders, their series and a long audit
// log. The browser searches and finds the series that cover a time, exports a range without
// touching the dataset, and the audit view filters, shows fields and writes its CSV.
#include "support/ui/LinkFixture.h"

#include "core/archive/Archive.h"
#include "core/archive/ArchiveLocations.h"
#include "core/files/DataFile.h"
#include "core/state/User.h"
#include "ui/archive/ArchiveService.h"
#include "ui/archive/frmarchive.h"
#include "ui/archive/frmaudit.h"
#include "ui/print/PrinterChoice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonObject>
#include <QLineEdit>
#include <QPrinter>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

#include <gmock/gmock.h>

namespace korvalo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Builds an archive of known contents for each test and checks what the archive browser and the
// audit view show and write from it. SetUp imports series made by dataset(), and the expected
// counts follow from remainders of the recorder number. Tests then drive the windows through their
// controls, with file names queued in m_dialogs before a click that asks for one. The number here
// is tied to literal counts in the tests, such as 20 and 62.
constexpr int kRecorders = 40;

ArchiveTarget defaultTarget() {
    ArchiveTarget target;
    target.path = defaultArchivePath();
    return target;
}

// Two digits, so 7 gives Cold room 07. Numbers from 30 up are freezers, also past the archive's
// own 0 to 39: 50 and 51 serve as recorders that SetUp has not made.
QString title(int i) {
    return i < 30 ? QStringLiteral("Cold room %1").arg(i, 2, 10, QLatin1Char('0'))
                  : QStringLiteral("Freezer %1").arg(i, 2, 10, QLatin1Char('0'));
}

// One channel, a sample a minute from start to end.
DataFileContent dataset(int i, const QDateTime& start, const QDateTime& end) {
    DataFileContent content;
    content.DataTitle = title(i);
    content.RecorderName = i % 2 == 0 ? QStringLiteral("TH-2") : QStringLiteral("KV-TH2");
    content.ChannelCount = 1;
    content.ChannelInfo[0] = {QStringLiteral("1"), QStringLiteral("T"), QStringLiteral("C"), {}};
    // Both ends are included: 00:00 to 01:00 gives 61 samples and 10:00 to 10:30 gives 31. A start
    // after the end would leave the dataset empty.
    for (QDateTime time = start; time <= end; time = time.addSecs(60)) {
        content.SampleTime.push_back(time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        content.SampleValue.push_back({static_cast<float>(i)});
    }
    content.SampleCount = static_cast<int32_t>(content.SampleTime.size());
    return content;
}

QDateTime at(int day, int hour, int minute = 0) {
    return {QDate(2026, 3, day), QTime(hour, minute)};
}

// The window must be exposed before it is grabbed. If that fails, the assertion ends this helper
// and not the test that called it, because a fatal assertion returns from its own function.
void screenshot(QWidget& widget, const QString& name) {
    // For a look: KORVALO_SCREENSHOT_DIR=/tmp/shots build/bin/test_ui_archive
    if (const QString folder = qEnvironmentVariable("KORVALO_SCREENSHOT_DIR"); !folder.isEmpty()) {
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
        widget.grab().save(QDir(folder).filePath(name));
    }
}

class SiteArchive : public LinkFixture {
protected:
    // Leaves 62 series and 63 audit entries. The -wal and -shm files are SQLite's side files and
    // go with the database they belong to. remove() returns false for a file that is not there,
    // which is normal for the first test, so its result is not used.
    void SetUp() override {
        LinkFixture::SetUp();
        // The data folder is the test program's: start from an empty archive when several
        // tests run in one process.
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(defaultArchivePath() + QString::fromLatin1(suffix));
        Archive archive(defaultTarget());
        ASSERT_TRUE(archive.open());
        // The tests rely on row n of the browser's list being recorder n. Each gets a first series
        // on 1 March, 00:00 to 01:00; the twenty even ones and numbers 1 and 3 get a second on the
        // 14th, which makes 40 + 22 = 62 imports.
        for (int i = 0; i < kRecorders; ++i) {
            // Every fourth recorder has no description of its own.
            ArchiveSeries first = seriesFromDataset(viewOf(dataset(i, at(1, 0), at(1, 1))),
                                                    QStringLiteral("file opened"),
                                                    QStringLiteral("march-%1.vrd").arg(i));
            // Multiples of 3 that are not multiples of 4 go to Ward B: 3, 6, 9, 15, 18, 21, 27,
            // 30, 33 and 39, ten in all. Twenty others are Ward A, and the ten multiples of 4 stay
            // without.
            if (i % 4 != 0)
                first.description =
                    i % 3 == 0 ? QStringLiteral("Ward B, pharmacy") : QStringLiteral("Ward A");
            ASSERT_TRUE(archive.importSeries(first));
            // Even recorders cover 10:00 on the 14th; 1 starts right at it, 3 ends just before.
            QDateTime from = at(14, 9);
            QDateTime to = at(14, 11);
            if (i == 1 || i == 3) {
                from = i == 1 ? at(14, 10) : at(14, 9);
                to = i == 1 ? at(14, 10, 30) : at(14, 9, 59);
            } else if (i % 2 != 0) {
                continue;
            }
            ASSERT_TRUE(archive.importSeries(seriesFromDataset(
                viewOf(dataset(i, from, to)), QStringLiteral("download"), QStringLiteral("COM1"))));
        }
        // An entry whose details need quoting in a CSV cell.
        ASSERT_TRUE(archive.appendAudit(
            QStringLiteral("properties set"),
            {{QStringLiteral("recorder"), title(7)},
             {QStringLiteral("note"), QStringLiteral("door open, \"checked\"\nagain")}}));
    }

    // The time is set before the box is checked, so the filter turns on with the wanted time. On a
    // later call the box is already checked and sends no change; the new time alone has to refresh
    // the lists.
    void covers(frmarchive& browser, const QDateTime& time) {
        browser.coversTime()->setDateTime(time);
        browser.coversOn()->setChecked(true);
    }
};

TEST_F(SiteArchive, TheBrowserTakesMostOfTheScreenAndFillsEveryRecorder) {
    frmarchive browser(*m_main);
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_EQ(browser.size(), screen * 0.8);
    ASSERT_EQ(browser.recorderList()->rowCount(), kRecorders);
    for (int row = 0; row < kRecorders; ++row) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(browser.recorderList()->item(row, 2)->text().isEmpty());
        EXPECT_FALSE(browser.recorderList()->item(row, 3)->text().isEmpty());
    }
    // Cold room 00 has no description: its newest series says where its data came from.
    EXPECT_EQ(browser.recorderList()->item(0, 0)->text(), title(0));
    EXPECT_THAT(browser.recorderList()->item(0, 3)->text().toStdString(),
                HasSubstr("download COM1"));
    EXPECT_EQ(browser.recorderList()->item(1, 3)->text(), QStringLiteral("Ward A"));
}

TEST_F(SiteArchive, TheSearchFiltersByTitleTypeAndDescriptionAsOneTypes) {
    frmarchive browser(*m_main);
    struct Case {
        const char* text;
        int shown;
    };
    // Words are matched separately, without regard to case, across title, type and description:
    // pharmacy kv-th2 takes one word from the description and one from the type, which leaves the
    // odd Ward B recorders 3, 9, 15, 21, 27, 33 and 39. An empty text shows the whole list.
    for (const Case& c : {Case{"freezer", 10}, Case{"FREEZER 3", 10}, Case{"kv-th2", 20},
                          Case{"ward b", 10}, Case{"pharmacy kv-th2", 7}, Case{"Cold room 07", 1},
                          Case{"nothing like it", 0}, Case{"", kRecorders}}) {
        SCOPED_TRACE(c.text);
        browser.search()->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(browser.shownRecorders().size(), c.shown);
    }
    browser.search()->setText(QStringLiteral("Freezer 35"));
    ASSERT_EQ(browser.shownRecorders(), QStringList{title(35)});
    // The one recorder shown is the one chosen, with its own series.
    EXPECT_EQ(browser.recorderList()->currentRow(), 35);
    EXPECT_EQ(browser.seriesList()->rowCount(), 1);
    browser.search()->setText(QStringLiteral("no such recorder"));
    EXPECT_EQ(browser.seriesList()->rowCount(), 0);
    EXPECT_FALSE(browser.open_Click());
    EXPECT_EQ(user().SampleCount, 0);
}

TEST_F(SiteArchive, TheTimeFilterFindsEverySeriesThatCoversATime) {
    frmarchive browser(*m_main);
    // The start of a series counts as covered, so recorder 1 is in; with 3 out, 21 titles are
    // expected, in list order.
    covers(browser, at(14, 10));
    QStringList expected;
    for (int i = 0; i < kRecorders; ++i) {
        if (i % 2 == 0 || i == 1)
            expected << title(i);
    }
    EXPECT_EQ(browser.shownRecorders(), expected);
    // Only the covering series of the chosen recorder is shown, and it sets the range.
    ASSERT_EQ(browser.recorderList()->currentRow(), 0);
    EXPECT_EQ(browser.seriesList()->rowCount(), 2);
    EXPECT_EQ(browser.shownSeries(), 1);
    EXPECT_EQ(browser.rangeFrom()->dateTime(), at(14, 9));
    EXPECT_EQ(browser.rangeTo()->dateTime(), at(14, 11));

    // With the search on top: the freezers that cover it.
    browser.search()->setText(QStringLiteral("freezer"));
    EXPECT_EQ(browser.shownRecorders(),
              (QStringList{title(30), title(32), title(34), title(36), title(38)}));
    covers(browser, at(1, 0, 30));
    EXPECT_EQ(browser.shownRecorders().size(), 10);
    browser.coversOn()->setChecked(false);
    browser.search()->clear();
    EXPECT_EQ(browser.shownRecorders().size(), kRecorders);
}

TEST_F(SiteArchive, ExportWritesTheChosenRangeInEachFormAndLeavesTheDatasetAlone) {
    QTemporaryDir folder;
    frmarchive browser(*m_main);
    browser.search()->setText(title(32));
    covers(browser, at(14, 10));
    ASSERT_EQ(browser.shownRecorders(), QStringList{title(32)});
    // Narrower than the series' own 09:00 to 11:00, so the row count below shows that the export
    // follows the range fields. Both ends are included, which gives 60 samples.
    browser.rangeFrom()->setDateTime(at(14, 10));
    browser.rangeTo()->setDateTime(at(14, 10, 59));
    // The index is the position of the file type in the save dialog, counted from 1. The name is
    // queued without an ending, and the export has to add the one that goes with the index.
    for (const auto& [index, extension] :
         {std::pair{1, ".txt"}, std::pair{2, ".doc"}, std::pair{3, ".xls"}, std::pair{4, ".csv"}}) {
        SCOPED_TRACE(extension);
        const QString path = folder.filePath(QStringLiteral("freezer"));
        m_dialogs.files.push_back({path, index});
        ASSERT_TRUE(browser.export_Click());
        QFile written(path + QString::fromLatin1(extension));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_GT(written.size(), 0);
    }
    QFile csv(folder.filePath(QStringLiteral("freezer.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList rows =
        QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // A header and the hour's sixty samples.
    EXPECT_EQ(rows.size(), 1 + 60);
    EXPECT_THAT(rows.value(1).toStdString(), HasSubstr("2026-03-14"));
    EXPECT_EQ(user().SampleCount, 0);

    // Cancelled: nothing written; an empty range: said, nothing written.
    m_dialogs.files.push_back({});
    EXPECT_FALSE(browser.export_Click());
    browser.rangeFrom()->setDateTime(at(20, 0));
    browser.rangeTo()->setDateTime(at(21, 0));
    EXPECT_FALSE(browser.export_Click());
    EXPECT_EQ(m_dialogs.messages().back(), QStringLiteral("No samples in this range."));
}

TEST_F(SiteArchive, FilesOpenedAndSavedAreToldApartInTheSeriesSource) {
    struct Case {
        const QString& kind;
        const char* source;
        int recorder;
    };
    for (const Case& c :
         {Case{audit::kOpened, "file opened", 50}, Case{audit::kSaved, "file saved", 51}}) {
        // 50 and 51 are not in SetUp's archive, so each search below finds one recorder with one
        // series, and its source text can come from this call alone.
        m_main->archive().archiveFile(viewOf(dataset(c.recorder, at(20, 0), at(20, 1))),
                                      QStringLiteral("/data/x.vrd"), c.kind);
    }
    // archiveFile() hands the series to a writer and returns, so the test waits until both were
    // tried before the browser reads its lists.
    m_main->archive().waitUntilTried();
    frmarchive browser(*m_main);
    for (const Case& c :
         {Case{audit::kOpened, "file opened", 50}, Case{audit::kSaved, "file saved", 51}}) {
        browser.search()->setText(QStringLiteral("Freezer %1").arg(c.recorder));
        ASSERT_EQ(browser.shownSeries(), 1);
        EXPECT_EQ(browser.seriesList()->item(0, 0)->text(), QString::fromLatin1(c.source));
    }
}

class SiteAudit : public SiteArchive {};

TEST_F(SiteAudit, TheViewFiltersByKindRecorderAndDateAndShowsFields) {
    Archive archive(defaultTarget());
    ASSERT_TRUE(archive.open(ArchiveAccess::ReadOnly));
    frmaudit view(archive, nullptr, &m_dialogs);
    // Taken before a filter is set. Filters hide rows and do not remove them, so shown() can walk
    // the same rows each time and count the visible ones.
    const int all = view.entryList()->rowCount();
    ASSERT_GT(all, kRecorders);
    const QStringList headers = [&] {
        QStringList texts;
        for (int c = 0; c < view.entryList()->columnCount(); ++c)
            texts << view.entryList()->horizontalHeaderItem(c)->text();
        return texts;
    }();
    EXPECT_EQ(headers, (QStringList{"Time (UTC)", "User", "Host", "Kind", "Summary"}));
    // The newest entry is chosen, its details laid out as fields.
    EXPECT_EQ(view.fieldText(QStringLiteral("Kind")), QStringLiteral("properties set"));
    EXPECT_EQ(view.fieldText(QStringLiteral("recorder")), title(7));
    EXPECT_EQ(view.fieldText(QStringLiteral("note")),
              QStringLiteral("door open, \"checked\"\nagain"));
    // The list runs oldest first, so the entry SetUp wrote last is in the last row. Its summary
    // joins the details into one line, as names and values parted by semicolons.
    EXPECT_THAT(view.entryList()->item(all - 1, 4)->text().toStdString(),
                HasSubstr("recorder: Cold room 07; note: door open"));

    const auto shown = [&] {
        int count = 0;
        for (int row = 0; row < all; ++row)
            count += view.entryList()->isRowHidden(row) ? 0 : 1;
        return count;
    };
    view.kindFilter()->setCurrentIndex(view.kindFilter()->findData(QStringLiteral("import")));
    // Sixty-two imports: forty first series and twenty-two downloads.
    EXPECT_EQ(shown(), 62);
    // Recorder 7 has its import of 1 March and the properties set entry: one row while the kind
    // filter stands at import, two once index 0 lifts it.
    view.recorderFilter()->setCurrentIndex(view.recorderFilter()->findData(title(7)));
    EXPECT_EQ(shown(), 1);
    view.kindFilter()->setCurrentIndex(0);
    EXPECT_EQ(shown(), 2);
    // Every entry was written today: a date range of yesterday lists none.
    view.datesOn()->setChecked(true);
    EXPECT_EQ(shown(), 2);
    view.dateFrom()->setDate(view.dateFrom()->date().addDays(-2));
    // dateFrom has already moved here: from a start on the 10th the range becomes the 8th to the
    // 9th.
    view.dateTo()->setDate(view.dateFrom()->date().addDays(1));
    EXPECT_EQ(shown(), 0);
    EXPECT_TRUE(view.fieldText(QStringLiteral("Kind")).isEmpty());
    // The chain head stays as it was.
    EXPECT_FALSE(view.anchorText().isEmpty());
}

TEST_F(SiteAudit, TheCsvHoldsTheListedEntriesUnderItsColumns) {
    Archive archive(defaultTarget());
    ASSERT_TRUE(archive.open(ArchiveAccess::ReadOnly));
    frmaudit view(archive, nullptr, &m_dialogs);
    // Leaves two entries, the import and the properties set. The CSV must follow the filter:
    // recorder 7's import is its first row after the header, though recorders 0 to 6 were imported
    // earlier.
    view.recorderFilter()->setCurrentIndex(view.recorderFilter()->findData(title(7)));
    QTemporaryDir folder;
    m_dialogs.files.push_back({folder.filePath(QStringLiteral("audit")), 1});
    ASSERT_TRUE(view.exportCsv_Click());
    QFile csv(folder.filePath(QStringLiteral("audit.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(bytes.mid(3));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.value(0), QStringLiteral("time,user,host,kind,recorder,summary,details,hash"));
    EXPECT_THAT(lines.value(1).toStdString(), HasSubstr(",import,Cold room 07,"));
    // The quoted cell keeps its comma, quotes and line break inside one row.
    EXPECT_THAT(text.toStdString(),
                HasSubstr(",properties set,Cold room 07,\"recorder: Cold room 07; note: door open, "
                          "\"\"checked\"\" again\","));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));

    // A folder under the name: said, nothing written.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("taken.csv")));
    // Takes the full path without the save dialog. A folder cannot be opened as a file for
    // writing, so the export must fail.
    EXPECT_FALSE(view.exportCsv(folder.filePath(QStringLiteral("taken.csv"))));
    EXPECT_THAT(m_dialogs.messages().back().toStdString(), HasSubstr("cannot be written"));
}

// Print goes to the printer chosen in its setup; this one writes a PDF file.
class PdfFilePrinter : public PrinterChoice {
public:
    // The path is kept until setup() runs, which answers at once with Accepted and shows no
    // dialog; the print job then goes to that file.
    explicit PdfFilePrinter(QString path) : m_path(std::move(path)) {}
    SetupResult setup(QWidget*) override {
        printer().setOutputFormat(QPrinter::PdfFormat);
        printer().setOutputFileName(m_path);
        return SetupResult::Accepted;
    }

private:
    QString m_path;
};

TEST_F(SiteAudit, PrintWritesTheListedEntriesToThePrinter) {
    Archive archive(defaultTarget());
    ASSERT_TRUE(archive.open(ArchiveAccess::ReadOnly));
    QTemporaryDir folder;
    // Declared after the folder and before the view: locals go in reverse order, so the view is
    // gone before the printer it was given, and the folder is removed after both.
    PdfFilePrinter printer(folder.filePath(QStringLiteral("audit.pdf")));
    frmaudit view(archive, nullptr, &m_dialogs, &printer);
    ASSERT_TRUE(view.print_Click());
    QFile pdf(folder.filePath(QStringLiteral("audit.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
}

// For a look at a site's archive: 40 recorders, 200 audit entries.
TEST_F(SiteAudit, Screenshots) {
    {
        Archive archive(defaultTarget());
        ASSERT_TRUE(archive.open());
        const auto entries = archive.auditEntries();
        ASSERT_TRUE(entries);
        // SetUp's 63 entries make i start at 63, so 137 are added, the first for recorder 63 % 40
        // = 23.
        for (int i = static_cast<int>(entries->size()); i < 200; ++i)
            ASSERT_TRUE(archive.appendAudit(
                QStringLiteral("exported"),
                {{QStringLiteral("recorder"), title(i % kRecorders)},
                 {QStringLiteral("file"), QStringLiteral("/srv/reports/%1.csv").arg(i)}}));
    }
    frmarchive browser(*m_main);
    screenshot(browser, QStringLiteral("archive-dialog-40.png"));
    Archive archive(defaultTarget());
    ASSERT_TRUE(archive.open(ArchiveAccess::ReadOnly));
    frmaudit view(archive, nullptr, &m_dialogs);
    EXPECT_EQ(view.entryList()->rowCount(), 200);
    // An import's fields: its series row is the longest there is.
    view.entryList()->setCurrentCell(41, 0);
    screenshot(view, QStringLiteral("audit-view-200.png"));
}

} // namespace
} // namespace korvalo::test
