#include "core/archive/ArchiveRecords.h"

#include <algorithm>
#include <charconv>
#include <numeric>

namespace korvalo {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool needsEscape(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || c == '\\';
}

// The indexes of items ordered by their time bytes, equal times in their own order.
std::vector<int> orderByTime(const std::vector<QByteArray>& times) {
    std::vector<int> order(times.size());
    std::iota(order.begin(), order.end(), 0);
    if (!std::is_sorted(times.begin(), times.end()))
        std::stable_sort(order.begin(), order.end(), [&times](int a, int b) {
            return times[static_cast<size_t>(a)] < times[static_cast<size_t>(b)];
        });
    return order;
}

} // namespace

void appendEscapedRecordText(QByteArray& out, QByteArrayView utf8) {
    if (std::none_of(utf8.begin(), utf8.end(), needsEscape)) {
        out += utf8;
        return;
    }
    for (const char c : utf8) {
        if (!needsEscape(c)) {
            out += c;
            continue;
        }
        out += '\\';
        switch (c) {
        case '\\':
            out += '\\';
            break;
        case '\t':
            out += 't';
            break;
        case '\r':
            out += 'r';
            break;
        case '\n':
            out += 'n';
            break;
        default: {
            const auto byte = static_cast<unsigned char>(c);
            out += 'x';
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0xF];
        }
        }
    }
}

bool unescapeRecordText(QByteArrayView escaped, QByteArray& out) {
    out.clear();
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= escaped.size())
            return false;
        switch (escaped[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        case 'x': {
            if (i + 2 >= escaped.size())
                return false;
            const int high = hexValue(escaped[i + 1]);
            const int low = hexValue(escaped[i + 2]);
            if (high < 0 || low < 0)
                return false;
            out += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

void appendRecord(QByteArray& out, QByteArrayView timeUtf8, int channel, float value) {
    appendEscapedRecordText(out, timeUtf8);
    out += '\t';
    out += QByteArray::number(channel);
    out += '\t';
    out += encodeMeasurement(value);
    out += '\n';
}

QByteArray datasetRecords(const DatasetView& dataset) {
    const std::vector<ArchiveChannel> channels = seriesChannels(dataset);
    // The slotOrder in the order of their channel numbers; slotOrder of one number keep theirs.
    std::vector<size_t> slotOrder(channels.size());
    std::iota(slotOrder.begin(), slotOrder.end(), size_t{0});
    std::stable_sort(slotOrder.begin(), slotOrder.end(), [&channels](size_t a, size_t b) {
        return channels[a].number < channels[b].number;
    });
    const auto count = static_cast<size_t>(std::max(dataset.SampleCount, 0));
    std::vector<QByteArray> times;
    times.reserve(count);
    for (size_t i = 0; i < count; ++i)
        times.push_back(dataset.SampleTime[i].toUtf8());
    QByteArray text;
    text.reserve(static_cast<qsizetype>(count * channels.size() * 32));
    for (const int i : orderByTime(times)) {
        const auto sample = static_cast<size_t>(i);
        for (const size_t slot : slotOrder)
            appendRecord(text, times[sample], channels[slot].number,
                         dataset.SampleValue[sample][slot]);
    }
    return text;
}

QByteArray sortedRecords(const std::vector<ArchiveSample>& samples) {
    std::vector<QByteArray> times;
    times.reserve(samples.size());
    for (const ArchiveSample& sample : samples)
        times.push_back(sample.time.toUtf8());
    std::vector<int> order(samples.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const auto i = static_cast<size_t>(a);
        const auto j = static_cast<size_t>(b);
        return compareRecordKeys(times[i], samples[i].channel, times[j], samples[j].channel) < 0;
    });
    QByteArray text;
    text.reserve(static_cast<qsizetype>(samples.size() * 32));
    for (const int index : order) {
        const auto i = static_cast<size_t>(index);
        appendRecord(text, times[i], samples[i].channel, samples[i].value);
    }
    return text;
}

RecordsReader::RecordsReader(QByteArray text, int form) : m_text(std::move(text)), m_form(form) {}

bool RecordsReader::next() {
    if (m_failed || m_position >= m_text.size())
        return false;
    qsizetype end = m_text.indexOf('\n', m_position);
    if (end < 0)
        end = m_text.size();
    const QByteArrayView line(m_text.constData() + m_position, end - m_position);
    m_position = end + 1;
    const qsizetype firstTab = line.indexOf('\t');
    const qsizetype secondTab = firstTab < 0 ? -1 : line.indexOf('\t', firstTab + 1);
    if (secondTab < 0 ||
        (m_form >= kRecordsFormEscaped && line.indexOf('\t', secondTab + 1) >= 0)) {
        m_failed = true;
        return false;
    }
    const QByteArrayView time = line.first(firstTab);
    if (m_form >= kRecordsFormEscaped && time.contains('\\')) {
        if (!unescapeRecordText(time, m_unescaped)) {
            m_failed = true;
            return false;
        }
        m_time = m_unescaped;
    } else {
        m_time = time;
    }
    const QByteArrayView channel = line.sliced(firstTab + 1, secondTab - firstTab - 1);
    const QByteArrayView value = line.sliced(secondTab + 1);
    const auto channelRead =
        std::from_chars(channel.data(), channel.data() + channel.size(), m_channel);
    const auto valueRead = std::from_chars(value.data(), value.data() + value.size(), m_value);
    if (channel.isEmpty() || value.isEmpty() || channelRead.ec != std::errc() ||
        channelRead.ptr != channel.data() + channel.size() || valueRead.ec != std::errc() ||
        valueRead.ptr != value.data() + value.size()) {
        m_failed = true;
        return false;
    }
    ++m_count;
    return true;
}

} // namespace korvalo
