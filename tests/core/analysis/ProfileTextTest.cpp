// A profile written as a profiles.conf section reads back as the same profile, whatever its
// numbers and allowances.
#include "core/analysis/ProfileText.h"
#include "core/analysis/ProfileFile.h"

#include <gtest/gtest.h>

using namespace korvalo::analysis;

TEST(ProfileText, ASectionReadsBackAsTheSameProfile) {
    AlarmProfile profile;
    profile.name = QStringLiteral("Vaccine 2-8");
    profile.ignoreStartMinutes = 12.5;
    profile.ignoreEndMinutes = 0.1;
    profile.level(0, AlarmLevel::High2) = AlarmLimit{12.0, {Allowance::Kind::Single, 1800.0}};
    // Values that a short decimal form would not give back exactly.
    profile.level(0, AlarmLevel::High1) =
        AlarmLimit{8.1 + 1e-12, {Allowance::Kind::Cumulative, 3600.0}};
    profile.level(3, AlarmLevel::Low2) = AlarmLimit{-0.3, {Allowance::Kind::Single, 0.0}};
    profile.level(2, AlarmLevel::Low1) = AlarmLimit{40.0, {Allowance::Kind::Cumulative, 90.0}};
    for (const AlarmProfile& p : {profile, customProfile({})}) {
        SCOPED_TRACE(p.name.toStdString());
        const ProfileFile read = parseProfileText(profileSectionText(p), QStringLiteral("x"));
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        ASSERT_EQ(read.profiles.size(), 1u);
        EXPECT_EQ(read.profiles[0].name, p.name);
        EXPECT_EQ(read.profiles[0].channels, p.channels);
        EXPECT_EQ(read.profiles[0].ignoreStartMinutes, p.ignoreStartMinutes);
        EXPECT_EQ(read.profiles[0].ignoreEndMinutes, p.ignoreEndMinutes);
    }
}
