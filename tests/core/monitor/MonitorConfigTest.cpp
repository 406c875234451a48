// monitor.conf: a whole file read into its settings, and each error naming file, line,
// section, key and what is wrong.
#include "core/monitor/MonitorConfig.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvalo::monitor;

namespace {

// The parser gets its text as an argument, so nothing has to exist at this path. In these tests it
// is the prefix an error must start with.
const QString kPath = QStringLiteral("/etc/xdg/korvalo/monitor.conf");

// Lookups for names that are defined outside monitor.conf, each accepting a single name. A test
// that leaves this argument out can use a type such as T, which these lookups would turn down.
MonitorConfigChecks siteChecks() {
    MonitorConfigChecks checks;
    // The comparison is exact, so a type has to be spelled in full; KV-X9 in the table below gives
    // the unknown_type error.
    checks.knownType = [](const QString& type) {
        return type == QStringLiteral("KV-TH2 Temp/Humidity");
    };
    // One missing letter is enough to be refused: "Vacine" in the unknown_profile row.
    checks.knownProfile = [](const QString& name) { return name == QStringLiteral("Vaccine"); };
    return checks;
}

// The text uses groups before it defines them: the first recorder notifies kitchen and night, and
// kitchen escalates to night, yet [notify night] comes later. A reference between sections can
// therefore be settled only after the whole text is read. [notify night] has no keys, which makes
// it the place to see a group's defaults.
TEST(MonitorConfig, ReadsEverySection) {
    const MonitorConfigRead read =
        parseMonitorConfig(QStringLiteral("[monitor]\n"
                                          "poll_seconds = 30\n"
                                          "silent_after_polls = 5\n"
                                          "archive = site\n"
                                          "\n"
                                          "[recorder Cold room 3]\n"
                                          "port = /dev/serial/by-id/usb-FTDI-if00-port0\n"
                                          "type = KV-TH2 Temp/Humidity\n"
                                          "profile = Vaccine\n"
                                          "notify = kitchen, night\n"
                                          "[recorder Freezer]\n"
                                          "port = COM2\n"
                                          "type = KV-TH2 Temp/Humidity\n"
                                          "[notify kitchen]\n"
                                          "email = cook@example.org, chef@example.org\n"
                                          "command = /usr/local/bin/page \"cold room\" --loud\n"
                                          "webhook = https://hooks.example.org/korvalo\n"
                                          "desktop = true\n"
                                          "repeat_minutes = 0\n"
                                          "escalate_after_minutes = 20\n"
                                          "escalate_to = night\n"
                                          "[notify night]\n"
                                          "[smtp]\n"
                                          "url = smtps://mail.example.org:465\n"
                                          "from = korvalo@example.org\n"
                                          "user = korvalo\n"
                                          "tls = off\n"),
                           kPath, siteChecks());
    // Fatal, and with the parser's message, so that a failed read shows its cause instead of a row
    // of mismatched settings.
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    const MonitorConfig& config = read.config;
    // 30 and 5 differ from the defaults 60 and 3, so these two checks fail if the [monitor] keys
    // are skipped.
    EXPECT_EQ(config.pollSeconds, 30);
    EXPECT_EQ(config.silentAfterPolls, 5);
    EXPECT_EQ(config.archive, QStringLiteral("site"));
    // Fatal because both elements are indexed below. The recorders keep the order of their
    // sections, Cold room 3 first.
    ASSERT_EQ(config.recorders.size(), 2u);
    EXPECT_EQ(config.recorders[0].name, QStringLiteral("Cold room 3"));
    EXPECT_EQ(config.recorders[0].profile, QStringLiteral("Vaccine"));
    // The value is split at the comma and the blank after it is dropped: "kitchen, night" gives
    // two names, the second without a leading space.
    EXPECT_EQ(config.recorders[0].notify,
              (QStringList{QStringLiteral("kitchen"), QStringLiteral("night")}));
    EXPECT_EQ(config.recorders[1].port, QStringLiteral("COM2"));
    // profile= and notify= may be left out of a recorder section; a missing profile reads as an
    // empty string, not as an error.
    EXPECT_TRUE(config.recorders[1].profile.isEmpty());
    const NotifyGroup* kitchen = config.notify.group(QStringLiteral("kitchen"));
    // group() returns a pointer, so it is checked before the first use; going on with null would
    // crash the whole test program.
    ASSERT_NE(kitchen, nullptr);
    EXPECT_EQ(kitchen->emails.size(), 2);
    // The command is split into a program and its arguments. Double quotes keep "cold room"
    // together as one argument and are not part of it, so three entries result.
    EXPECT_EQ(kitchen->command,
              (QStringList{QStringLiteral("/usr/local/bin/page"), QStringLiteral("cold room"),
                           QStringLiteral("--loud")}));
    EXPECT_EQ(kitchen->webhook, QUrl(QStringLiteral("https://hooks.example.org/korvalo")));
    EXPECT_TRUE(kitchen->desktop);
    // A given 0 has to survive as 0 and not be taken for a missing key, which would read as 30.
    // The parser's own error text explains 0 as "never".
    EXPECT_EQ(kitchen->repeatMinutes, 0);
    EXPECT_EQ(kitchen->escalateAfterMinutes, 20);
    EXPECT_EQ(kitchen->escalateTo, QStringLiteral("night"));
    // night sets nothing, so 30 is the default number of minutes.
    EXPECT_EQ(config.notify.group(QStringLiteral("night"))->repeatMinutes, 30);
    EXPECT_EQ(config.notify.smtp.url, QUrl(QStringLiteral("smtps://mail.example.org:465")));
    // The flag is the reverse of the key: "tls = off" sets tlsOff to true.
    EXPECT_TRUE(config.notify.smtp.tlsOff);
}

// There is no [monitor] section at all, so its three settings must come from defaults. Without the
// lookups of siteChecks() the type T is accepted.
TEST(MonitorConfig, DefaultsWithOneRecorder) {
    const MonitorConfigRead read =
        parseMonitorConfig(QStringLiteral("[recorder A]\nport = /dev/ttyUSB0\ntype = T\n"), kPath);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.config.pollSeconds, 60);
    EXPECT_EQ(read.config.silentAfterPolls, 3);
    EXPECT_TRUE(read.config.archive.isEmpty());
}

struct BadConfig {
    // Becomes the last part of the test's name, so googletest needs it to be unique and made of
    // letters, digits and underscores.
    const char* what;
    const char* text;
    const char* expected; // the whole error after the path
};

// The fixture holds no state; it ties each BadConfig row to a test of its own, so one wrong
// message doesn't hide the others.
class MonitorConfigErrors : public ::testing::TestWithParam<BadConfig> {};

TEST_P(MonitorConfigErrors, NameTheFileLineSectionAndKey) {
    const MonitorConfigRead read =
        parseMonitorConfig(QString::fromUtf8(GetParam().text), kPath, siteChecks());
    EXPECT_EQ(read.error, kPath + QLatin1Char(' ') + QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MonitorConfigErrors,
    ::testing::Values(
        BadConfig{"poll_too_short", "[monitor]\npoll_seconds = 4\n",
                  "line 2, section [monitor], key poll_seconds: \"4\" is not a whole number of "
                  "seconds from 5 to 3600"},
        BadConfig{"poll_not_number", "[monitor]\npoll_seconds = 1m\n",
                  "line 2, section [monitor], key poll_seconds: \"1m\" is not a whole number of "
                  "seconds from 5 to 3600"},
        BadConfig{"silent_zero", "[monitor]\nsilent_after_polls = 0\n",
                  "line 2, section [monitor], key silent_after_polls: \"0\" is not a number of "
                  "polls from 1"},
        BadConfig{"unknown_monitor_key", "[monitor]\npoll = 5\n",
                  "line 2, section [monitor], key poll: unknown key (poll_seconds, "
                  "silent_after_polls or archive)"},
        BadConfig{"no_recorder", "[monitor]\npoll_seconds = 5\n",
                  "line 1: no [recorder NAME] section: nothing to poll"},
        BadConfig{"recorder_without_type", "[recorder A]\nport = COM1\n\n[recorder B]\n",
                  "line 1, section [recorder A]: type= is required"},
        BadConfig{"bad_port", "[recorder A]\nport = ttyUSB0\n",
                  "line 2, section [recorder A], key port: \"ttyUSB0\" is not a device path or "
                  "COM1 .. COM8"},
        BadConfig{"port_twice",
                  "[recorder A]\nport = COM1\ntype = KV-TH2 Temp/Humidity\n[recorder B]\nport = "
                  "COM1\n",
                  "line 5, section [recorder B], key port: COM1 is the port of [recorder A] "
                  "already"},
        BadConfig{"unknown_type", "[recorder A]\ntype = KV-X9\n",
                  "line 2, section [recorder A], key type: no recorder type \"KV-X9\" in the "
                  "recorder type table"},
        BadConfig{"unknown_profile", "[recorder A]\nprofile = Vacine\n",
                  "line 2, section [recorder A], key profile: no profile named \"Vacine\" in "
                  "profiles.conf"},
        BadConfig{"unknown_group",
                  "[recorder A]\nport = COM1\ntype = KV-TH2 Temp/Humidity\nnotify = kitchen\n",
                  "line 4, section [recorder A], key notify: no [notify kitchen] section"},
        BadConfig{"key_twice", "[recorder A]\nport = COM1\nport = COM2\n",
                  "line 3, section [recorder A], key port: the key is given twice"},
        BadConfig{"section_twice", "[smtp]\n[smtp]\n",
                  "line 2, section [smtp]: the section is "
                  "given twice"},
        BadConfig{"unknown_section", "[recorders A]\n",
                  "line 1, section [recorders A]: sections are [monitor], [recorder NAME], "
                  "[notify NAME] or [smtp]"},
        BadConfig{"key_outside", "poll_seconds = 5\n",
                  "line 1, key poll_seconds: the key is not in a section"},
        BadConfig{"not_key_value", "[monitor]\npoll_seconds\n",
                  "line 2, section [monitor]: not a \"key = value\" line"},
        BadConfig{"bad_email", "[notify n]\nemail = cook at example.org\n",
                  "line 2, section [notify n], key email: \"cook at example.org\" is not an "
                  "e-mail address"},
        BadConfig{"email_without_smtp",
                  "[notify n]\nemail = cook@example.org\n[recorder A]\nport = COM1\ntype = "
                  "KV-TH2 Temp/Humidity\n",
                  "line 2, section [notify n], key email: e-mail needs an [smtp] section with "
                  "url= and from="},
        BadConfig{"unclosed_quote", "[notify n]\ncommand = page \"cold room\n",
                  "line 2, section [notify n], key command: a program and its arguments are "
                  "expected (a double quote is not closed, or it is empty)"},
        BadConfig{"ftp_webhook", "[notify n]\nwebhook = ftp://example.org/x\n",
                  "line 2, section [notify n], key webhook: \"ftp://example.org/x\" is not an "
                  "http or https URL"},
        BadConfig{"desktop_yes", "[notify n]\ndesktop = yes\n",
                  "line 2, section [notify n], key desktop: \"yes\" is not true or false"},
        BadConfig{"negative_repeat", "[notify n]\nrepeat_minutes = -5\n",
                  "line 2, section [notify n], key repeat_minutes: \"-5\" is not a whole number "
                  "of minutes from 0 (0: never)"},
        BadConfig{"escalate_nowhere",
                  "[notify n]\nescalate_after_minutes = 10\n[recorder A]\n"
                  "port = COM1\ntype = KV-TH2 Temp/Humidity\n",
                  "line 2, section [notify n], key escalate_after_minutes: escalate_to= names "
                  "the group to escalate to"},
        BadConfig{"escalate_unknown",
                  "[notify n]\nescalate_to = boss\n[recorder A]\nport = COM1\ntype = KV-TH2 "
                  "Temp/Humidity\n",
                  "line 2, section [notify n], key escalate_to: no [notify boss] section"},
        BadConfig{"escalate_self", "[notify n]\nescalate_to = n\n",
                  "line 2, section [notify n], key escalate_to: a group cannot escalate to "
                  "itself"},
        BadConfig{"smtp_http", "[smtp]\nurl = http://mail.example.org\n",
                  "line 2, section [smtp], key url: \"http://mail.example.org\" is not "
                  "smtp://HOST:PORT or smtps://HOST:PORT"},
        BadConfig{"smtp_tls", "[smtp]\ntls = no\n",
                  "line 2, section [smtp], key tls: \"no\" is not on or off"},
        BadConfig{"smtp_password", "[smtp]\npassword = secret\n",
                  "line 2, section [smtp], key password: unknown key (url, from, user, "
                  "password_file or tls)"}),
    [](const auto& testCase) { return std::string(testCase.param.what); });

// The same text is parsed three times while the password file is readable by the group, then by
// its owner alone, then named wrongly. monitor.conf itself is never written; its path serves the
// message and the lookup of the relative name.
TEST(MonitorConfig, APasswordFileOthersCanReadIsRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString password = dir.filePath(QStringLiteral("smtp-password"));
    QFile file(password);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("secret\n");
    // Closing writes out the buffered text. The object is kept, since setPermissions() below still
    // works on the file by its name.
    file.close();
    const QString config = dir.filePath(QStringLiteral("monitor.conf"));
    // password_file is the seventh line of this text, the number the error below has to give. Its
    // value is a bare name without a folder.
    const QString text = QStringLiteral("[recorder A]\nport = COM1\ntype = T\n[smtp]\n"
                                        "url = smtp://mail.example.org:587\nfrom = k@example.org\n"
                                        "password_file = smtp-password\n");

    // Read and write for the owner (6), read for the group (4) and nothing for others (0) make the
    // mode 640 quoted in the error.
    ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const MonitorConfigRead shared = parseMonitorConfig(text, config);
    // The message shows the full path, although the text gives only the file's name, so the chmod
    // it suggests can be used from any folder.
    EXPECT_EQ(shared.error, QStringLiteral("%1 line 7, section [smtp], key password_file: %2 may "
                                           "be read or written by others than its owner (mode "
                                           "640); chmod 600 it")
                                .arg(config, password));

    // Dropping the group's read bit leaves mode 600. Nothing else changes, so the refusal above
    // came from that bit alone.
    ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    const MonitorConfigRead own = parseMonitorConfig(text, config);
    ASSERT_TRUE(own.ok()) << own.error.toStdString();
    // A relative path is taken from the configuration's folder.
    EXPECT_EQ(own.config.notify.smtp.passwordFile, password);

    const MonitorConfigRead missing = parseMonitorConfig(
        QString(text).replace(QStringLiteral("smtp-password"), QStringLiteral("nothing")), config);
    // indexOf() gives -1 when the words are absent. Only this part of the message is fixed here,
    // not the rest of it.
    EXPECT_NE(missing.error.indexOf(QStringLiteral("nothing cannot be read")), -1)
        << missing.error.toStdString();
}

} // namespace
