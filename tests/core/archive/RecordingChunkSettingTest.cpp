// recording_chunk_minutes: read from the section of the archive in use, 1 to 1440 minutes,
// anything else said with its file, section and key.
#include "core/archive/RecordingChunkSetting.h"
#include "core/archive/ArchiveTarget.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace korvalo {
namespace {

using ::testing::HasSubstr;

// Checks how recordingChunkSetting turns a configured text into a chunk length. Each case writes a
// new conf file, chooseArchiveTarget resolves one of its sections into a target, and the setting
// is read from that target. A usable value comes back as minutes with an empty error. A refused
// one comes back as 10 minutes with an error that lets a user find the offending line.
struct ChunkKeyCase {
    const char* name;
    const char* value; // nullptr: no key
    int minutes;
    bool refused;
};

TEST(RecordingChunkSetting, TheKeyOfTheArchivesSectionSetsTheChunkLength) {
    // Both ends of the range are tried from inside and outside: 1 and 1440 are kept, 0 and 1441
    // refused. A refused value is not clamped to the nearest bound but replaced by 10, the same as
    // a missing key; only the error tells the two apart.
    const ChunkKeyCase cases[] = {
        {"missing", nullptr, 10, false}, {"one minute", "1", 1, false},
        {"a day", "1440", 1440, false},  {"spaces around", " 30 ", 30, false},
        {"zero", "0", 10, true},         {"over a day", "1441", 10, true},
        {"negative", "-5", 10, true},    {"text", "ten", 10, true},
        {"a fraction", "2.5", 10, true}, {"empty", "", 10, true},
    };
    QTemporaryDir folder;
    int written = 0;
    for (const char* section : {"archive", "lab"}) {
        for (const ChunkKeyCase& c : cases) {
            SCOPED_TRACE(std::string(section) + ": " + c.name);
            // A file of its own each time: QSettings keeps what it read of a path.
            const QString conf = folder.filePath(QStringLiteral("archive-%1.conf").arg(++written));
            QFile file(conf);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The key is read from the section in use only; another section's never counts.
            file.write(QByteArray("[archive]\ndriver=sqlite\npath=a.sqlite\n") +
                       (QByteArray(section) == "archive" && c.value
                            ? QByteArray("recording_chunk_minutes=") + c.value + '\n'
                            : QByteArray()) +
                       "[lab]\ndriver=sqlite\npath=lab.sqlite\n" +
                       (QByteArray(section) == "lab" && c.value
                            ? QByteArray("recording_chunk_minutes=") + c.value + '\n'
                            : QByteArray()) +
                       "[other]\ndriver=sqlite\nrecording_chunk_minutes=3\n");
            file.close();
            // An empty name selects [archive]; the lab section has to be named.
            const ArchiveTargetChoice choice = chooseArchiveTarget(
                QString::fromLatin1(section) == "archive" ? QString()
                                                          : QString::fromLatin1(section),
                conf);
            // A bad chunk length must not cost the user the archive, so the target is expected
            // even in the refused cases. The check also guards the dereference below.
            ASSERT_TRUE(choice.target) << choice.error.toStdString();
            const RecordingChunkSetting setting = recordingChunkSetting(*choice.target);
            EXPECT_EQ(setting.minutes, c.minutes);
            if (!c.refused) {
                EXPECT_TRUE(setting.error.isEmpty()) << setting.error.toStdString();
                // Leaving here also keeps the null value of the missing key away from the
                // std::string built from c.value below.
                continue;
            }
            const std::string error = setting.error.toStdString();
            EXPECT_THAT(error, HasSubstr(conf.toStdString()));
            EXPECT_THAT(error, HasSubstr("[" + std::string(section) + "]"));
            EXPECT_THAT(error, HasSubstr("recording_chunk_minutes=" + std::string(c.value)));
            EXPECT_THAT(error, HasSubstr("1 to 1440"));
        }
    }
}

TEST(RecordingChunkSetting, AnArchiveOutsideArchiveConfTakesTenMinutes) {
    // Only the path is filled in, so there is no conf section to read a key from and nothing to
    // complain about.
    ArchiveTarget plain;
    plain.path = QStringLiteral("/tmp/some.sqlite");
    const RecordingChunkSetting setting = recordingChunkSetting(plain);
    EXPECT_EQ(setting.minutes, 10);
    EXPECT_TRUE(setting.error.isEmpty());
}

} // namespace
} // namespace korvalo
