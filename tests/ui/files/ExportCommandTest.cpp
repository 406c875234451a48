// The "Save As" command of the main window, answered through scripted dialogs.
#include "ui/files/ExportCommand.h"
#include "core/files/export/ExportFormat.h"
#include "core/state/User.h"
#include "support/core/ExportDataset.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/shell/frmmdi.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvalo;

namespace {

// Runs outputsCommand on a real main window whose dialogs are answered from queues, then checks
// the files written, the dialogs shown and the progress seen in the window. The fixture fills the
// shared dataset behind user(), builds the window on a temporary folder and records each change of
// the percentage box together with the status panel. A test must queue its file choices and yes/no
// answers before the command runs, because the command uses them up on the way. DatasetSnapshot,
// taken before and after, shows that exporting leaves the dataset alone.
const QString kOverwrite = QStringLiteral("File Exists \uFF0COverwrite?");

// Scripted dialogs that also note the status panel while a message is up.
class StatusNotingDialogs : public test::ScriptedDialogs {
public:
    // Set by SetUp once the window exists, since the window is itself built from this object's
    // services. message() needs it set.
    frmmdi* window = nullptr;
    QStringList panelAtMessage;
    void message(QWidget* parent, const QString& text, const QString& title) override {
        // The panel is empty again when the command returns, so its text has to be taken while the
        // message is up.
        panelAtMessage.append(window->statusPanel(1));
        ScriptedDialogs::message(parent, text, title);
    }
};

// The dataset fields an export reads, to show that it changed none of them.
struct DatasetSnapshot {
    explicit DatasetSnapshot(const UserRecord& u)
        : title(u.DataTitle), recorder(u.RecorderName), channels(u.ChannelCount),
          samples(u.SampleCount), viewCount(u.ViewCount), stats(u.ChannelStats) {
        // Copies all kChannelSlots slots, not just the first ChannelCount, so a change in an
        // unused slot shows too.
        for (int k = 0; k < kChannelSlots; ++k)
            info.append({u.ChannelInfo[k].Number, u.ChannelInfo[k].Name, u.ChannelInfo[k].Unit});
        times.assign(u.SampleTime.begin(), u.SampleTime.begin() + samples);
        values.assign(u.SampleValue.begin(), u.SampleValue.begin() + samples);
    }
    // Compares member by member and exactly, without tolerance. A NaN in stats or values would
    // make even an unchanged dataset unequal.
    bool operator==(const DatasetSnapshot&) const = default;

    QString title, recorder;
    int channels, samples, viewCount;
    std::array<std::array<double, kChannelSlots>, 4> stats;
    QList<QStringList> info;
    std::vector<QString> times;
    std::vector<std::array<float, kChannelSlots>> values;
};

class ExportCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::fillDataset(2, 3);
        m_window = std::make_unique<frmmdi>(m_folder.path(), m_dialogs.services());
        m_dialogs.window = m_window.get();
        // Every percentage shown, with the status panel at that moment.
        auto* percent = m_window->findChild<QLineEdit*>(QStringLiteral("Text1"));
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test goes on
        // without the recorder below.
        ASSERT_NE(percent, nullptr);
        // textChanged fires only when the text really differs: a repeated percentage is recorded
        // once, and clearing a box that is already empty records nothing.
        QObject::connect(percent, &QLineEdit::textChanged, [this](const QString& text) {
            m_percents.append(text);
            m_panels.append(m_window->statusPanel(1));
        });
    }

    QString path(const QString& name) const { return QDir(m_folder.path()).filePath(name); }

    void choose(const QString& name, int filterIndex) {
        // An empty name stands for a cancelled dialog and must stay empty; path() would turn it
        // into the folder's path.
        m_dialogs.files.push_back({name.isEmpty() ? QString() : path(name), filterIndex});
    }

    // A file that cannot be opened reads as empty, so an empty result does not tell a missing file
    // from one without bytes.
    static QByteArray contents(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Members are destroyed in reverse order: the window goes before the dialogs and the folder it
    // was built with.
    QTemporaryDir m_folder;
    StatusNotingDialogs m_dialogs;
    std::unique_ptr<frmmdi> m_window;
    QStringList m_percents;
    QStringList m_panels;
};

struct FormCase {
    int filterIndex;
    const char* written;  // the file a chosen "report.xls" becomes
    const char* status;   // panel 1 while the form is written
    QStringList percents; // the percentage box, step by step, then cleared
};

class ExportCommandFormTest : public ExportCommandTest,
                              public ::testing::WithParamInterface<FormCase> {};

TEST_P(ExportCommandFormTest, WritesTheChosenEntrysExtensionWithItsProgress) {
    const FormCase& c = GetParam();
    const DatasetSnapshot before(user());
    // The typed name ends in .xls for every entry. With entry 2 the result must be report.doc, so
    // the chosen entry decides the extension, not the name.
    choose(QStringLiteral("report.xls"), c.filterIndex);
    outputsCommand(*m_window);

    EXPECT_EQ(m_dialogs.shown.at(0).kind, QStringLiteral("save"));
    EXPECT_EQ(m_dialogs.shown.at(0).text, QStringLiteral("Save As..."));
    EXPECT_EQ(m_dialogs.lastFilters,
              (QStringList{QStringLiteral("*.txt"), QStringLiteral("*.doc"),
                           QStringLiteral("*.xls"), QStringLiteral("*.csv")}));
    EXPECT_TRUE(m_dialogs.messages().isEmpty());
    const QString written = path(QString::fromLatin1(c.written));
    // The expected bytes come from calling the exporter directly on the same dataset, so this
    // checks what the command passes on, not the format itself. The separate folder keeps the
    // extra file out of the listing below.
    EXPECT_EQ(contents(written), [&] {
        QTemporaryDir dir;
        const QString same = QDir(dir.path()).filePath(QStringLiteral("same"));
        exportDataset(*exportFormatForFilterIndex(c.filterIndex), user(), same);
        return contents(same);
    }());
    const QStringList files = QDir(m_folder.path()).entryList(QDir::Files);
    EXPECT_EQ(files, QStringList{QString::fromLatin1(c.written)});

    EXPECT_EQ(m_percents, c.percents);
    // Leaves out the last entry, which is the clearing of the box. For {"1%", "51%", "100%", ""}
    // it checks the first three. The text form records nothing, so its status is checked in the
    // unwritable folder test instead.
    for (qsizetype i = 0; i + 1 < m_panels.size(); ++i)
        EXPECT_EQ(m_panels[i], QString::fromLatin1(c.status));
    EXPECT_EQ(m_window->statusPanel(1), QString());
    EXPECT_EQ(m_window->findChild<QProgressBar*>(QStringLiteral("PrgB1"))->value(), 0);
    EXPECT_TRUE(DatasetSnapshot(user()) == before);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ExportCommandFormTest,
    ::testing::Values(FormCase{1, "report.txt", "Save As .TXT", {}},
                      FormCase{2, "report.doc", "Save As .Word", {"1%", "51%", "100%", ""}},
                      FormCase{
                          3, "report.xls", "Save As .EXCEL", {"1%", "2%", "3%", "52%", "100%", ""}},
                      FormCase{4, "report.csv", "Save As .CSV", {"1%", "51%", "100%", ""}}));

TEST_F(ExportCommandTest, OneSampleStillSavesTheDocumentAndTheWorkbook) {
    test::fillDataset(1, 1);
    choose(QStringLiteral("one.doc"), 2);
    choose(QStringLiteral("one.xls"), 3);
    outputsCommand(*m_window);
    outputsCommand(*m_window);
    EXPECT_TRUE(m_dialogs.messages().isEmpty());
    EXPECT_TRUE(contents(path(QStringLiteral("one.doc"))).startsWith("{\\rtf1"));
    EXPECT_TRUE(contents(path(QStringLiteral("one.xls"))).startsWith("\xD0\xCF\x11\xE0"));
    // Neither form reaches 100% with a single sample. Both runs share one record: the document
    // gives "1%" and the clearing, the workbook "1%", "2%", "3%" and the clearing. Without the
    // first clearing, the second "1%" would not count as a change.
    EXPECT_EQ(m_percents, (QStringList{"1%", "", "1%", "2%", "3%", ""}));
}

struct OverwriteCase {
    const char* name;
    std::deque<bool> answers;
    bool secondChoice; // after No the dialog comes back: choose other.txt there
    bool oldKept;
};

class ExportOverwriteTest : public ExportCommandTest,
                            public ::testing::WithParamInterface<OverwriteCase> {};

TEST_P(ExportOverwriteTest, AsksBeforeReplacingAndNoReturnsToTheDialog) {
    const OverwriteCase& c = GetParam();
    const QString existing = path(QStringLiteral("report.txt"));
    {
        // The block closes f before the command runs, so "old" is already on disk when the command
        // looks at the target.
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    choose(QStringLiteral("report"), 1); // a name without extension gets the entry's
    // After No the file dialog comes back and needs another answer: other.txt, or an empty name to
    // cancel. Yes ends the command with the first choice, so nothing more is queued.
    if (c.secondChoice)
        choose(QStringLiteral("other.txt"), 1);
    else if (c.oldKept)
        choose(QString(), 1);
    m_dialogs.answers = c.answers;
    outputsCommand(*m_window);

    EXPECT_EQ(m_dialogs.shown.at(1).kind, QStringLiteral("question"));
    EXPECT_EQ(m_dialogs.shown.at(1).text, kOverwrite);
    EXPECT_EQ(contents(existing) == "old", c.oldKept);
    EXPECT_EQ(QFile::exists(path(QStringLiteral("other.txt"))), c.secondChoice);
    // An empty queue proves that the dialog really came back after No and took the second choice.
    EXPECT_TRUE(m_dialogs.files.empty());
    EXPECT_TRUE(m_dialogs.messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Answers, ExportOverwriteTest,
                         ::testing::Values(OverwriteCase{"yes", {true}, false, false},
                                           OverwriteCase{"no_then_cancel", {false}, false, true},
                                           OverwriteCase{"no_then_other", {false}, true, true}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(ExportCommandTest, CancelledDialogWritesNothing) {
    // Entry 3 shows percentages when it exports, so an empty m_percents means that no export
    // began. With entry 1 it would be empty anyway.
    choose(QString(), 3);
    outputsCommand(*m_window);
    EXPECT_TRUE(QDir(m_folder.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(m_percents.isEmpty());
    EXPECT_TRUE(m_dialogs.messages().isEmpty());
}

TEST_F(ExportCommandTest, UnwritableFolderShowsSaveFileErrorForEveryForm) {
    const DatasetSnapshot before(user());
    const char* statuses[] = {"Save As .TXT", "Save As .Word", "Save As .EXCEL", "Save As .CSV"};
    for (int entry = 1; entry <= 4; ++entry) {
        // A folder that does not exist: even root cannot create a file there.
        choose(QStringLiteral("missing/report"), entry);
        outputsCommand(*m_window);
        // Each round adds one message, so entry - 1 is this round's. value() gives an empty string
        // if the message never came, which fails the comparison instead of reading past the end.
        EXPECT_EQ(m_dialogs.panelAtMessage.value(entry - 1),
                  QString::fromLatin1(statuses[entry - 1]));
        // A failed export has to reset the panel, the bar and the percentage box as a finished one
        // does; the next round uses the same window.
        EXPECT_EQ(m_window->statusPanel(1), QString());
        EXPECT_EQ(m_window->findChild<QProgressBar*>(QStringLiteral("PrgB1"))->value(), 0);
        EXPECT_TRUE(m_window->findChild<QLineEdit*>(QStringLiteral("Text1"))->text().isEmpty());
    }
    EXPECT_EQ(m_dialogs.messages(), QStringList(4, QStringLiteral("Save File Error")));
    EXPECT_EQ(m_dialogs.shown.back().title, applicationTitle());
    EXPECT_TRUE(DatasetSnapshot(user()) == before);
}

} // namespace
