/*
 * Words the figures of an analysis for people: table rows per channel, the parts of one excursion,
 * and sentences on the dew point and the scope. Figures go through figureText and durations
 * through durationText, which turn an absent value into an empty text; callers rely on that to
 * leave a cell blank or to choose other words. Nothing is computed anew here apart from rounding
 * and converting the condensation margin.
 */
#include "core/analysis/AnalysisText.h"

#include "core/analysis/AnalysisReport.h"
#include "core/analysis/Fahrenheit.h"
#include "core/history/ValueText.h"

namespace korvalo::analysis {

QString durationText(std::optional<double> seconds) {
    if (!seconds)
        return QString();
    // Rounding to whole seconds comes before the split, so that a carry reaches minutes and hours:
    // 59.7 s becomes 60 and reads 00:01:00. A negative duration is shown as zero.
    const int64_t total = std::max<int64_t>(0, history::roundHalfEven(*seconds));
    const int64_t days = total / 86400;
    const int64_t rest = total % 86400;
    const QString clock = QStringLiteral("%1:%2:%3")
                              .arg(rest / 3600, 2, 10, QLatin1Char('0'))
                              .arg(rest / 60 % 60, 2, 10, QLatin1Char('0'))
                              .arg(rest % 60, 2, 10, QLatin1Char('0'));
    // For 90061 s there is 1 day and a rest of 3661 s, which gives "1 d 01:01:01". Below one day
    // the clock stands alone.
    return days > 0 ? QStringLiteral("%1 d %2").arg(days).arg(clock) : clock;
}

QString figureText(std::optional<double> value) {
    return value ? history::fixed2Text(*value) : QString();
}

namespace {

QString percentText(std::optional<double> value) {
    return value ? history::fixed2Text(*value) + QStringLiteral(" %") : QString();
}

// An index outside the list means there is no such excursion and gives an empty text. When the
// duration is unknown, its comma is left out as well.
QString excursionSummary(const ChannelAnalysis& channel, int index) {
    if (index < 0 || index >= static_cast<int>(channel.excursions.size()))
        return QString();
    const Excursion& excursion = channel.excursions[static_cast<size_t>(index)];
    const QString duration = durationText(excursion.durationSec);
    return excursion.start + QStringLiteral(", ") + sideText(excursion.side) +
           (duration.isEmpty() ? QString() : QStringLiteral(", ") + duration);
}

} // namespace

// channelFigureRows picks these labels by position, so a label that is inserted or moved here
// needs the same change in the indexes there.
QStringList figureRowLabels() {
    return {QStringLiteral("High limit"),
            QStringLiteral("Low limit"),
            QStringLiteral("Max."),
            QStringLiteral("Min."),
            QStringLiteral("Average"),
            QStringLiteral("Time above"),
            QStringLiteral("Time below"),
            QStringLiteral("Share above"),
            QStringLiteral("Share below"),
            QStringLiteral("Excursions above"),
            QStringLiteral("Excursions below"),
            QStringLiteral("Longest excursion"),
            QStringLiteral("First excursion"),
            QStringLiteral("Degree-minutes above"),
            QStringLiteral("Degree-minutes below"),
            QStringLiteral("MKT")};
}

std::vector<FigureRow> channelFigureRows(const ChannelAnalysis& channel) {
    const QStringList labels = figureRowLabels();
    const bool any = channel.samples > 0;
    const QString longest = excursionSummary(channel, channel.longestExcursion);
    // The first excursion is entry 0; -1 stands for none and makes excursionSummary return an
    // empty text.
    const QString first = excursionSummary(channel, channel.excursions.empty() ? -1 : 0);
    // A count of excursions is shown just for a side that has a limit. So 0 means the limit was
    // never passed, and a blank means there was none to pass.
    std::vector<FigureRow> rows = {
        {labels[0], figureText(channel.limits.high)},
        {labels[1], figureText(channel.limits.low)},
        {labels[2], any ? figureText(channel.max) : QString()},
        {labels[3], any ? figureText(channel.min) : QString()},
        {labels[4], any ? figureText(channel.average) : QString()},
        {labels[5], durationText(channel.timeAboveSec)},
        {labels[6], durationText(channel.timeBelowSec)},
        {labels[7], percentText(channel.percentAbove)},
        {labels[8], percentText(channel.percentBelow)},
        {labels[9], channel.limits.high ? QString::number(channel.excursionsAbove) : QString()},
        {labels[10], channel.limits.low ? QString::number(channel.excursionsBelow) : QString()},
        {labels[11], longest},
        {labels[12], first},
        {labels[13], figureText(channel.degreeMinutesAbove)},
        {labels[14], figureText(channel.degreeMinutesBelow)},
    };
    // Other channels get no MKT row at all, so they have 15 rows instead of 16, and a table of
    // several channels cannot assume equal lengths.
    if (channel.temperature)
        rows.push_back({labels[15], figureText(channel.mkt)});
    return rows;
}

// The braces fill the fields by position, so this order has to match the declaration of
// ExcursionTexts. An absent end or duration becomes an empty text.
ExcursionTexts excursionTexts(const Excursion& excursion) {
    return {sideText(excursion.side), excursion.start, excursion.end.value_or(QString()),
            durationText(excursion.durationSec), history::fixed2Text(excursion.extreme)};
}

QStringList dewPointLines(const DatasetAnalysis& analysis) {
    if (!analysis.dewPoint)
        return {};
    const DewPointAnalysis& dew = *analysis.dewPoint;
    const QString unit = analysis.fahrenheit ? fahrenheitUnit() : QStringLiteral("\u00B0C");
    // The margin is a difference between two temperatures, so it scales without the offset of 32:
    // a gap of 1 °C is a gap of 1.8 °F.
    const double margin = analysis.fahrenheit ? celsiusDifferenceToFahrenheit(kCondensationMarginC)
                                              : kCondensationMarginC;
    QStringList lines;
    lines << QStringLiteral("Dew point (channel %1 with channel %2): max. %3, min. %4, "
                            "average %5 %6")
                 .arg(dew.temperatureChannel)
                 .arg(dew.humidityChannel)
                 .arg(figureText(dew.max), figureText(dew.min), figureText(dew.average), unit);
    lines << QStringLiteral("Absolute humidity: max. %1, min. %2, average %3 g/m\u00B3")
                 .arg(figureText(dew.absoluteMax), figureText(dew.absoluteMin),
                      figureText(dew.absoluteAverage));
    // An empty text here means the time is not known. A known time of zero reads "00:00:00" and is
    // not replaced by "unknown".
    const QString near = durationText(dew.nearCondensationSec);
    lines << QStringLiteral("Within %1 %2 of the dew point: %3")
                 .arg(history::fixed2Text(margin), unit,
                      near.isEmpty() ? QStringLiteral("unknown") : near);
    if (dew.skipped > 0)
        lines << QStringLiteral(
                     "Samples skipped (humidity not in 0 < RH \u2264 100 %RH or temperature "
                     "outside \u221245 to 60 \u00B0C): %1")
                     .arg(dew.skipped);
    return lines;
}

// The sample count comes from the analysis, but the first and last time are the caller's and have
// to belong to the same dataset.
QStringList scopeLines(const DatasetAnalysis& analysis, const QString& firstTime,
                       const QString& lastTime) {
    QStringList lines;
    lines << QStringLiteral("Whole dataset: %1 samples, %2 to %3 (not only the chart window)")
                 .arg(analysis.sampleCount)
                 .arg(firstTime, lastTime);
    lines << analysisNotes(analysis);
    return lines;
}

} // namespace korvalo::analysis
