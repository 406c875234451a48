/*
 * Turns a finished analysis into JSON and into "key: value" lines. reportNode gathers the figures
 * in a tree of Nodes, with helpers for channels, excursions and days; writeJson or writeLines then
 * walks that tree. Absence is settled while the tree is built: a missing or non-finite figure
 * becomes a Null node, which JSON writes as null and the line form leaves empty. The JSON form
 * with a verdict adds it to the finished tree, while verdictLines writes it as text without a
 * tree. analysisLines puts the range before the walked keys and the notes after them.
 */
#include "core/analysis/AnalysisReport.h"

#include "core/history/ValueText.h"

#include <QLocale>

#include <cmath>
#include <utility>
#include <vector>

namespace korvalo::analysis {

namespace {

// One value of the report, in the order it is written. Both the JSON and the "key: value"
// writer walk the same tree, so the two forms can never disagree on keys or order.
struct Node {
    // The kind decides which of the fields below counts: Object uses members, Array uses items,
    // and the scalar kinds use one value field each. A default Node is Null.
    enum class Kind { Null, Number, Integer, Text, Bool, Object, Array };
    Kind kind = Kind::Null;
    double number = 0.0;
    qint64 integer = 0;
    QString text;
    bool flag = false;
    // Prefixes do not add up while nesting, so a nested object spells its prefix in full, as
    // "day.channel." does inside "day.".
    QString linePrefix; // objects: what their members' keys carry in the line form
    QString key;        // a member of an object: its key
    // Members carry their key themselves: a pair holding the still incomplete Node is not
    // accepted by every standard library.
    std::vector<Node> members;
    // The elements of an array, which carry no key. The line form reads their members, so an
    // element has to be an object to show up there.
    std::vector<Node> items;

    // NaN and infinity become Null just like a missing value, because JSON has no number for them.
    static Node number_(std::optional<double> value) {
        Node node;
        if (value && std::isfinite(*value)) {
            node.kind = Kind::Number;
            node.number = *value;
        }
        return node;
    }
    static Node integer_(qint64 value) {
        Node node;
        node.kind = Kind::Integer;
        node.integer = value;
        return node;
    }
    // A missing text becomes Null, but an empty one stays Text. JSON therefore tells null from "",
    // while both look the same in the line form.
    static Node text_(std::optional<QString> value) {
        Node node;
        if (value) {
            node.kind = Kind::Text;
            node.text = *value;
        }
        return node;
    }
    static Node bool_(bool value) {
        Node node;
        node.kind = Kind::Bool;
        node.flag = value;
        return node;
    }
    static Node object_(QString prefix) {
        Node node;
        node.kind = Kind::Object;
        node.linePrefix = std::move(prefix);
        return node;
    }
    static Node array_() {
        Node node;
        node.kind = Kind::Array;
        return node;
    }
    // Sets the key and appends the member, so the order of the calls is the order of the output.
    // The returned reference points into the members vector: the next add on the same node may
    // move it, so a child has to be filled before its next sibling is added.
    Node& add(const char* name, Node value) {
        value.key = QString::fromLatin1(name);
        members.push_back(std::move(value));
        return members.back();
    }
};

// The prefix keeps these keys apart from the channel's own in the line form, where both stand in
// one flat list: "excursion.start" belongs to the channel whose lines came before it.
Node excursionNode(const Excursion& excursion) {
    Node node = Node::object_(QStringLiteral("excursion."));
    node.add("side", Node::text_(sideText(excursion.side)));
    node.add("start", Node::text_(excursion.start));
    node.add("end", Node::text_(excursion.end));
    node.add("duration_s", Node::number_(excursion.durationSec));
    node.add("extreme", Node::number_(excursion.extreme));
    return node;
}

// The prefix is empty, so in the line form a channel's keys stand bare and a new "index" line
// marks where the next channel starts.
Node channelNode(const ChannelAnalysis& channel, bool fahrenheit) {
    Node node = Node::object_(QString());
    node.add("index", Node::integer_(channel.index));
    node.add("number", Node::text_(channel.number));
    node.add("name", Node::text_(channel.name));
    node.add("unit", Node::text_(channel.unit));
    node.add("samples", Node::integer_(channel.samples));
    // The maximum, minimum and average are plain numbers that cannot say they are absent. The
    // sample count decides instead, so a channel without samples reports null and not a misleading
    // 0.
    const bool any = channel.samples > 0;
    node.add("max", Node::number_(any ? std::optional(channel.max) : std::nullopt));
    node.add("max_time", Node::text_(channel.maxTime));
    node.add("min", Node::number_(any ? std::optional(channel.min) : std::nullopt));
    node.add("min_time", Node::text_(channel.minTime));
    node.add("average", Node::number_(any ? std::optional(channel.average) : std::nullopt));
    node.add("high", Node::number_(channel.limits.high));
    node.add("low", Node::number_(channel.limits.low));
    node.add("time_above_s", Node::number_(channel.timeAboveSec));
    node.add("time_below_s", Node::number_(channel.timeBelowSec));
    node.add("percent_above", Node::number_(channel.percentAbove));
    node.add("percent_below", Node::number_(channel.percentBelow));
    node.add("degree_minutes_above", Node::number_(channel.degreeMinutesAbove));
    node.add("degree_minutes_below", Node::number_(channel.degreeMinutesBelow));
    node.add("mkt_c", Node::number_(channel.mktCelsius));
    // The key appears for each channel of an analysis in °F, also for one that does not measure
    // temperature, where it is null. Keys thus stay the same across the channels of one report.
    if (fahrenheit)
        node.add("mkt_f", Node::number_(channel.temperature ? channel.mkt : std::nullopt));
    // This reference is used up before "bands" is added below, as that add may move the array it
    // points to.
    Node& excursions = node.add("excursions", Node::array_());
    for (const Excursion& excursion : channel.excursions)
        excursions.items.push_back(excursionNode(excursion));
    // Absent bands leave the key out, while bands that are set but empty still give an empty
    // array.
    if (channel.bands) {
        Node& bands = node.add("bands", Node::array_());
        for (const BandFigure& band : *channel.bands) {
            Node item = Node::object_(QStringLiteral("band."));
            item.add("band", Node::text_(bandKey(band.band)));
            item.add("duration_s", Node::number_(band.durationSec));
            item.add("percent", Node::number_(band.percent));
            bands.items.push_back(std::move(item));
        }
    }
    return node;
}

// A day's channel carries just its index, so a reader finds its name and unit through the entry
// with the same index in the top-level "channels".
Node dayNode(const DayFigures& day) {
    Node node = Node::object_(QStringLiteral("day."));
    node.add("date", Node::text_(day.date));
    Node& channels = node.add("channels", Node::array_());
    for (const DayChannelFigures& figures : day.channels) {
        Node item = Node::object_(QStringLiteral("day.channel."));
        item.add("index", Node::integer_(figures.index));
        item.add("min", Node::number_(figures.min));
        item.add("min_time", Node::text_(figures.minTime));
        item.add("max", Node::number_(figures.max));
        item.add("max_time", Node::text_(figures.maxTime));
        item.add("average", Node::number_(figures.average));
        item.add("time_above_s", Node::number_(figures.timeAboveSec));
        item.add("time_below_s", Node::number_(figures.timeBelowSec));
        item.add("mkt_c", Node::number_(figures.mktCelsius));
        channels.items.push_back(std::move(item));
    }
    return node;
}

// The line form says the range in one "range: FROM .. TO" line of its own.
Node reportNode(const DatasetAnalysis& analysis, bool withRange) {
    Node root = Node::object_(QString());
    // analysisLines passes false because it writes the range as a line of its own. With true, the
    // range would also come out there as "range.from" and "range.to".
    if (withRange && analysis.range) {
        Node& range = root.add("range", Node::object_(QStringLiteral("range.")));
        range.add("from", Node::text_(analysis.range->from));
        range.add("to", Node::text_(analysis.range->to));
    }
    Node& channels = root.add("channels", Node::array_());
    for (const ChannelAnalysis& channel : analysis.channels)
        channels.items.push_back(channelNode(channel, analysis.fahrenheit));
    if (analysis.days) {
        Node& days = root.add("days", Node::array_());
        for (const DayFigures& day : *analysis.days)
            days.items.push_back(dayNode(day));
    }
    // Both objects come from the one optional dew point result, so they are present or absent
    // together.
    if (analysis.dewPoint) {
        const DewPointAnalysis& dew = *analysis.dewPoint;
        Node& dewNode = root.add("dew_point", Node::object_(QStringLiteral("dew_point.")));
        dewNode.add("temperature_channel", Node::integer_(dew.temperatureChannel));
        dewNode.add("humidity_channel", Node::integer_(dew.humidityChannel));
        dewNode.add("max", Node::number_(dew.max));
        dewNode.add("min", Node::number_(dew.min));
        dewNode.add("average", Node::number_(dew.average));
        dewNode.add("skipped", Node::integer_(dew.skipped));
        dewNode.add("near_condensation_s", Node::number_(dew.nearCondensationSec));
        Node& absolute =
            root.add("absolute_humidity", Node::object_(QStringLiteral("absolute_humidity.")));
        absolute.add("max", Node::number_(dew.absoluteMax));
        absolute.add("min", Node::number_(dew.absoluteMin));
        absolute.add("average", Node::number_(dew.absoluteAverage));
    } else {
        // The two keys stay in the report as Null when there is no dew point, so a JSON reader
        // finds them in either case. The line form then shows "dew_point: " and
        // "absolute_humidity: " with nothing after the colon.
        root.add("dew_point", Node());
        root.add("absolute_humidity", Node());
    }
    root.add("durations_known", Node::bool_(analysis.durationsKnown));
    root.add("time_steps_not_increasing", Node::integer_(analysis.nonIncreasingSteps));
    return root;
}

// No verdict gives a Null node, which the caller still adds under its key. An accepted verdict
// without reasons is different: it is an object whose "reasons" array is empty.
Node verdictNode(const std::optional<Verdict>& verdict) {
    if (!verdict)
        return Node();
    Node node = Node::object_(QStringLiteral("verdict."));
    node.add("result",
             Node::text_(verdict->alarm ? QStringLiteral("alarm") : QStringLiteral("accepted")));
    Node& reasons = node.add("reasons", Node::array_());
    for (const VerdictReason& reason : verdict->reasons) {
        Node item = Node::object_(QStringLiteral("verdict.reason."));
        item.add("channel", Node::integer_(reason.channel));
        item.add("level", Node::text_(levelKey(reason.level)));
        item.add("limit", Node::number_(reason.limit));
        item.add("allowance_kind", Node::text_(allowanceKindKey(reason.allowance.kind)));
        item.add("allowance_s", Node::number_(reason.allowance.seconds));
        item.add("measured_s", Node::number_(reason.measuredSec));
        reasons.items.push_back(std::move(item));
    }
    return node;
}

// Quotes and escapes a text for JSON; keys pass through here too. It works on UTF-16 units, and
// characters beyond ASCII go through unchanged, to be encoded when the whole text is turned into
// UTF-8.
QString jsonString(const QString& text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// The result is valid JSON only for finite values, which number_ guarantees. QString::number
// ignores the user's locale, so the decimal sign is a point: 21.5 gives "21.5".
QString shortestNumber(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Appends the node to out and calls itself for members and items, so the depth of the calls is the
// depth of the tree. A separator goes before each entry but the first, which leaves no trailing
// comma, and empty containers come out as {} and [].
void writeJson(const Node& node, QString& out) {
    switch (node.kind) {
    case Node::Kind::Null:
        out += QStringLiteral("null");
        return;
    case Node::Kind::Number:
        out += shortestNumber(node.number);
        return;
    case Node::Kind::Integer:
        out += QString::number(node.integer);
        return;
    case Node::Kind::Text:
        out += jsonString(node.text);
        return;
    case Node::Kind::Bool:
        out += node.flag ? QStringLiteral("true") : QStringLiteral("false");
        return;
    case Node::Kind::Object: {
        out += QLatin1Char('{');
        bool first = true;
        for (const Node& value : node.members) {
            const QString& key = value.key;
            if (!first)
                out += QStringLiteral(", ");
            first = false;
            out += jsonString(key) + QStringLiteral(": ");
            writeJson(value, out);
        }
        out += QLatin1Char('}');
        return;
    }
    case Node::Kind::Array: {
        out += QLatin1Char('[');
        bool first = true;
        for (const Node& item : node.items) {
            if (!first)
                out += QStringLiteral(", ");
            first = false;
            writeJson(item, out);
        }
        out += QLatin1Char(']');
        return;
    }
    }
}

// Null ends in the default branch and gives an empty text. Objects and arrays would end there too,
// but writeLines takes them apart before it asks for a value.
QString lineValue(const Node& node) {
    switch (node.kind) {
    case Node::Kind::Number:
        return history::fixed2Text(node.number);
    case Node::Kind::Integer:
        return QString::number(node.integer);
    case Node::Kind::Text:
        return node.text;
    case Node::Kind::Bool:
        return node.flag ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return QString();
    }
}

// Flattens the tree: a nested object or array writes no line for itself, and its own key is
// dropped. A band of 600 s inside "bands" therefore reads "band.duration_s: 600.00", and an empty
// array leaves no trace.
void writeLines(const Node& object, QStringList& lines) {
    for (const Node& value : object.members) {
        const QString& key = value.key;
        if (value.kind == Node::Kind::Object) {
            writeLines(value, lines);
        } else if (value.kind == Node::Kind::Array) {
            for (const Node& item : value.items)
                writeLines(item, lines);
        } else {
            lines << object.linePrefix + key + QStringLiteral(": ") + lineValue(value);
        }
    }
}

} // namespace

// These words are the "side" values of the JSON and line forms and also appear in the excursion
// texts for display, so a change here shows in all of them.
QString sideText(Side side) {
    return side == Side::Above ? QStringLiteral("above") : QStringLiteral("below");
}

QByteArray analysisJson(const DatasetAnalysis& analysis) {
    QString out;
    writeJson(reportNode(analysis, true), out);
    out += QLatin1Char('\n');
    return out.toUtf8();
}

QByteArray analysisJson(const DatasetAnalysis& analysis, const std::optional<Verdict>& verdict) {
    Node root = reportNode(analysis, true);
    // The verdict is added after reportNode has finished, which makes it the last key. It is added
    // even when there is none, so the key is then present with null.
    root.add("verdict", verdictNode(verdict));
    QString out;
    writeJson(root, out);
    out += QLatin1Char('\n');
    return out.toUtf8();
}

QStringList verdictLines(const QString& profileName, const std::optional<Verdict>& verdict) {
    QStringList lines;
    lines << QStringLiteral("profile: ") + profileName;
    // Without a verdict there are no reasons to list, so the result ends after two lines.
    if (!verdict) {
        lines << QStringLiteral("verdict: no level set");
        return lines;
    }
    lines << QStringLiteral("verdict: ") + verdictResultText(verdict->alarm);
    for (const VerdictReason& reason : verdict->reasons)
        lines << QStringLiteral("verdict.reason: channel %1, %2")
                     .arg(reason.channel)
                     .arg(verdictReasonText(reason));
    return lines;
}

QStringList analysisLines(const DatasetAnalysis& analysis) {
    QStringList lines;
    // A bound can be missing here when the dataset is empty. Its side of the line then stays
    // blank, and the " .. " remains.
    if (analysis.range)
        lines << QStringLiteral("range: %1 .. %2")
                     .arg(analysis.range->from.value_or(QString()),
                          analysis.range->to.value_or(QString()));
    writeLines(reportNode(analysis, false), lines);
    lines << analysisNotes(analysis);
    return lines;
}

// Also used for the scope lines of the display texts, so both places word these notes alike.
QStringList analysisNotes(const DatasetAnalysis& analysis) {
    QStringList notes;
    // An empty dataset has no time texts to blame, so it gets no note even though its durations
    // may be unknown.
    if (!analysis.durationsKnown && analysis.sampleCount > 0)
        notes << QStringLiteral("durations unknown: time texts not in YYYY-MM-DD HH:MM:SS form");
    if (analysis.nonIncreasingSteps > 0)
        notes << QStringLiteral("time steps not increasing: %1").arg(analysis.nonIncreasingSteps);
    return notes;
}

} // namespace korvalo::analysis
