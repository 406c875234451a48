/*
 * Writes samples as lines of time, tab, channel, tab and value, and reads such lines back. Both
 * writers sort indexes instead of the samples themselves and then pass each record to
 * appendRecord, so they share one line format. The reader works on plain text held whole or on a
 * compressed form that it inflates in blocks and hashes on the way. Each successful next() leaves
 * one record in the reader's fields, and its time may be a view that the following call
 * invalidates. Asking for the digest of a compressed text uses up what is left of the stream.
 */
#include "core/archive/ArchiveRecords.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <numeric>
#include <span>

namespace korvalo {

namespace {

// The stored form is inflated this much at a time.
constexpr qsizetype kInflateBlock = 64 * 1024;

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Takes both letter cases, although appendEscapedRecordText writes capitals. A character that is
// no hex digit gives -1.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The unsigned cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there
// and count as control characters. Tab and line feed are below 0x20, so an escaped text never
// contains a record's separators.
bool needsEscape(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || c == '\\';
}

// UTF-16 texts in the order of their UTF-8 bytes (code point order): a surrogate, which
// stands for a code point above U+FFFF, sorts after every other unit.
int compareAsUtf8(QStringView a, QStringView b) {
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x == y)
            continue;
        // Plain UTF-16 order differs here: U+1F600 starts with the unit D83D, which is below FF5E,
        // yet its UTF-8 form starts with F0 and that of U+FF5E with EF. Two surrogates, or two
        // other units, compare correctly by value.
        const bool xSurrogate = QChar::isSurrogate(x);
        const bool ySurrogate = QChar::isSurrogate(y);
        if (xSurrogate != ySurrogate)
            return xSurrogate ? 1 : -1;
        return x < y ? -1 : 1;
    }
    // When one text is the beginning of the other, the shorter comes first, as with bytes.
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// The indexes of the times in the order of their UTF-8 bytes, equal times in their own order;
// the times are compared where they are, without a byte copy of each.
std::vector<int> orderByTime(std::span<const QString> times) {
    std::vector<int> order(times.size());
    std::iota(order.begin(), order.end(), 0);
    // One pass checks whether the times are in order already, in which case the sort is skipped.
    bool sorted = true;
    for (size_t i = 1; i < times.size() && sorted; ++i)
        sorted = compareAsUtf8(times[i - 1], times[i]) <= 0;
    if (!sorted)
        std::stable_sort(order.begin(), order.end(), [times](int x, int y) {
            return compareAsUtf8(times[static_cast<size_t>(x)], times[static_cast<size_t>(y)]) < 0;
        });
    return order;
}

} // namespace

void appendEscapedRecordText(QByteArray& out, QByteArrayView utf8) {
    // A text without special bytes is appended in one piece.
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
            // Other control bytes become two hex digits: 0x1B gives 1 and 11, written as \x1B.
            const auto byte = static_cast<unsigned char>(c);
            out += 'x';
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0xF];
        }
        }
    }
}

// Reverses appendEscapedRecordText. The input must not be a view of out, which is cleared first.
// On false, out holds what was decoded before the bad escape.
bool unescapeRecordText(QByteArrayView escaped, QByteArray& out) {
    out.clear();
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash at the very end has nothing to escape.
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
            // i is at the x, so both digits must lie at i + 1 and i + 2: in a text ending with \x1
            // the second is missing.
            if (i + 2 >= escaped.size())
                return false;
            const int high = hexValue(escaped[i + 1]);
            const int low = hexValue(escaped[i + 2]);
            if (high < 0 || low < 0)
                return false;
            out += static_cast<char>(high * 16 + low);
            // Skips the two digits; the loop's own step moves past the last one.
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

// Writes one record per time and channel, ordered by time and then by channel number. SampleTime
// and SampleValue must hold at least SampleCount entries; a negative count is taken as zero.
QByteArray datasetRecords(const DatasetView& dataset) {
    const std::vector<ArchiveChannel> channels = seriesChannels(dataset);
    // The slots in the order of their channel numbers; slots of one number keep theirs.
    std::vector<size_t> slotOrder(channels.size());
    std::iota(slotOrder.begin(), slotOrder.end(), size_t{0});
    std::stable_sort(slotOrder.begin(), slotOrder.end(), [&channels](size_t a, size_t b) {
        return channels[a].number < channels[b].number;
    });
    const auto count = static_cast<size_t>(std::max(dataset.SampleCount, 0));
    QByteArray text;
    // 32 bytes per record is only an estimate to avoid repeated growth; longer records still fit.
    text.reserve(static_cast<qsizetype>(count * slotOrder.size() * 32));
    QByteArray time;
    for (const int i : orderByTime(dataset.SampleTime.first(count))) {
        const auto sample = static_cast<size_t>(i);
        // Converted once per time and used for the records of all its channels.
        time = dataset.SampleTime[sample].toUtf8();
        for (const size_t slot : slotOrder)
            appendRecord(text, time, channels[slot].number, dataset.SampleValue[sample][slot]);
    }
    return text;
}

QByteArray sortedRecords(const std::vector<ArchiveSample>& samples) {
    // The UTF-8 forms are made before sorting, so that comparisons do not convert the same time
    // again and again. Both times and order refer to samples by index.
    std::vector<QByteArray> times;
    times.reserve(samples.size());
    for (const ArchiveSample& sample : samples)
        times.push_back(sample.time.toUtf8());
    std::vector<int> order(samples.size());
    std::iota(order.begin(), order.end(), 0);
    // Samples with equal keys keep their input order, which makes the text the same for the same
    // input.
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

// zlib's stream over the stored form (qCompress: the text's length in 4 bytes, then zlib),
// and the SHA-256 of what it inflated.
struct RecordsReader::Inflater {
    // Owns the compressed bytes that stream.next_in points into, so it must live as long as the
    // stream. Copying is deleted because a copy would share the zlib state and the digest and
    // release them twice.
    QByteArray input;
    z_stream stream{};
    EVP_MD_CTX* digest = EVP_MD_CTX_new();
    bool started = false;
    bool done = false;
    bool broken = false;

    explicit Inflater(QByteArray stored) : input(std::move(stored)) {
        EVP_DigestInit_ex(digest, EVP_sha256(), nullptr);
        if (input.size() < 4) {
            // qCompress writes an empty text as nothing at all.
            done = true;
            // One to three bytes cannot hold the length prefix.
            broken = !input.isEmpty();
            return;
        }
        // Skips the four length bytes; the end of the text is found by zlib, not from that length.
        stream.next_in = reinterpret_cast<Bytef*>(input.data() + 4);
        stream.avail_in = static_cast<uInt>(input.size() - 4);
        started = inflateInit(&stream) == Z_OK;
        broken = !started;
        done = broken;
    }
    ~Inflater() {
        // inflateEnd may only follow a successful inflateInit, while the digest is freed in either
        // case.
        if (started)
            inflateEnd(&stream);
        EVP_MD_CTX_free(digest);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Appends up to a block of the text to out; false when nothing more comes.
    bool inflateInto(QByteArray& out) {
        if (done)
            return false;
        const qsizetype before = out.size();
        // Grows the buffer by a full block for zlib to write into, then cuts it to what was
        // produced. Only the new bytes are hashed, so text already in out is not counted twice.
        out.resize(before + kInflateBlock);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + before);
        stream.avail_out = static_cast<uInt>(kInflateBlock);
        const int result = inflate(&stream, Z_NO_FLUSH);
        const qsizetype produced = kInflateBlock - static_cast<qsizetype>(stream.avail_out);
        out.resize(before + produced);
        EVP_DigestUpdate(digest, out.constData() + before, static_cast<size_t>(produced));
        if (result == Z_STREAM_END) {
            done = true;
        } else if (result != Z_OK || (produced == 0 && stream.avail_in == 0)) {
            done = true;
            broken = true;
        }
        // The call that reaches the end still returns true if it produced text; the next one
        // returns false.
        return produced > 0 || !done;
    }
};

RecordsReader::RecordsReader(QByteArray data, int form, RecordsSource source) : m_form(form) {
    if (source == RecordsSource::Stored)
        m_inflater = std::make_unique<Inflater>(std::move(data));
    else
        m_text = std::move(data);
}

RecordsReader::~RecordsReader() = default;

bool RecordsReader::fill() {
    // Plain text is in m_text from the start, so there is nothing to add.
    if (!m_inflater)
        return false;
    // What is left of the block moves to the front; the previous record's time may point
    // into it, but a new record is being read.
    m_text.remove(0, m_position);
    m_position = 0;
    return m_inflater->inflateInto(m_text);
}

// Covers the whole text, however many records were read: blocks already inflated are in the
// running hash, and the rest is inflated here and thrown away. Call it after the last next() and
// once only, since it finishes the hash. Broken data gives an empty text.
QString RecordsReader::textDigest() {
    if (!m_inflater)
        return recordsDigest(m_text);
    QByteArray rest;
    while (m_inflater->inflateInto(rest))
        rest.clear();
    if (m_inflater->broken)
        return {};
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(m_inflater->digest, digest.data(), &length);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(digest.data()), static_cast<qsizetype>(length))
            .toHex());
}

// False means either the end or an error; m_failed is set only for an error, and the reader then
// stays stopped.
bool RecordsReader::next() {
    if (m_failed)
        return false;
    qsizetype end = m_text.indexOf('\n', m_position);
    // A record may run across blocks, so blocks are added until its line feed appears. The search
    // restarts at m_position, which fill() has set back to 0.
    while (end < 0 && fill())
        end = m_text.indexOf('\n', m_position);
    // Checked before parsing, so that a line cut short by broken data is not taken for the last
    // record.
    if (m_inflater && m_inflater->broken) {
        m_failed = true;
        return false;
    }
    if (m_position >= m_text.size())
        return false;
    // The last record may lack its line feed. m_position then ends one past the size, which the
    // check above treats as the end.
    if (end < 0)
        end = m_text.size();
    const QByteArrayView line(m_text.constData() + m_position, end - m_position);
    m_position = end + 1;
    // In "2024-05-01 10:00:00", tab, "3", tab, "1.5" the tabs are at 19 and 21, so the channel is
    // the one character at 20 and the value starts at 22.
    const qsizetype firstTab = line.indexOf('\t');
    const qsizetype secondTab = firstTab < 0 ? -1 : line.indexOf('\t', firstTab + 1);
    if (secondTab < 0 ||
        (m_form >= kRecordsFormEscaped && line.indexOf('\t', secondTab + 1) >= 0)) {
        m_failed = true;
        return false;
    }
    const QByteArrayView time = line.first(firstTab);
    // In earlier forms a backslash is an ordinary character and stays as it is.
    if (m_form >= kRecordsFormEscaped && time.contains('\\')) {
        if (!unescapeRecordText(time, m_unescaped)) {
            m_failed = true;
            return false;
        }
        m_time = m_unescaped;
    } else {
        // Points into m_text without a copy, so it holds only until the next call to next().
        m_time = time;
    }
    const QByteArrayView channel = line.sliced(firstTab + 1, secondTab - firstTab - 1);
    const QByteArrayView value = line.sliced(secondTab + 1);
    const auto channelRead =
        std::from_chars(channel.data(), channel.data() + channel.size(), m_channel);
    const auto valueRead = std::from_chars(value.data(), value.data() + value.size(), m_value);
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // is compared too: "3x" would otherwise pass as channel 3.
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
