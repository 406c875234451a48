// The all-or-nothing writer never renames over what is not a regular file: a FIFO, a device
// node, a directory, or a link to one of them stays as it was, and nothing is left beside it.
#include "core/files/AtomicFileWriter.h"
#include "support/core/NonRegularFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvalo;
using korvalo::testing::NonRegularFile;

namespace {

// Checks which targets the atomic writer refuses and which it replaces. The parameterised test
// makes a non-regular file, puts a link before it in some cases, lists the folder, tries the write
// and then compares the folder and the file's kind with what was there before. The plain tests
// cover a new name, a regular file and a link to one, and read the written bytes back through
// contents().
const QByteArray kBytes = "Number,Date,Time\r\n1,2007-03-05,14:07:30\r\n";

// A file that can't be opened gives an empty array, which never equals kBytes, so the comparison
// in the test fails as it should.
QByteArray contents(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct TargetCase {
    const char* name;
    NonRegularFile kind;
    bool throughLink; // the target is a symbolic link to the non-regular file
};

// gtest finds this by argument-dependent lookup and shows the case's name in its messages instead
// of the struct's raw bytes.
void PrintTo(const TargetCase& target, std::ostream* out) {
    *out << target.name;
}

class NonRegularTargetWriteTest : public ::testing::TestWithParam<TargetCase> {
protected:
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // gtest makes a new fixture for each case, so no case sees another's files; the folder is
    // removed with the fixture.
    QTemporaryDir m_dir;
};

TEST_P(NonRegularTargetWriteTest, IsRefusedAndLeftAsItWas) {
    const QString nonRegular = path("non-regular");
    // A set result holds the reason to skip the case, and an empty one lets the test go on.
    if (const auto skip = korvalo::testing::makeNonRegularFile(GetParam().kind, nonRegular))
        GTEST_SKIP() << *skip;
    QString target = nonRegular;
    if (GetParam().throughLink) {
        target = path("link.csv");
        ASSERT_TRUE(QFile::link(nonRegular, target));
    }
    // Listed after the file and the link are made, so a later difference can only come from the
    // calls under test. QDir leaves out FIFOs and device nodes without the System filter, and dot
    // files without Hidden.
    const QStringList before =
        QDir(m_dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);

    EXPECT_EQ(checkReplaceableTarget(target).error, QLatin1String(kNotARegularFile));
    const FileWriteResult written = writeFileAtomically(target, kBytes);
    EXPECT_EQ(written.error, QLatin1String(kNotARegularFile));

    EXPECT_TRUE(korvalo::testing::isNonRegularFile(GetParam().kind, nonRegular));
    // symLinkTarget() is empty for anything but a link, so this also fails if the link was
    // replaced by a file.
    if (GetParam().throughLink) {
        EXPECT_EQ(QFileInfo(target).symLinkTarget(), nonRegular);
    }
    EXPECT_EQ(QDir(m_dir.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              before)
        << "no temporary file is left";
}

// The names use underscores because gtest allows only letters, digits and underscores in the name
// of a parameterised case.
INSTANTIATE_TEST_SUITE_P(
    Targets, NonRegularTargetWriteTest,
    ::testing::Values(TargetCase{"fifo", NonRegularFile::Fifo, false},
                      TargetCase{"device", NonRegularFile::CharacterDevice, false},
                      TargetCase{"directory", NonRegularFile::Directory, false},
                      TargetCase{"link_to_fifo", NonRegularFile::Fifo, true},
                      TargetCase{"link_to_device", NonRegularFile::CharacterDevice, true}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(ReplaceableTargetTest, ALinkToARegularFileIsWrittenThroughAndKept) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("data.csv"));
    const QString link = dir.filePath(QStringLiteral("latest.csv"));
    {
        // The inner block closes the file, so the old text is on disk before the writer replaces
        // it.
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old\n");
    }
    ASSERT_TRUE(QFile::link(file, link));
    ASSERT_TRUE(writeFileAtomically(link, kBytes).ok());
    // A rename over the link itself would leave a regular file here and "old" in data.csv; the two
    // checks together rule that out.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(file), kBytes);
}

TEST(ReplaceableTargetTest, ANewNameAndARegularFileAreWritten) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("new.csv"));
    EXPECT_TRUE(checkReplaceableTarget(file).ok());
    ASSERT_TRUE(writeFileAtomically(file, "first").ok());
    EXPECT_TRUE(checkReplaceableTarget(file).ok());
    ASSERT_TRUE(writeFileAtomically(file, kBytes).ok());
    EXPECT_EQ(contents(file), kBytes);
}

} // namespace
