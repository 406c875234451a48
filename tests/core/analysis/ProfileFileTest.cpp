// profiles.conf: profiles and bindings read from text, and errors that point at the line.
#include "core/analysis/ProfileFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvalo::analysis;

namespace {

// The parsing tests only pass this path along as the name to show in errors; they take their text
// from strings. The expected errors below spell the path out in full, so the two must change
// together.
const QString kPath = QStringLiteral("/etc/xdg/korvalo/profiles.conf");

// The level keys stand in the text with High 2 before High 1, and some levels have no allowance or
// hysteresis, so the checks below cover both values that are given and values that are left out.
TEST(ProfileFile, ReadsLevelsAllowancesIgnoreWindowsAndBindings) {
    const ProfileFile file = parseProfileText(QStringLiteral("# site profiles\n"
                                                             "[profile Vaccine 2-8]\n"
                                                             "ignore_start_minutes = 15\n"
                                                             "ignore_end_minutes = 30\n"
                                                             "ch1_high2 = 12.00\n"
                                                             "ch1_high2_allowance = single 30\n"
                                                             "ch1_high1 = 8.00\n"
                                                             "ch1_high1_allowance = cumulative 60\n"
                                                             "ch1_high1_hysteresis = 0.25\n"
                                                             "ch1_low1 = 2.00\n"
                                                             "ch2_low2 = -5\n"
                                                             "\n"
                                                             "[binding 1]\n"
                                                             "type = KV-TH2 Temp/Humidity\n"
                                                             "title = Cold room 3\n"
                                                             "profile = Vaccine 2-8\n"),
                                              kPath);
    // These two checks must end the test on failure, because the reference below would otherwise
    // point into an empty vector.
    ASSERT_TRUE(file.ok()) << file.error.toStdString();
    ASSERT_EQ(file.profiles.size(), 1u);
    const AlarmProfile& profile = file.profiles[0];
    EXPECT_EQ(profile.name, QStringLiteral("Vaccine 2-8"));
    // Ignore windows stay in minutes, whereas allowances are turned into seconds: "single 30"
    // becomes 1800.0 and "cumulative 60" becomes 3600.0.
    EXPECT_EQ(profile.ignoreStartMinutes, 15.0);
    EXPECT_EQ(profile.ignoreEndMinutes, 30.0);
    EXPECT_EQ(profile.level(0, AlarmLevel::High2),
              (AlarmLimit{12.0, {Allowance::Kind::Single, 1800.0}}));
    EXPECT_EQ(profile.level(0, AlarmLevel::High1),
              (AlarmLimit{8.0, {Allowance::Kind::Cumulative, 3600.0}, 0.25}));
    // An absent hysteresis is left to the channel's unit.
    EXPECT_FALSE(profile.level(0, AlarmLevel::High2)->hysteresis);
    // An absent allowance is single 0.
    EXPECT_EQ(profile.level(0, AlarmLevel::Low1), (AlarmLimit{2.0, {}}));
    // A level whose key is absent is an empty optional, which is different from a limit of 0.
    EXPECT_FALSE(profile.level(0, AlarmLevel::Low2));
    // Keys number channels from 1 and level() from 0, so ch2_low2 is found at index 1.
    EXPECT_EQ(profile.level(1, AlarmLevel::Low2), (AlarmLimit{-5.0, {}}));

    // Type and title are compared together: the same type with another title finds nothing. The
    // result points into file.profiles, so it is good only while file lives and that vector is
    // left alone.
    EXPECT_EQ(file.boundTo(QStringLiteral("KV-TH2 Temp/Humidity"), QStringLiteral("Cold room 3")),
              &file.profiles[0]);
    EXPECT_EQ(file.boundTo(QStringLiteral("KV-TH2 Temp/Humidity"), QStringLiteral("Cold room 4")),
              nullptr);
    EXPECT_EQ(file.find(QStringLiteral("Vaccine 2-8")), &file.profiles[0]);
}

// what becomes the end of the generated test name, so it must be unique and hold only letters,
// digits and underscores, as GoogleTest requires. text is the file content to parse.
struct BadFile {
    const char* what;
    const char* text;
    const char* expected; // the whole error
};

class ProfileFileErrors : public ::testing::TestWithParam<BadFile> {};

TEST_P(ProfileFileErrors, NameTheFileLineSectionAndKey) {
    const ProfileFile file = parseProfileText(QString::fromUtf8(GetParam().text), kPath);
    EXPECT_FALSE(file.ok());
    EXPECT_EQ(file.error, QString::fromUtf8(GetParam().expected));
    EXPECT_TRUE(file.profiles.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileFileErrors,
    ::testing::Values(
        BadFile{"unknown_key", "[profile A]\nch1_high1 = 8\nch1_hihg2 = 12\n",
                "/etc/xdg/korvalo/profiles.conf line 3, section [profile A], key ch1_hihg2: "
                "unknown key"},
        BadFile{"bad_number", "[profile A]\n\nch2_low1 = 2,5\n",
                "/etc/xdg/korvalo/profiles.conf line 3, section [profile A], key ch2_low1: "
                "\"2,5\" is not a number"},
        BadFile{"bad_allowance", "[profile A]\nch1_high1 = 8\nch1_high1_allowance = total 60\n",
                "/etc/xdg/korvalo/profiles.conf line 3, section [profile A], key "
                "ch1_high1_allowance: \"total 60\" is not \"single MINUTES\" or \"cumulative "
                "MINUTES\""},
        BadFile{"negative_allowance",
                "[profile A]\nch1_high1 = 8\nch1_high1_allowance = single -1\n",
                "/etc/xdg/korvalo/profiles.conf line 3, section [profile A], key "
                "ch1_high1_allowance: \"single -1\" is not \"single MINUTES\" or \"cumulative "
                "MINUTES\""},
        BadFile{"allowance_without_limit", "[profile A]\nch1_low2_allowance = single 5\n",
                "/etc/xdg/korvalo/profiles.conf line 2, section [profile A], key "
                "ch1_low2_allowance: an allowance for a level whose limit is not set"},
        BadFile{"negative_hysteresis", "[profile A]\nch1_high1 = 8\nch1_high1_hysteresis = -0.5\n",
                "/etc/xdg/korvalo/profiles.conf line 3, section [profile A], key "
                "ch1_high1_hysteresis: \"-0.5\" is not a number from 0"},
        BadFile{"hysteresis_without_limit", "[profile A]\nch2_high1_hysteresis = 1\n",
                "/etc/xdg/korvalo/profiles.conf line 2, section [profile A], key "
                "ch2_high1_hysteresis: a hysteresis for a level whose limit is not set"},
        BadFile{"bad_minutes", "[profile A]\nignore_start_minutes = soon\n",
                "/etc/xdg/korvalo/profiles.conf line 2, section [profile A], key "
                "ignore_start_minutes: \"soon\" is not a number of minutes"},
        BadFile{"unknown_profile", "[profile A]\n[binding 1]\ntype = T\nprofile = B\n",
                "/etc/xdg/korvalo/profiles.conf line 2, section [binding 1], key profile: no "
                "profile named \"B\""},
        BadFile{"key_outside", "ch1_high1 = 8\n",
                "/etc/xdg/korvalo/profiles.conf line 1, key ch1_high1: the key is not in a "
                "[profile NAME] or [binding N] section"},
        BadFile{"unknown_section", "[profiles A]\n",
                "/etc/xdg/korvalo/profiles.conf line 1, section [profiles A]: sections are "
                "[profile NAME] or [binding N]"}),
    [](const auto& testCase) { return std::string(testCase.param.what); });

// Goes through a real file, unlike the tests above. The temporary folder is removed with its
// content when the QTemporaryDir goes out of scope.
TEST(ProfileFile, ReadsAFileAndSaysWhenItCannot) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("profiles.conf"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("[profile Fridge]\nch1_high1 = 8\n");
    // QFile buffers what is written, so the file has to be closed before readProfileFile opens it
    // by path; otherwise it could still look empty.
    out.close();
    const ProfileFile file = readProfileFile(path);
    ASSERT_TRUE(file.ok()) << file.error.toStdString();
    ASSERT_NE(file.find(QStringLiteral("Fridge")), nullptr);

    // A file that cannot be read is reported through the same error field as a parse error,
    // starting with the path.
    const ProfileFile missing = readProfileFile(folder.filePath(QStringLiteral("none.conf")));
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error.startsWith(folder.filePath(QStringLiteral("none.conf"))));
}

} // namespace
