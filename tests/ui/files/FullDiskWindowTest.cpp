// Save and Save As in the main window on a disk that fills: "Save File Error", and the file
// that was there keeps every byte. The limit is a real one on this process while it writes.
#include "core/files/DataFile.h"
#include "core/files/export/ExportFormat.h"
#include "support/core/ExportDataset.h"
#include "support/core/FileSizeLimit.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/files/ExportCommand.h"
#include "ui/files/FileCommands.h"
#include "ui/shell/frmmdi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace korvalo;
using korvalo::testing::FileSizeLimit;

namespace {

// Lets Save and Save As run out of space at several points and checks that the file already there
// survives. Each form is first written without a limit to learn its full size, then written again
// over known old contents under limits smaller than that size. The same test serves all five
// forms, because WindowForm carries the command to call along with its file name and dialog entry.
const QByteArray kOldContents = "the previous file, which must survive\n";

struct WindowForm {
    const char* name;
    int filterIndex;          // in the command's file dialog
    const char* file;         // what the command writes
    void (*command)(frmmdi&); // Save or Save As
};

class FullDiskWindowTest : public ::testing::TestWithParam<WindowForm> {
protected:
    void SetUp() override {
        // Large enough that every form exceeds the size the test asks for below.
        test::fillDataset(3, 1200);
        m_window = std::make_unique<frmmdi>(m_folder.path(), m_dialogs.services());
    }

    QString path(const char* name) const {
        return QDir(m_folder.path()).filePath(QString::fromLatin1(name));
    }
    static QByteArray contents(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The command on the form's file, answering "overwrite" with yes.
    void run() {
        m_dialogs.files.push_back({path(GetParam().file), GetParam().filterIndex});
        // The question only comes when the file exists. An answer queued without need would stay
        // behind for a later run.
        if (QFile::exists(path(GetParam().file)))
            m_dialogs.answers.push_back(true);
        GetParam().command(*m_window);
    }

    QTemporaryDir m_folder;
    test::ScriptedDialogs m_dialogs;
    std::unique_ptr<frmmdi> m_window;
};

TEST_P(FullDiskWindowTest, FullDiskShowsSaveFileErrorAndKeepsThePreviousFile) {
    const QString target = path(GetParam().file);
    run();
    ASSERT_TRUE(m_dialogs.messages().isEmpty());
    const QByteArray whole = contents(target);
    // Keeps the three limits apart and all of them short of the whole file.
    ASSERT_GT(whole.size(), 16384);

    // No room at all, room for a first part, and room for everything but the last byte.
    for (const qint64 free : {qint64{0}, qint64{4096}, qint64{whole.size() - 1}}) {
        SCOPED_TRACE("free bytes: " + std::to_string(free));
        m_dialogs.shown.clear();
        {
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write(kOldContents);
        }
        {
            // The inner block ends the limit before the checks, and the old contents are written
            // before it begins.
            const FileSizeLimit limit(static_cast<rlim_t>(free));
            run();
        }
        EXPECT_EQ(m_dialogs.messages(), QStringList{QStringLiteral("Save File Error")});
        EXPECT_EQ(contents(target), kOldContents);
        // Hidden files are listed too, so a partly written temporary file left in the folder would
        // fail here.
        EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QString::fromLatin1(GetParam().file)});
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, FullDiskWindowTest,
                         ::testing::Values(WindowForm{"vrd", 1, "run.vrd", saveCommand},
                                           WindowForm{"txt", 1, "report.txt", outputsCommand},
                                           WindowForm{"doc", 2, "report.doc", outputsCommand},
                                           WindowForm{"xls", 3, "report.xls", outputsCommand},
                                           WindowForm{"csv", 4, "report.csv", outputsCommand}),
                         [](const auto& instance) { return std::string(instance.param.name); });

} // namespace
