// The profile text a signature hashes: one key=value line per key, sorted, whatever the file's
// order and number form.
#include "core/analysis/ProfileDigest.h"
#include "core/analysis/ProfileFile.h"

#include <gtest/gtest.h>

namespace korvalo::analysis {
namespace {

// Parses the text and hands back its first profile, so that the tests can go straight from file
// text to key text or hash. A parse error is recorded as a failure but does not end the test. The
// empty check then returns a default profile, since front() on an empty vector is undefined.
AlarmProfile profileOf(const char* text) {
    const ProfileFile file = parseProfileText(QString::fromUtf8(text), QStringLiteral("p.conf"));
    EXPECT_TRUE(file.ok()) << file.error.toStdString();
    return file.profiles.empty() ? AlarmProfile{} : file.profiles.front();
}

TEST(ProfileDigest, KeysAreSortedLinesInTheirShortestForm) {
    const AlarmProfile profile = profileOf("[profile Vaccine 2-8]\n"
                                           "ch2_low1 = 30\n"
                                           "ch1_high2 = 12.50\n"
                                           "ch1_high1 = 8.00\n"
                                           "ch1_high1_allowance = cumulative 60\n"
                                           "ignore_start_minutes = 15\n");
    // Sorting is by the key's characters: ch1_high1 comes before ch1_high1_allowance, which it
    // begins, and ignore_end_minutes before ignore_start_minutes, the reverse of time order.
    // Values the file leaves out are written with their defaults, "single 0" and 0, so leaving out
    // a key and spelling out its default give the same text. Levels without a limit get no line,
    // and the profile's name does not appear.
    EXPECT_EQ(profileKeysText(profile), QByteArray("ch1_high1=8\n"
                                                   "ch1_high1_allowance=cumulative 60\n"
                                                   "ch1_high2=12.5\n"
                                                   "ch1_high2_allowance=single 0\n"
                                                   "ch2_low1=30\n"
                                                   "ch2_low1_allowance=single 0\n"
                                                   "ignore_end_minutes=0\n"
                                                   "ignore_start_minutes=15\n"));
}

TEST(ProfileDigest, TheSameLimitsHashTheSameAndAnyChangeHashesOtherwise) {
    const char* base = "[profile A]\nch1_high1 = 8\nch1_high1_allowance = single 30\n";
    const QString digest = profileSha256(profileOf(base));
    // A SHA-256 digest is 32 bytes, written here as two hex digits each.
    EXPECT_EQ(digest.size(), 64);
    // Another name, order and number form: the keys are what is signed, not the file.
    EXPECT_EQ(profileSha256(profileOf("[profile B]\nch1_high1_allowance = single 30.0\n"
                                      "ch1_high1 = 8.000\n")),
              digest);
    // Each text departs from base in one respect: the limit by 0.01, the kind of allowance, the
    // channel, or an ignore window of one minute. All of them must reach the hashed text.
    for (const char* changed :
         {"[profile A]\nch1_high1 = 8.01\nch1_high1_allowance = single 30\n",
          "[profile A]\nch1_high1 = 8\nch1_high1_allowance = cumulative 30\n",
          "[profile A]\nch2_high1 = 8\nch2_high1_allowance = single 30\n",
          "[profile A]\nch1_high1 = 8\nch1_high1_allowance = single 30\nignore_end_minutes = 1\n"})
        EXPECT_NE(profileSha256(profileOf(changed)), digest) << changed;
}

// customProfile puts a channel's plain high and low limits on the High 1 and Low 1 levels with a
// single 0 allowance. Channels without limits add no lines to the text.
TEST(ProfileDigest, ACustomProfileIsWrittenLikeAnyOther) {
    LimitSet limits{};
    limits[0].high = 25.0;
    limits[0].low = -2.5;
    const AlarmProfile custom = customProfile(limits);
    EXPECT_EQ(custom.name, QStringLiteral("Custom"));
    EXPECT_EQ(profileKeysText(custom), QByteArray("ch1_high1=25\n"
                                                  "ch1_high1_allowance=single 0\n"
                                                  "ch1_low1=-2.5\n"
                                                  "ch1_low1_allowance=single 0\n"
                                                  "ignore_end_minutes=0\n"
                                                  "ignore_start_minutes=0\n"));
}

} // namespace
} // namespace korvalo::analysis
