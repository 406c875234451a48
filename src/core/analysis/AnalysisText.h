#pragma once

// The texts the Analysis tab and the analysis printout show: one list of figure rows per
// channel, the excursion rows and the dew point lines, so both say the same thing.

#include "core/analysis/DatasetAnalysis.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace korvalo::analysis {

// A duration as "HH:MM:SS", with "N d " in front from one day on; seconds rounded half to
// even; empty when unknown.
QString durationText(std::optional<double> seconds);
// A figure in the "0.00" form, empty when absent.
QString figureText(std::optional<double> value);

struct FigureRow {
    QString label;
    QString value;
};

// Max, min, average, the limits and every limit figure and the MKT of one channel, in the order
// the tab and the printout list them. Rows that do not apply (MKT of a humidity channel) are
// left out.
std::vector<FigureRow> channelFigureRows(const ChannelAnalysis& channel);

// The labels of channelFigureRows for a temperature channel with limits, in that order (the
// tab's row headers).
QStringList figureRowLabels();

// One excursion as texts: side, start, end, duration, extreme.
struct ExcursionTexts {
    QString side;
    QString start;
    QString end;
    QString duration;
    QString extreme;
};
ExcursionTexts excursionTexts(const Excursion& excursion);

// The dew point block as lines ("Dew point (channel 1, channel 2): ..."); empty without one.
QStringList dewPointLines(const DatasetAnalysis& analysis);

// What the analysis covers: "Whole dataset: 30001 samples, FIRST to LAST (not only the chart
// window)", followed by the notes on the time texts.
QStringList scopeLines(const DatasetAnalysis& analysis, const QString& firstTime,
                       const QString& lastTime);

} // namespace korvalo::analysis
