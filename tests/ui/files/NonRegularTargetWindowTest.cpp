// Save and Save As in the main window onto a FIFO, a device node or a directory: "Save File
// Error" at once (no question to overwrite it), and the target stays as it was.
#include "support/core/ExportDataset.h"
#include "support/core/NonRegularFiles.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/files/ExportCommand.h"
#include "ui/files/FileCommands.h"
#include "ui/shell/frmmdi.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

using namespace korvalo;
using korvalo::testing::NonRegularFile;

namespace {

// Runs Save and Save As, each form through its function pointer, against a target that already
// exists but is not a regular file. Combine pairs the five forms with the three kinds of target,
// which makes fifteen tests. Each one creates the target, queues its path as the file dialog's
// answer, runs the command and then looks at the dialogs shown and at the folder.
struct WindowForm {
    const char* name;
    int filterIndex;          // in the command's file dialog
    const char* file;         // what the command writes
    void (*command)(frmmdi&); // Save or Save As
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in WindowForm's namespace.
// Without it, a failure would print the struct as raw bytes.
void PrintTo(const WindowForm& form, std::ostream* out) {
    *out << form.name;
}

class NonRegularTargetWindowTest
    : public ::testing::TestWithParam<std::tuple<WindowForm, NonRegularFile>> {
protected:
    void SetUp() override {
        test::fillDataset(2, 50);
        m_window = std::make_unique<frmmdi>(m_folder.path(), m_dialogs.services());
    }

    QTemporaryDir m_folder;
    // Kept apart from the window's own folder, so the listing at the end holds only the target and
    // whatever the command left beside it.
    QTemporaryDir m_targets;
    test::ScriptedDialogs m_dialogs;
    std::unique_ptr<frmmdi> m_window;
};

TEST_P(NonRegularTargetWindowTest, ShowsSaveFileErrorAndLeavesTheTargetAsItWas) {
    const auto& [form, kind] = GetParam();
    const QString target = m_targets.filePath(QString::fromLatin1(form.file));
    // A returned value is the reason why this kind cannot be made here; the test is then skipped,
    // not failed.
    if (const auto skip = korvalo::testing::makeNonRegularFile(kind, target))
        GTEST_SKIP() << *skip;
    m_dialogs.files.push_back({target, form.filterIndex});
    form.command(*m_window);

    EXPECT_EQ(m_dialogs.messages(), QStringList{QStringLiteral("Save File Error")});
    EXPECT_TRUE(std::none_of(m_dialogs.shown.cbegin(), m_dialogs.shown.cend(),
                             [](const auto& shown) { return shown.kind == "question"; }))
        << "nothing is asked about a target that is never replaced";
    EXPECT_TRUE(korvalo::testing::isNonRegularFile(kind, target));
    // QDir lists FIFOs and device nodes only with System, and Hidden brings up a leftover dot file
    // as well.
    EXPECT_EQ(QDir(m_targets.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QString::fromLatin1(form.file)});
}

INSTANTIATE_TEST_SUITE_P(
    Forms, NonRegularTargetWindowTest,
    ::testing::Combine(::testing::Values(WindowForm{"vrd", 1, "run.vrd", saveCommand},
                                         WindowForm{"txt", 1, "report.txt", outputsCommand},
                                         WindowForm{"doc", 2, "report.doc", outputsCommand},
                                         WindowForm{"xls", 3, "report.xls", outputsCommand},
                                         WindowForm{"csv", 4, "report.csv", outputsCommand}),
                       ::testing::Values(NonRegularFile::Fifo, NonRegularFile::CharacterDevice,
                                         NonRegularFile::Directory)),
    [](const auto& instance) {
        // Gives names such as "vrd_" plus the kind. They must be unique and use only letters,
        // digits and underscores.
        return std::string(std::get<0>(instance.param).name) + "_" +
               korvalo::testing::nonRegularFileName(std::get<1>(instance.param));
    });

} // namespace
