/*
 * Lays out the release report as placed texts, rules and a box for the chart. The add functions
 * append rows to a list of Line without knowing about pages. releaseReportPages puts the header,
 * verdict and figures on the first page as far as the chart leaves room, and passes the remainder,
 * followed by the daily, band, excursion and signature rows, to flow, which splits them into
 * pages. The footers are written last because each states the number of pages.
 */
#include "core/print/ReleaseReportLayout.h"

#include "core/analysis/AnalysisText.h"
#include "core/analysis/FigureUnits.h"
#include "core/analysis/Verdict.h"
#include "core/archive/OutputStamp.h"
#include "core/history/ValueText.h"

#include <QLocale>

#include <algorithm>

namespace korvalo::print {

namespace {

constexpr double kValueX = 50.0; // header values
constexpr double kFigureLabelWidth = 46.0;
// Four equal columns share what the label column leaves of the row's width.
constexpr double kFigureColumnWidth = (kReleaseRightX - kReleaseLeftX - kFigureLabelWidth) / 4.0;
constexpr double kIndentX = kReleaseLeftX + 5.0;
// Daily table: date, channel, min, at, max, at, average, above, below, MKT.
constexpr double kDailyX[] = {15.0, 36.0, 49.0, 63.0, 79.0, 93.0, 109.0, 123.0, 145.0, 167.0};
// Bands: channel, band, duration, share.
constexpr double kBandX[] = {15.0, 70.0, 115.0, 150.0};
// Excursions: channel, side, start, end, duration, extreme.
constexpr double kExcursionX[] = {15.0, 31.0, 47.0, 87.0, 127.0, 157.0};
// Signature block: role, its line, "Date", its line.
constexpr double kSignRuleX[] = {48.0, 128.0, 142.0, 195.0};
constexpr int kSignatureRows = 3; // each signature takes these rows

// One row of the flow of texts before it is split into pages.
struct Line {
    // Each text with its x in millimetres; the y is known only once the row is placed on a page.
    std::vector<std::pair<double, QString>> texts;
    std::vector<std::pair<double, double>> rules; // x from .. to, at the row's foot
    // The height in rows. A Line without texts and rules is a blank row that separates blocks.
    int rows = 1;
    bool keepWithNext = false; // a heading: never alone at the foot of a page
};

Line single(const QString& text, double x = kReleaseLeftX) {
    return Line{{{x, text}}, {}, 1, false};
}
Line heading(const QString& text) {
    Line line = single(text);
    line.keepWithNext = true;
    return line;
}
// Pairs the texts with the positions in order, so xs must have at least as many entries as there
// are texts.
Line columns(const double* xs, const QStringList& texts, bool keep = false) {
    Line line;
    for (int k = 0; k < texts.size(); ++k)
        line.texts.emplace_back(xs[k], texts[k]);
    line.keepWithNext = keep;
    return line;
}

// A text too long for the row goes on in lines of at most this many character widths at
// 9 pt (a CJK character counts two), broken between words; a word longer than a line is
// broken inside it.
constexpr int kRowCharacters = 90;

// Counts UTF-16 units, so a character stored as a surrogate pair counts four: both halves lie
// above 0x1100.
int widthOf(QStringView text) {
    int width = 0;
    for (const QChar c : text)
        width += c.unicode() >= 0x1100 ? 2 : 1;
    return width;
}

// At width 5, "ab cdefghi" becomes "ab", "cdefg" and "hi". Runs of blanks shrink to one. The width
// must be at least 2: a wide character would not fit otherwise, and the loop that cuts long words
// would not advance.
QStringList wrapped(const QString& text, int width) {
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QString rest = word;
        while (widthOf(rest) > width) {
            // The line collected so far goes out first, so a word that must be cut starts on a
            // line of its own.
            if (!line.isEmpty())
                lines << line;
            line.clear();
            qsizetype cut = 0;
            for (int used = 0; cut < rest.size() && used + widthOf(rest.mid(cut, 1)) <= width;
                 ++cut)
                used += widthOf(rest.mid(cut, 1));
            lines << rest.left(cut);
            rest = rest.mid(cut);
        }
        // The 1 is the blank that would join the word to the line.
        if (!line.isEmpty() && widthOf(line) + 1 + widthOf(rest) > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + rest;
    }
    // An empty text still gives one empty line, so the caller gets a row for it.
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

// The text from x on, its further lines indented below the first.
void addWrapped(std::vector<Line>& lines, const QString& text, double x, int width) {
    const QStringList parts = wrapped(text, width);
    // The indent of 5 mm sets the further lines apart from the start of the next entry.
    for (int k = 0; k < parts.size(); ++k)
        lines.push_back(single(parts[k], k == 0 ? x : x + 5.0));
}

// Marks an empty cell as deliberately empty, so that it is not taken for a printing fault.
QString orDash(const QString& text) {
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// "HH:MM:SS" of a time text of the day, the whole text when it is not of that form.
QString timeOfDay(const std::optional<QString>& text) {
    if (!text)
        return QStringLiteral("-");
    // Only the length is tested: of 19 characters the first 11, the date and its separator, are
    // dropped and the 8 of the time remain.
    return text->size() == 19 ? text->mid(11) : *text;
}

QString seriesText(const report::ReportMetadata& metadata) {
    QStringList ids;
    for (qint64 id : metadata.seriesIds)
        ids << QString::number(id);
    QString list = ids.join(QStringLiteral(", "));
    // The ids alone do not tell how much of the archive was used, so two sources add it in words;
    // with another source the list stands by itself.
    if (metadata.dataSource == QLatin1String("series"))
        return list + QStringLiteral(" (the whole series)");
    if (metadata.dataSource == QLatin1String("recorder"))
        return list + QStringLiteral(" (the recorder's archived samples in the range)");
    return list;
}

// Reads content.review without a test; releaseReportPages returns before this call when it is
// null.
void addHeader(std::vector<Line>& lines, const ReleaseReportContent& content) {
    const report::ReportMetadata& m = content.metadata;
    const analysis::DatasetAnalysis& analysis = content.review->analysis;
    lines.push_back(single(QStringLiteral("Release Report")));
    lines.push_back(Line{});
    const auto fact = [&lines](const QString& label, const QString& value) {
        // An empty value becomes a dash, so a fact that is not known still shows its row.
        lines.push_back(Line{{{kReleaseLeftX, label}, {kValueX, orDash(value)}}, {}, 1, false});
    };
    fact(QStringLiteral("Recorder type"), m.recorderType);
    fact(QStringLiteral("Title"), m.recorderTitle);
    fact(QStringLiteral("Description"), content.description);
    // The row is left out altogether for data that names no archive series.
    if (!m.seriesIds.empty())
        fact(QStringLiteral("Archive series"), seriesText(m));
    // With both ends empty the value is empty and prints as a dash; with just one of them the
    // words around it stay.
    fact(QStringLiteral("Range"), m.rangeFrom.isEmpty() && m.rangeTo.isEmpty()
                                      ? QString()
                                      : QStringLiteral("%1 to %2").arg(m.rangeFrom, m.rangeTo));
    fact(QStringLiteral("Samples"), QString::number(analysis.sampleCount));
    fact(QStringLiteral("Interval"), content.interval);
    fact(QStringLiteral("Profile"), m.profile);
    // One row for each calibration text, with the label on the first only. Without calibration
    // texts there is no row.
    for (qsizetype k = 0; k < content.calibration.size(); ++k)
        fact(k == 0 ? QStringLiteral("Calibration") : QString(), content.calibration[k]);
    lines.push_back(Line{});
}

void addVerdict(std::vector<Line>& lines, const ReleaseReportContent& content) {
    const std::optional<analysis::Verdict>& verdict = content.review->verdict;
    // No verdict is a result of its own, kept apart from a verdict without alarm, so that a
    // profile without levels does not read as a pass.
    if (!verdict) {
        lines.push_back(single(QStringLiteral("Verdict: none (the profile sets no level)")));
    } else {
        lines.push_back(
            single(QStringLiteral("Verdict: ") + analysis::verdictResultText(verdict->alarm)));
        for (const analysis::VerdictReason& reason : verdict->reasons)
            lines.push_back(single(QStringLiteral("Channel %1 \u2013 %2")
                                       .arg(reason.channel)
                                       .arg(analysis::verdictReasonText(reason)),
                                   kIndentX));
    }
    lines.push_back(Line{});
}

// The figure rows of the tab and the printout, less the two excursion summaries (the list
// below has them); a unit the channels share goes into the label, others follow each value.
void addFigures(std::vector<Line>& lines, const analysis::DatasetAnalysis& analysis) {
    const std::vector<analysis::ChannelAnalysis>& channels = analysis.channels;
    // There is room for four columns, so further channels are not shown in this table.
    const size_t shown = std::min<size_t>(channels.size(), 4);
    const auto columnX = [](size_t k) {
        return kReleaseLeftX + kFigureLabelWidth + kFigureColumnWidth * double(k);
    };
    Line numbers;
    Line names;
    numbers.keepWithNext = names.keepWithNext = true;
    numbers.texts.emplace_back(kReleaseLeftX, QStringLiteral("Figures"));
    for (size_t k = 0; k < shown; ++k) {
        numbers.texts.emplace_back(columnX(k), QStringLiteral("Channel %1").arg(channels[k].index));
        names.texts.emplace_back(columnX(k),
                                 QStringLiteral("%1 (%2)").arg(channels[k].name, channels[k].unit));
    }
    lines.push_back(numbers);
    lines.push_back(names);
    const QStringList labels = analysis::figureRowLabels();
    std::vector<std::vector<analysis::FigureRow>> rows;
    for (size_t k = 0; k < shown; ++k)
        rows.push_back(analysis::channelFigureRows(channels[k]));
    for (int row = 0; row < labels.size(); ++row) {
        // These numbers are positions in figureRowLabels and have to follow any change in its
        // order.
        if (row == 11 || row == 12) // longest and first excursion: texts too long for a cell
            continue;
        // A row's unit can differ between channels, and a channel for which the figure does not
        // apply must not influence the label.
        std::vector<analysis::FigureUnit> units;
        for (size_t k = 0; k < shown; ++k)
            units.push_back(analysis::figureUnit(row, channels[k].unit, channels[k].temperature));
        // A share's value carries its "%" already.
        for (analysis::FigureUnit& unit : units)
            if (unit.unit == QLatin1String("%"))
                unit.unit.clear();
        QString shared;
        // Channels in °C and °C put "(°C)" after the label and leave the values bare. With °C and
        // hPa the label stays plain and each value carries its own unit. When the row applies to
        // no channel, shared stays empty and so nothing is added.
        bool same = true;
        bool first = true;
        for (const analysis::FigureUnit& unit : units) {
            if (!unit.applies)
                continue;
            if (first)
                shared = unit.unit;
            same = same && unit.unit == shared;
            first = false;
        }
        Line line;
        line.texts.emplace_back(kReleaseLeftX,
                                same && !shared.isEmpty()
                                    ? QStringLiteral("%1 (%2)").arg(labels[row], shared)
                                    : labels[row]);
        for (size_t k = 0; k < shown; ++k) {
            QString value = analysis::notApplicableText();
            if (units[k].applies) {
                // Rows are matched by label, not by position, so a channel whose rows lack this
                // label keeps the not-applicable text.
                for (const analysis::FigureRow& figure : rows[k])
                    if (figure.label == labels[row])
                        value = orDash(figure.value);
                // A dash gets no unit, since there is no figure for it to belong to.
                if (!same && !units[k].unit.isEmpty() && value != QLatin1String("-"))
                    value += QLatin1Char(' ') + units[k].unit;
            }
            line.texts.emplace_back(columnX(k), value);
        }
        lines.push_back(line);
    }
}

void addDaily(std::vector<Line>& lines, const analysis::DatasetAnalysis& analysis) {
    lines.push_back(heading(QStringLiteral("Daily figures (times of day; time above and below "
                                           "as h:mm:ss)")));
    // Missing days and an empty list of days end the same way, with a sentence in place of a table
    // that has only its header.
    if (!analysis.days || analysis.days->empty()) {
        lines.push_back(single(QStringLiteral("No daily figures: the time texts give no "
                                              "durations."),
                               kIndentX));
        lines.push_back(Line{});
        return;
    }
    const QStringList header = {QStringLiteral("Date"),    QStringLiteral("Ch."),
                                QStringLiteral("Min."),    QStringLiteral("at"),
                                QStringLiteral("Max."),    QStringLiteral("at"),
                                QStringLiteral("Average"), QStringLiteral("Above"),
                                QStringLiteral("Below"),   QStringLiteral("MKT (\u00B0C)")};
    lines.push_back(columns(kDailyX, header, true));
    for (const analysis::DayFigures& day : *analysis.days) {
        for (const analysis::DayChannelFigures& figures : day.channels) {
            // The index counts from 1, and the unit is looked up by position, so the channels must
            // be in index order. A position outside the list, including the one an index of 0
            // wraps to, gives an empty unit.
            const size_t slot = size_t(figures.index - 1);
            const QString unit =
                slot < analysis.channels.size() ? analysis.channels[slot].unit : QString();
            // Two kinds of gap are kept apart: a dash for a duration without a text, the
            // not-applicable text for a channel without MKT.
            lines.push_back(
                columns(kDailyX, {day.date, QStringLiteral("%1 %2").arg(figures.index).arg(unit),
                                  analysis::figureText(figures.min), timeOfDay(figures.minTime),
                                  analysis::figureText(figures.max), timeOfDay(figures.maxTime),
                                  analysis::figureText(figures.average),
                                  orDash(analysis::durationText(figures.timeAboveSec)),
                                  orDash(analysis::durationText(figures.timeBelowSec)),
                                  figures.mktCelsius ? analysis::figureText(figures.mktCelsius)
                                                     : analysis::notApplicableText()}));
        }
    }
    lines.push_back(Line{});
}

// A band between the first and the second level is all beyond the first where there is no
// second (its outer band is then missing from the channel's bands).
QString bandTitle(analysis::Band band, const std::vector<analysis::BandFigure>& bands) {
    // The bands present are the only sign here of which second levels the profile sets.
    const auto has = [&bands](analysis::Band outer) {
        return std::any_of(bands.begin(), bands.end(),
                           [outer](const analysis::BandFigure& b) { return b.band == outer; });
    };
    switch (band) {
    case analysis::Band::BelowLow2:
        return QStringLiteral("below Low 2");
    case analysis::Band::Low2Low1:
        return has(analysis::Band::BelowLow2) ? QStringLiteral("Low 2 to Low 1")
                                              : QStringLiteral("below Low 1");
    case analysis::Band::Within:
        return QStringLiteral("within");
    case analysis::Band::High1High2:
        return has(analysis::Band::AboveHigh2) ? QStringLiteral("High 1 to High 2")
                                               : QStringLiteral("above High 1");
    case analysis::Band::AboveHigh2:
        return QStringLiteral("above High 2");
    }
    return {};
}

QString channelTitle(const analysis::ChannelAnalysis& channel) {
    return QStringLiteral("%1 %2").arg(channel.index).arg(channel.name);
}

void addBands(std::vector<Line>& lines, const analysis::DatasetAnalysis& analysis) {
    lines.push_back(heading(QStringLiteral("Time in band")));
    lines.push_back(columns(kBandX,
                            {QStringLiteral("Channel"), QStringLiteral("Band"),
                             QStringLiteral("Duration (h:mm:ss)"), QStringLiteral("Share")},
                            true));
    for (const analysis::ChannelAnalysis& channel : analysis.channels) {
        // A channel without time in band is skipped, so the table can end up with its header
        // alone.
        if (!channel.bands)
            continue;
        for (const analysis::BandFigure& band : *channel.bands) {
            // The C locale gives a decimal point whatever the system's settings: 12.34 prints as
            // "12.3 %".
            const QString share =
                band.percent ? QLocale::c().toString(*band.percent, 'f', 1) + QStringLiteral(" %")
                             : QStringLiteral("-");
            lines.push_back(
                columns(kBandX, {channelTitle(channel), bandTitle(band.band, *channel.bands),
                                 orDash(analysis::durationText(band.durationSec)), share}));
        }
    }
    lines.push_back(Line{});
}

void addExcursions(std::vector<Line>& lines, const analysis::DatasetAnalysis& analysis,
                   const std::vector<ExcursionNote>& notes) {
    lines.push_back(heading(QStringLiteral("Excursions beyond High 1 and Low 1")));
    // Looked up over all channels first, since the choice between "None." and the table header
    // comes before the first excursion row.
    bool any = false;
    for (const analysis::ChannelAnalysis& channel : analysis.channels)
        any = any || !channel.excursions.empty();
    if (!any) {
        lines.push_back(single(QStringLiteral("None."), kIndentX));
        lines.push_back(Line{});
        return;
    }
    lines.push_back(
        columns(kExcursionX,
                {QStringLiteral("Ch."), QStringLiteral("Side"), QStringLiteral("Start"),
                 QStringLiteral("End"), QStringLiteral("Duration"), QStringLiteral("Extreme")},
                true));
    for (const analysis::ChannelAnalysis& channel : analysis.channels) {
        for (const analysis::Excursion& excursion : channel.excursions) {
            const analysis::ExcursionTexts texts = analysis::excursionTexts(excursion);
            lines.push_back(
                columns(kExcursionX,
                        {QString::number(channel.index), texts.side, texts.start, orDash(texts.end),
                         orDash(texts.duration), texts.extreme + QLatin1Char(' ') + channel.unit}));
            // A note belongs to an excursion when channel and start both agree. Several notes on
            // one excursion are printed in the order given.
            for (const ExcursionNote& note : notes) {
                if (note.channel != channel.index || note.start != excursion.start)
                    continue;
                // Under the excursion, from its start column: the note's width is the rest.
                const int width = kRowCharacters * int(kReleaseRightX - kExcursionX[2]) /
                                  int(kReleaseRightX - kReleaseLeftX);
                // The width is the note column's part of kRowCharacters, multiplied before the
                // integer division so that the ratio is not cut to 0. A column of three quarters
                // of the row would give 67 characters.
                addWrapped(lines,
                           QStringLiteral("Note: %1 (%2, %3)")
                               .arg(note.text, note.login, signatureTimeText(note.time)),
                           kExcursionX[2], width);
            }
        }
    }
    lines.push_back(Line{});
}

// Recorded signatures replace the block for signing by hand: with even one of them, the blank
// lines for the three roles are not printed.
void addSignatures(std::vector<Line>& lines, const std::vector<Signature>& signatures) {
    lines.push_back(heading(QStringLiteral("Signatures")));
    if (!signatures.empty()) {
        for (const Signature& signature : signatures) {
            addWrapped(lines, signatureLine(signature), kReleaseLeftX, kRowCharacters);
            // Gives the audit entry and its hash below the signature, so the printed line can be
            // compared with the audit trail.
            lines.push_back(single(QStringLiteral("Audit entry %1, SHA-256 %2")
                                       .arg(signature.entryId)
                                       .arg(signature.entryHash),
                                   kIndentX));
        }
        return;
    }
    for (const char* role : {"Reviewed by", "Approved by", "Released by"}) {
        Line line;
        // The height leaves space to write above the rule; flow puts texts and rules on the last
        // of these rows.
        line.rows = kSignatureRows;
        // "Date" starts 2 mm after the end of the first rule, at 130 mm, and its own rule runs
        // from 142 to 195 mm.
        line.texts = {{kReleaseLeftX, QString::fromLatin1(role)},
                      {kSignRuleX[1] + 2.0, QStringLiteral("Date")}};
        line.rules = {{kSignRuleX[0], kSignRuleX[1]}, {kSignRuleX[2], kSignRuleX[3]}};
        lines.push_back(line);
    }
}

// Places lines from row `row` of the page on; a new page starts where one would not fit.
void flow(const std::vector<Line>& lines, std::vector<ReleasePage>& pages, int row) {
    // pages must hold at least one page, as rows are added to the last one. On a page of N rows, a
    // signature block of 3 rows can start at row N - 3 at the latest, and a heading of one row
    // before it at N - 4.
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        // The last line has nothing to stay with, so its successor counts as 0 rows.
        const int next = i + 1 < lines.size() ? lines[i + 1].rows : 0;
        const bool full = row + line.rows > kReleaseRowsPerPage;
        const bool stranded = line.keepWithNext && row + line.rows + next > kReleaseRowsPerPage;
        if (full || stranded) {
            pages.emplace_back();
            row = 0;
        }
        // row is not advanced, so several blank rows in succession vanish as well.
        if (row == 0 && line.texts.empty() && line.rules.empty())
            continue; // no empty row at the top of a page
        // A text of a block of several rows sits on its last row, above the rules there.
        const double y = releaseRowY(row + line.rows - 1);
        for (const auto& [x, text] : line.texts)
            pages.back().body.push_back({x, y, text});
        // The rule lies 0.6 mm above the foot of the block's last row.
        for (const auto& [x1, x2] : line.rules)
            pages.back().rules.push_back({x1, x2, y + kReleaseRowStep - 0.6});
        row += line.rows;
    }
}

} // namespace

std::vector<int> releaseChartSlots(const std::array<int16_t, 5>& printChannel, int channelCount) {
    std::vector<int> curveSlots;
    // Slot i reads entry i + 1, so the first entry is not used and the limit of 4 keeps the index
    // inside the array. The choices {0, 1, 0, 1, 1} with 3 channels give slots 0 and 2.
    for (int slot = 0; slot < std::min(channelCount, 4); ++slot)
        if (printChannel[size_t(slot + 1)] >= 1)
            curveSlots.push_back(slot);
    return curveSlots;
}

QString releaseChartCaption(int channel, const QString& name, const QString& unit, double hi,
                            double lo) {
    // The limits arrive as hi, lo and are printed lowest first. The texts go in with a single arg
    // call, which replaces them in one pass, so a percent sign in a channel's name is not taken
    // for a place to fill.
    return QStringLiteral("Channel %1 %2 (%3): scale %4 to %5")
        .arg(channel)
        .arg(name, unit, history::fixed2Text(lo), history::fixed2Text(hi));
}

// The number of pages must be final when this is called. The stamp lines follow the line with
// version, user and page.
QStringList releaseFooterLines(const report::ReportMetadata& metadata, int page, int pages) {
    QStringList lines;
    lines << QStringLiteral("Korvalo %1 \u00B7 printed %2 by %3 on %4 \u00B7 page %5 of %6")
                 .arg(metadata.version, metadata.printedAt, metadata.login, metadata.host)
                 .arg(page)
                 .arg(pages);
    lines << outputStampLines({metadata.dataSha256, metadata.archiveAnchor});
    return lines;
}

std::vector<ReleasePage> releaseReportPages(const ReleaseReportContent& content) {
    std::vector<ReleasePage> pages(1);
    // Without a review the result is one empty page, with neither chart box nor footer.
    if (content.review == nullptr)
        return pages;
    const analysis::DatasetAnalysis& analysis = content.review->analysis;

    // Page 1: as much of the header, verdict and figures as leaves the chart its height.
    std::vector<Line> top;
    addHeader(top, content);
    addVerdict(top, content);
    addFigures(top, analysis);
    // Each drawn curve takes one caption row above the plot, so the number of curves decides how
    // many text rows fit on the page.
    const int curves =
        int(releaseChartSlots(content.printChannel, int(analysis.channels.size())).size());
    // Adds up the same parts as the box below: one free row, the captions, 1 mm, the smallest plot
    // and its time labels. The two must change together, or the plot could fall below its least
    // height.
    const double chartRoom =
        kReleaseMinPlotHeight + kReleaseTimeLabelsHeight + kReleaseRowStep * (curves + 1) + 1.0;
    // Rounded down to whole rows, and 0 when the chart alone needs more than the page has.
    const int topRows =
        std::max(0, int((kReleaseBodyBottomY - chartRoom - kReleaseTopY) / kReleaseRowStep));
    std::vector<Line> rest;
    int row = 0;
    for (const Line& line : top) {
        // Once one line has moved to rest, all later ones follow it, even if they would fit, so
        // the order of the report is kept.
        if (row + line.rows <= topRows && rest.empty()) {
            // The lines collected in top are one row high and have no rules, so placing their
            // texts is enough here.
            for (const auto& [x, text] : line.texts)
                pages[0].body.push_back({x, releaseRowY(row), text});
            row += line.rows;
        } else {
            rest.push_back(line);
        }
    }
    ReleaseChartBox box;
    // One row stays free between the texts and the captions.
    box.captionTopMm = releaseRowY(row + 1);
    box.captionRows = curves;
    box.plotTopMm = box.captionTopMm + kReleaseRowStep * curves + 1.0;
    // The plot takes all the height that is left, so a short header gives a taller chart.
    box.plotHeightMm = kReleaseBodyBottomY - kReleaseTimeLabelsHeight - box.plotTopMm;
    pages[0].chart = box;

    // Separates the rows carried over from the daily figures.
    if (!rest.empty())
        rest.push_back(Line{});
    addDaily(rest, analysis);
    addBands(rest, analysis);
    addExcursions(rest, analysis, content.notes);
    addSignatures(rest, content.signatures);
    // The first page belongs to the chart below its texts, so the flow starts on a new page and a
    // full report has at least two.
    pages.emplace_back();
    flow(rest, pages, 0);

    // Counted after flow has added its pages; with 3 of them the first footer reads "page 1 of 3".
    const int count = int(pages.size());
    for (int p = 0; p < count; ++p) {
        const QStringList lines = releaseFooterLines(content.metadata, p + 1, count);
        for (int k = 0; k < lines.size(); ++k)
            pages[size_t(p)].foot.push_back(
                {kReleaseLeftX, kReleaseFootY + kReleaseFootStep * k, lines[k]});
    }
    return pages;
}

} // namespace korvalo::print
