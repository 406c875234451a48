/*
 * Lays out the analysis of a record as printable pages of positioned texts. analysisForPrint()
 * computes the figures with the settings kept in the record, and analysisReportPages() turns such
 * a result into a flat list of rows and then places these on pages. The rows are built without
 * regard to pages; only the second pass deals with page breaks, stranded headings and page
 * numbers.
 */
#include "core/print/AnalysisReportLayout.h"

#include "core/analysis/AnalysisText.h"
#include "core/analysis/Fahrenheit.h"
#include "core/analysis/FigureUnits.h"
#include "core/files/DataFile.h"
#include "core/state/User.h"

namespace korvalo::print {

namespace {

// Lines of the report before they are split into pages; a line is one row of texts.
struct Line {
    // Without texts the line is an empty row, which spaces the blocks and is dropped at the top of
    // a page.
    std::vector<std::pair<double, QString>> texts; // x in mm and text
    bool keepWithNext = false;                     // a heading: never the last line of a page
};

Line single(const QString& text, double x = kAnalysisLabelX) {
    return Line{{{x, text}}};
}

Line figure(const QString& label, const QString& value) {
    return Line{{{kAnalysisLabelX + 5.0, label}, {kAnalysisValueX, value}}};
}

// A figure as the Analysis tab reads it: the value with its unit, "—" for a row that means
// nothing for the channel, "-" for a value there is none of.
QString figureValueText(const QString& value, const analysis::FigureUnit& unit) {
    // Asked before the value is looked at, so a row that does not apply never shows "-" or a
    // number.
    if (!unit.applies)
        return analysis::notApplicableText();
    if (value.isEmpty())
        return QStringLiteral("-");
    // Some values may already carry their unit: with the unit "°C", "5.2" becomes "5.2 °C" while
    // "5.2 °C" stays as it is.
    if (unit.unit.isEmpty() || value.endsWith(unit.unit))
        return value;
    return value + QLatin1Char(' ') + unit.unit;
}

void addChannel(std::vector<Line>& lines, const analysis::ChannelAnalysis& channel) {
    Line heading = single(QStringLiteral("Channel %1 (No. %2): %3 %4")
                              .arg(channel.index)
                              .arg(channel.number, channel.name, channel.unit));
    heading.keepWithNext = true;
    lines.push_back(heading);
    const QStringList labels = analysis::figureRowLabels();
    const std::vector<analysis::FigureRow> figures = analysis::channelFigureRows(channel);
    // The labels set the rows and their order, and the figures are matched to them by label, so a
    // figure the channel lacks still gets its row, with "-". The row number also selects the unit,
    // so the labels must stay in the order figureUnit() counts in.
    for (int row = 0; row < labels.size(); ++row) {
        QString value;
        for (const analysis::FigureRow& figureRow : figures)
            if (figureRow.label == labels[row])
                value = figureRow.value;
        const analysis::FigureUnit unit =
            analysis::figureUnit(row, channel.unit, channel.temperature);
        lines.push_back(figure(labels[row], figureValueText(value, unit)));
    }
    if (!channel.excursions.empty()) {
        Line header{{{kExcursionColumnX[0] + 5.0, QStringLiteral("Side")},
                     {kExcursionColumnX[1], QStringLiteral("Start")},
                     {kExcursionColumnX[2], QStringLiteral("End")},
                     {kExcursionColumnX[3], QStringLiteral("Duration")},
                     {kExcursionColumnX[4], QStringLiteral("Extreme")}}};
        // The column titles must not be parted from the first excursion, just as the channel's
        // heading stays with its first figure.
        header.keepWithNext = true;
        lines.push_back(Line{});
        lines.push_back(header);
        for (const analysis::Excursion& excursion : channel.excursions) {
            const analysis::ExcursionTexts texts = analysis::excursionTexts(excursion);
            lines.push_back(Line{{{kExcursionColumnX[0] + 5.0, texts.side},
                                  {kExcursionColumnX[1], texts.start},
                                  {kExcursionColumnX[2], texts.end},
                                  {kExcursionColumnX[3], texts.duration},
                                  {kExcursionColumnX[4], texts.extreme}}});
        }
    }
    lines.push_back(Line{});
}

QString pageNumberText(int page) {
    return QString::number(page);
}

} // namespace

analysis::DatasetAnalysis analysisForPrint(const UserRecord& data) {
    analysis::AnalysisOptions options;
    options.limits = data.AnalysisLimits;
    options.activationEnergyKj = data.AnalysisActivationEnergy;
    analysis::DatasetAnalysis result = analysis::analyzeDataset(viewOf(data), options);
    // The conversion comes last and works on the finished result, so the report then shows
    // Fahrenheit throughout what it changes.
    if (data.Fahrenheit != kFalse)
        analysis::toFahrenheit(result);
    return result;
}

AnalysisPages analysisReportPages(const UserRecord& data, const analysis::DatasetAnalysis& analysis,
                                  const std::array<int16_t, 5>& printChannel) {
    std::vector<Line> lines;
    lines.push_back(single(QStringLiteral("Analysis Report")));
    lines.push_back(Line{});
    // With no samples this stays at 0 instead of -1, and the two conditions below keep SampleTime
    // from being read; the start and end lines then show only their labels.
    const int last = std::max(0, data.SampleCount - 1);
    const QString first = data.SampleCount > 0 ? data.SampleTime[0] : QString();
    const QString end = data.SampleCount > 0 ? data.SampleTime[size_t(last)] : QString();
    lines.push_back(single(QStringLiteral("Title: ") + data.DataTitle));
    lines.push_back(single(QStringLiteral("Recorder Name: ") + data.RecorderName));
    lines.push_back(single(QStringLiteral("Channels: %1").arg(data.ChannelCount)));
    lines.push_back(single(QStringLiteral("Start Time: ") + first));
    lines.push_back(single(QStringLiteral("End Time: ") + end));
    for (const QString& text : analysis::scopeLines(analysis, first, end))
        lines.push_back(single(text));
    lines.push_back(Line{});
    for (const analysis::ChannelAnalysis& channel : analysis.channels) {
        // Channels count from 1, and so do their entries in printChannel: channel 1 looks at
        // element 1 and channel 4 at element 4. Channel 5 would need element 5 of an array of
        // five, so the size test leaves it out.
        const size_t slot = size_t(channel.index - 1);
        if (slot + 1 < printChannel.size() && printChannel[slot + 1] >= 1)
            addChannel(lines, channel);
    }
    for (const QString& text : analysis::dewPointLines(analysis))
        lines.push_back(single(text));
    // addChannel() ends with an empty row. Left at the end of the report, it could fall just after
    // a full page and open a new one that holds nothing but its number.
    while (!lines.empty() && lines.back().texts.empty())
        lines.pop_back();

    AnalysisPages pages(1);
    int row = 0;
    for (const auto& line : lines) {
        const bool pageFull = row >= kAnalysisRowsPerPage;
        // A heading that would land on the last row moves to the next page, and that row stays
        // empty.
        const bool strandedHeading = line.keepWithNext && row == kAnalysisRowsPerPage - 1;
        if (pageFull || strandedHeading) {
            pages.emplace_back();
            row = 0;
        }
        // The row is not counted either, so the next text takes the top position.
        if (row == 0 && line.texts.empty())
            continue; // no empty line at the top of a page
        for (const auto& [x, text] : line.texts)
            pages.back().push_back({x, reportRowY(row), text});
        ++row;
    }
    // Added after the layout, at a fixed position of their own, so the numbers take no row from
    // the text.
    for (size_t p = 0; p < pages.size(); ++p)
        pages[p].push_back({kPageNumberX, kPageNumberY, pageNumberText(int(p) + 1)});
    return pages;
}

} // namespace korvalo::print
