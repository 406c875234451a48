// korvalo-sim's command line: a value it cannot read stops it with exit code 2 and a message,
// whatever the options after it hold; its manual page gives the defaults its help gives.
#include "support/core/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

QString simProgram() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("korvalo-sim"));
}

// "(default 200)" or "(default: all)" of each option's description, by option name.
QHash<QString, QString> defaultsIn(const QHash<QString, QString>& descriptions) {
    static const QRegularExpression kDefault(QStringLiteral("\\(default:? ([^)]*)\\)"));
    QHash<QString, QString> defaults;
    for (auto it = descriptions.begin(); it != descriptions.end(); ++it)
        if (const auto match = kDefault.match(it.value()); match.hasMatch())
            defaults.insert(it.key(), match.captured(1));
    return defaults;
}

// --help's options: "  --words <count>   Value words ..." with wrapped lines after it.
QHash<QString, QString> helpDescriptions(const QString& help) {
    static const QRegularExpression kOption(
        QStringLiteral("^  --([a-z-]+)\\S*(?: <[^>]*>)?\\s+(.*)$"));
    QHash<QString, QString> descriptions;
    QString current;
    for (const QString& line : help.split(QLatin1Char('\n'))) {
        if (const auto match = kOption.match(line); match.hasMatch()) {
            current = match.captured(1);
            descriptions.insert(current, match.captured(2));
        } else if (!current.isEmpty() && line.startsWith(QStringLiteral("    "))) {
            descriptions[current] += QLatin1Char(' ') + line.trimmed();
        } else {
            current.clear();
        }
    }
    return descriptions;
}

// The manual page's options: ".BI \\-\\-words " COUNT"" and the description on the next line.
QHash<QString, QString> manualDescriptions(const QString& page) {
    static const QRegularExpression kOption(QStringLiteral("^\\.BI? \\\\-\\\\-([a-z\\\\-]+)"));
    QHash<QString, QString> descriptions;
    const QStringList lines = page.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        if (const auto match = kOption.match(lines[i]); match.hasMatch())
            descriptions.insert(match.captured(1).remove(QLatin1Char('\\')),
                                QString(lines[i + 1]).remove(QLatin1Char('\\')));
    return descriptions;
}

TEST(SimOptions, TheManualPageGivesTheDefaultsTheHelpGives) {
    QProcess sim;
    sim.start(simProgram(), {QStringLiteral("--help")});
    ASSERT_TRUE(sim.waitForFinished(10000));
    const QHash<QString, QString> help =
        defaultsIn(helpDescriptions(QString::fromLocal8Bit(sim.readAllStandardOutput())));
    QFile page(QStringLiteral(KORVALO_SOURCE_DIR "/packaging/man/korvalo-sim.1"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QHash<QString, QString> manual =
        defaultsIn(manualDescriptions(QString::fromUtf8(page.readAll())));
    ASSERT_TRUE(manual.contains(QStringLiteral("words"))) << "no defaults read from the page";
    for (auto it = manual.begin(); it != manual.end(); ++it)
        EXPECT_EQ(help.value(it.key()), it.value()) << "--" << it.key().toStdString();
}

TEST(SimOptions, AnUnreadableValueIsRefusedWithItsOptionNamed) {
    const struct {
        QStringList arguments;
        QString message;
    } cases[] = {
        {{"--voltage", "abc"}, "korvalo-sim: --voltage needs a number"},
        {{"--words", "x", "--voltage", "3.3"}, "korvalo-sim: --words needs a whole number"},
        {{"--voltage", "3.3", "--interval", "often"},
         "korvalo-sim: --interval needs a whole number"},
        {{"--live-script", "60=9.25;30=5"},
         "korvalo-sim: --live-script needs \"SECONDS=V1,V2;...\" with times in order"},
        {{"--live-script", "0=warm"},
         "korvalo-sim: --live-script needs \"SECONDS=V1,V2;...\" with times in order"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QProcess sim;
        sim.start(simProgram(), c.arguments);
        // A refused line ends at once; a served one would still be running.
        if (!sim.waitForFinished(10000)) {
            sim.kill();
            sim.waitForFinished();
            ADD_FAILURE() << "korvalo-sim kept serving";
            continue;
        }
        EXPECT_EQ(sim.exitCode(), 2);
        EXPECT_EQ(QString::fromLocal8Bit(sim.readAllStandardError()).trimmed(), c.message);
        EXPECT_TRUE(sim.readAllStandardOutput().isEmpty());
    }
}

} // namespace
