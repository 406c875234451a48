// The debug log as a bug report asks for it: QT_LOGGING_RULES in korvalo-cli's environment adds
// the link's lines to standard error and changes nothing the command prints.
#include "support/core/CliRun.h"
#include "support/serial/SimProcess.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace korvalo::test {
namespace {

using testing::CliRun;
using testing::runCli;

// QT_LOGGING_RULES for the programs started while it lives; the test program's own rules were
// read at its start and stay as they were.
class LoggingRules {
public:
    explicit LoggingRules(const QByteArray& rules) : m_saved(qgetenv("QT_LOGGING_RULES")) {
        m_wasSet = qEnvironmentVariableIsSet("QT_LOGGING_RULES");
        qputenv("QT_LOGGING_RULES", rules);
    }
    ~LoggingRules() {
        if (m_wasSet)
            qputenv("QT_LOGGING_RULES", m_saved);
        else
            qunsetenv("QT_LOGGING_RULES");
    }
    LoggingRules(const LoggingRules&) = delete;
    LoggingRules& operator=(const LoggingRules&) = delete;

private:
    QByteArray m_saved;
    bool m_wasSet = false;
};

TEST(CliLogging, TheRuleAddsTheExchangesToStandardErrorAndNothingElseChanges) {
    testing::SimProcess sim;
    ASSERT_TRUE(sim.start({QStringLiteral("--title"), QStringLiteral("Lab 7")}));
    const QStringList status = {QStringLiteral("status"),
                                QStringLiteral("--port"),
                                sim.path(),
                                QStringLiteral("--type"),
                                QStringLiteral("TH-2"),
                                QStringLiteral("--device-table"),
                                QStringLiteral(KORVALO_TEST_DATA_DIR "/linkui/device.txt")};
    const CliRun quiet = [&] {
        const LoggingRules rules("");
        return runCli(status);
    }();
    const CliRun logged = [&] {
        const LoggingRules rules("korvalo.*.debug=true");
        return runCli(status);
    }();
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err.toStdString();
    ASSERT_EQ(logged.exitCode, 0) << logged.err.toStdString();
    EXPECT_EQ(logged.out, quiet.out);
    EXPECT_FALSE(quiet.err.contains(QLatin1String("korvalo."))) << quiet.err.toStdString();
    const QStringList lines = logged.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_FALSE(lines
                     .filter(QStringLiteral("korvalo.link: read status (0x02): ok, 3 bytes sent, "
                                            "22 of 22 bytes received, "))
                     .isEmpty())
        << logged.err.toStdString();
    // Every line it adds is the log's; what the command itself writes there stays as it was.
    QStringList own;
    for (const QString& line : lines) {
        if (!line.startsWith(QLatin1String("korvalo.")))
            own << line;
    }
    EXPECT_EQ(own, quiet.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
}

} // namespace
} // namespace korvalo::test
