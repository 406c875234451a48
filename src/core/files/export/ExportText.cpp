/*
 * Composes the report's text lines and holds the number formatting and count clamping that the
 * export builders share. The line functions return their text without quotes or a line break,
 * which the caller adds. The table row exists twice, as a QString in tableRowLine and as appended
 * bytes in appendTableRow, so a change to one has to be made in the other.
 */
#include "core/files/export/ExportText.h"

#include "core/history/ValueText.h"
#include "core/state/User.h"

#include <charconv>
#include <cmath>

namespace korvalo {

namespace {

const QString kSpaces3 = QStringLiteral("   ");
const QString kSpaces7 = QStringLiteral("       ");
const QString kSpaces8 = QStringLiteral("        ");
const QString kSpaces9 = QStringLiteral("         ");
// Full-width colon and comma, as the report has always shown them.
const QString kWideColon = QString(QChar(0xFF1A));
const QString kWideComma = QString(QChar(0xFF0C));

// An index outside the clamped range gives an empty text; endLine relies on this when there are no
// samples and it asks for index -1.
QString sampleTime(const UserRecord& data, int sample) {
    if (sample < 0 || sample >= exportSampleCount(data))
        return QString();
    return data.SampleTime[static_cast<size_t>(sample)];
}

} // namespace

QString signedWidth(qint64 value) {
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

double spreadsheetNumber(float value) {
    // NaN and infinities have no decimal digits to go through, so they are only widened.
    if (!std::isfinite(value))
        return value;
    char text[32];
    // Printing the float and parsing the text as a double lands on the short decimal; widening
    // alone would keep the float's binary rounding error.
    const auto written = std::to_chars(text, text + sizeof text, value);
    double number = value;
    std::from_chars(text, written.ptr, number);
    return number;
}

int exportChannelCount(const UserRecord& data) {
    return qBound<int>(0, data.ChannelCount, kUsedChannels);
}

// With a SampleCount of 100 but 80 times and 90 value rows the result is 80; a negative count
// gives 0. The bound is taken in 64 bits, so a container's size is not cut before the comparison.
int exportSampleCount(const UserRecord& data) {
    const auto stored =
        static_cast<qint64>(std::min(data.SampleTime.size(), data.SampleValue.size()));
    return static_cast<int>(qBound<qint64>(0, qint64{data.SampleCount}, stored));
}

QString titleLine(const UserRecord& data) {
    return QStringLiteral("Title") + kWideColon + data.DataTitle;
}

// Prints the recorded count unclamped, so it can differ from the number of channel lines that
// summaryLines adds.
QString channelsLine(const UserRecord& data) {
    return QStringLiteral("Channels:") + signedWidth(data.ChannelCount);
}

QString lengthLine(const UserRecord& data) {
    return QStringLiteral("Length:") + signedWidth(data.SampleCount);
}

QString startLine(const UserRecord& data) {
    return QStringLiteral("Start Time") + kWideColon + sampleTime(data, 0);
}

QString endLine(const UserRecord& data) {
    return QStringLiteral("End Time") + kWideColon + sampleTime(data, exportSampleCount(data) - 1);
}

QString channelLine(const UserRecord& data, int slot, MinLabel label) {
    const ChannelRecord& info = data.ChannelInfo[static_cast<size_t>(slot)];
    const auto stat = [&](StatRow row) {
        return history::fixed2Text(data.ChannelStats[row][static_cast<size_t>(slot)]);
    };
    return QStringLiteral("Channel No.") + info.Number + QStringLiteral(",Channel Name:") +
           info.Name + kWideComma + QStringLiteral("Unit:") + info.Unit + QStringLiteral(",Max.:") +
           stat(StatMax) +
           (label == MinLabel::WithDot ? QStringLiteral(",Min.:") : QStringLiteral(",Min:")) +
           stat(StatMin) + QStringLiteral(",Average:") + stat(StatAverage);
}

QString tableHeaderLine(const UserRecord& data) {
    QString line = QStringLiteral("Number") + kSpaces9 + QStringLiteral("Time") + kSpaces7;
    for (int k = 0; k < exportChannelCount(data); ++k) {
        const ChannelRecord& info = data.ChannelInfo[static_cast<size_t>(k)];
        line += kSpaces7 + info.Name + QLatin1Char('(') + info.Unit + QLatin1Char(')');
    }
    return line;
}

QString tableRowLine(const UserRecord& data, int sample) {
    QString line = signedWidth(sample + 1) + kSpaces3 + sampleTime(data, sample) + kSpaces8;
    const auto& values = data.SampleValue[static_cast<size_t>(sample)];
    for (int k = 0; k < exportChannelCount(data); ++k)
        line += kSpaces7 + history::fixed2Text(values[static_cast<size_t>(k)]);
    return line;
}

void appendUtf8(QByteArray& out, const QString& text) {
    // This pass only tests. Nothing has been appended when a non-ASCII character turns up, so
    // converting the whole text repeats no part of it and keeps surrogate pairs together.
    for (const QChar ch : text) {
        if (ch.unicode() >= 0x80) {
            out += text.toUtf8(); // rare: a time text is ASCII
            return;
        }
    }
    for (const QChar ch : text)
        out += static_cast<char>(ch.unicode());
}

// Sample 0 starts with " 1", the blank standing where a minus would. The runs of 3, 8 and 7 blanks
// have to match kSpaces3, kSpaces8 and kSpaces7 in tableRowLine.
void appendTableRow(QByteArray& out, const UserRecord& data, int sample, AppendText appendText) {
    char number[24];
    const qint64 shown = sample + 1;
    if (shown >= 0)
        out += ' ';
    const auto numberEnd = std::to_chars(number, number + sizeof number, shown).ptr;
    out.append(number, numberEnd - number);
    out.append("   ", 3);
    appendText(out, sampleTime(data, sample));
    out.append("        ", 8);
    const auto& values = data.SampleValue[static_cast<size_t>(sample)];
    char value[history::kFixed2MaxChars];
    for (int k = 0; k < exportChannelCount(data); ++k) {
        out.append("       ", 7);
        // fixed2Chars fills value and returns its length before append copies from it, so one
        // buffer serves the whole row.
        out.append(value, history::fixed2Chars(values[static_cast<size_t>(k)], value));
    }
}

QStringList summaryLines(const UserRecord& data, MinLabel label) {
    QStringList lines{titleLine(data), channelsLine(data), lengthLine(data), startLine(data),
                      endLine(data)};
    for (int k = 0; k < exportChannelCount(data); ++k)
        lines.append(channelLine(data, k, label));
    return lines;
}

} // namespace korvalo
