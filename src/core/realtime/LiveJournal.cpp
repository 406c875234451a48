/*
 * Keeps live samples in a text journal on disk so that they survive a crash, and turns a leftover
 * journal into record files. restart writes the magic line, the header and the samples to keep,
 * then opens the file for append, which adds one line per sample; remove deletes it. read parses
 * the same format back, and recoverLiveJournal uses it to write the samples out in chunks before
 * the journal goes. The writing and reading halves share the escaping and the field counts, so a
 * change to one needs the same change in the other.
 */
#include "core/realtime/LiveJournal.h"

#include "core/files/AtomicFileWriter.h"
#include "core/files/DataFile.h"
#include "core/files/DataFileFields.h"
#include "core/realtime/LiveSheets.h"
#include "core/realtime/RealtimeLogging.h"
#include "core/state/DateTimeText.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace korvalo {

namespace {

// read compares the first line with these texts exactly, so changing one makes journals already on
// disk unreadable.
const QByteArray kMagic = "korvalo online-record journal 1";
// The archive's journal: the same, with its recording's line before the header.
const QByteArray kArchiveMagic = "korvalo online-archive journal 1";

// A tab separates fields and a line end closes a line, so neither may appear raw inside a text.
// The backslash is doubled to keep the mapping reversible. Working byte by byte is sound because
// no byte of a multi-byte UTF-8 character equals one of these ASCII characters.
QByteArray escaped(const QString& text) {
    QByteArray out;
    for (char c : text.toUtf8()) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Reverses escaped in a single pass from the left, so an escaped backslash followed by the letter
// t stays those two characters and does not become a tab. A backslash at the very end is kept as
// it is.
QString unescaped(const QByteArray& field) {
    QByteArray out;
    for (int i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 1 < field.size()) {
            const char next = field[++i];
            out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else {
            out += field[i];
        }
    }
    return QString::fromUtf8(out);
}

// Three fixed fields, then three per channel: 2 channels give 9 fields, the count read insists on.
QByteArray headerLine(const OnlineRecordHeader& header) {
    QByteArrayList fields{escaped(header.title), escaped(header.recorderName),
                          QByteArray::number(header.channels)};
    for (int i = 0; i < header.channels; ++i) {
        fields << escaped(header.channelInfo[i].Number) << escaped(header.channelInfo[i].Name)
               << escaped(header.channelInfo[i].Unit);
    }
    return fields.join('\t') + '\n';
}

// One time field and one field per channel; read drops a line with any other count.
QByteArray sampleLine(const QString& time, const LiveValues& values, int channels) {
    QByteArray line = escaped(time);
    for (int i = 0; i < channels; ++i)
        line += '\t' + encodeMeasurement(values[i]);
    return line + '\n';
}

// flush hands the data to the system, fdatasync waits for the disk. Without sync, a successful
// flush is enough.
bool syncToDisk(QFile& file, bool sync) {
    if (!file.flush())
        return false;
    return !sync || ::fdatasync(file.handle()) == 0;
}

} // namespace

QString LiveJournal::pathIn(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("online-record.journal"));
}

// Replaces the whole journal: the new content is built in memory and written in one go, so samples
// not in keep are gone afterwards. The batches are only read here. It has to succeed before append
// can work.
bool LiveJournal::restart(const OnlineRecordHeader& header,
                          const std::vector<const OnlineBatch*>& keep) {
    m_file.close();
    // append formats its lines with this count, which has to match the header written below.
    m_channels = header.channels;
    // A recording key selects the archive form, which has one extra line, start and key, between
    // the magic and the header.
    QByteArray bytes = m_recordingKey.isEmpty() ? kMagic + '\n'
                                                : kArchiveMagic + '\n' + escaped(m_recordingStart) +
                                                      '\t' + escaped(m_recordingKey) + '\n';
    bytes += headerLine(header);
    for (const OnlineBatch* batch : keep) {
        for (int j = 0; j < batch->count(); ++j)
            bytes += sampleLine(batch->times[j], batch->values[j], m_channels);
    }
    // On failure m_file stays closed, so each append reports false until a later restart succeeds.
    if (const FileWriteResult written = writeFileAtomically(m_path, bytes); !written) {
        qCDebug(realtimeLog, "journal %s cannot be started: %s", qUtf8Printable(m_path),
                qUtf8Printable(written.error));
        return false;
    }
    m_file.setFileName(m_path);
    // Unbuffered: a failed append shows at its write, and nothing is left queued for a retry.
    return m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
}

// True means that the whole line was written and, when m_syncToDisk is set, has also been synced.
// The caller learns of a failure from the result; the reason goes to the log.
bool LiveJournal::append(const QString& time, const LiveValues& values) {
    if (!m_file.isOpen()) {
        qCDebug(realtimeLog, "journal %s is not open: the sample of %s is not in it",
                qUtf8Printable(m_path), qUtf8Printable(time));
        return false;
    }
    const QByteArray line = sampleLine(time, values, m_channels);
    const bool written = m_file.write(line) == line.size();
    if (written && syncToDisk(m_file, m_syncToDisk))
        return true;
    // A short write leaves its reason in the file; a failed sync only in errno.
    qCDebug(realtimeLog, "journal %s: the sample of %s was not appended: %s",
            qUtf8Printable(m_path), qUtf8Printable(time),
            written ? std::strerror(errno) : qUtf8Printable(m_file.errorString()));
    return false;
}

void LiveJournal::remove() {
    m_file.close();
    QFile::remove(m_path);
}

// Nothing is returned when the file cannot be opened or its magic, recording line or header is
// malformed. A damaged sample line costs just that sample and is counted in droppedLines.
std::optional<LiveJournal::Contents> LiveJournal::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArrayList lines = file.readAll().split('\n');
    Contents contents;
    // Whatever follows the last line end is a line the crash cut short.
    if (!lines.isEmpty() && !lines.last().isEmpty())
        contents.droppedLines = 1;
    // A file that ends with a line end splits into a last empty piece, one cut short into a
    // partial line; neither is a complete line.
    lines.removeLast();
    int headLine = 1;
    if (!lines.isEmpty() && lines[0] == kArchiveMagic) {
        // value(1) gives an empty array when the line is missing, which then fails the size check.
        const QByteArrayList recording = lines.value(1).split('\t');
        if (recording.size() != 2)
            return std::nullopt;
        contents.recordingStart = unescaped(recording[0]);
        contents.recordingKey = unescaped(recording[1]);
        headLine = 2;
    } else if (lines.isEmpty() || lines[0] != kMagic) {
        return std::nullopt;
    }
    if (lines.size() < headLine + 1)
        return std::nullopt;
    const QByteArrayList head = lines[headLine].split('\t');
    // The upper bound keeps the channelInfo and values indexes below within the used slots. A
    // missing third field reads as empty here, and the size is checked next.
    const auto channels =
        datafile::parseWholeNumber(QString::fromLatin1(head.value(2)), 0, kUsedChannels);
    if (head.size() < 3 || !channels || head.size() != 3 + 3 * *channels)
        return std::nullopt;
    OnlineRecordHeader& header = contents.header;
    header.title = unescaped(head[0]);
    header.recorderName = unescaped(head[1]);
    header.channels = static_cast<int>(*channels);
    for (int i = 0; i < header.channels; ++i) {
        header.channelInfo[i].Number = unescaped(head[3 + 3 * i]);
        header.channelInfo[i].Name = unescaped(head[4 + 3 * i]);
        header.channelInfo[i].Unit = unescaped(head[5 + 3 * i]);
    }
    for (int l = headLine + 1; l < lines.size(); ++l) {
        const QByteArrayList fields = lines[l].split('\t');
        LiveValues values{};
        // Checked before the loop, so that fields[i + 1] is never read past the end of a short
        // line.
        bool good = fields.size() == 1 + header.channels;
        for (int i = 0; good && i < header.channels; ++i) {
            const auto value = datafile::parseMeasurement(QString::fromLatin1(fields[i + 1]));
            good = value.has_value();
            if (good)
                values[i] = *value;
        }
        if (!good) {
            ++contents.droppedLines;
            continue;
        }
        contents.samples.times.push_back(unescaped(fields[0]));
        contents.samples.values.push_back(values);
    }
    return contents;
}

// Nothing is returned when there is no journal or it holds no samples. Otherwise the result lists
// the files written and, on failure, an error text.
std::optional<JournalRecovery> recoverLiveJournal(const QString& folder,
                                                  const QDateTime& localNow) {
    const QString path = LiveJournal::pathIn(folder);
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    // A journal created just before a full disk or a crash may hold nothing: nothing to say.
    if (info.isFile() && info.size() == 0) {
        QFile::remove(path);
        return std::nullopt;
    }
    JournalRecovery recovery;
    const auto contents = LiveJournal::read(path);
    if (!contents) {
        recovery.unreadable = true;
        // Renaming keeps the unreadable content and frees the name for the next journal. If the
        // rename fails, setAsidePath is left unset but the error is still reported.
        const QString aside = path + QStringLiteral(".unreadable-") + fileNameTimeText(localNow);
        if (QFile::rename(path, aside))
            recovery.setAsidePath = aside;
        recovery.error =
            QStringLiteral("The journal %1 could not be read.").arg(QDir::toNativeSeparators(path));
        return recovery;
    }
    if (contents->samples.count() == 0) {
        QFile::remove(path);
        return std::nullopt;
    }
    const OnlineBatch& all = contents->samples;
    recovery.samples = all.count();
    // Each file gets at most kLiveSheetRows samples, the last one the remainder.
    for (int first = 0; first < all.count(); first += kLiveSheetRows) {
        const int last = std::min(all.count(), first + kLiveSheetRows);
        OnlineBatch chunk;
        chunk.times.assign(all.times.begin() + first, all.times.begin() + last);
        chunk.values.assign(all.values.begin() + first, all.values.begin() + last);
        // Named after the chunk's own first sample; the current time stands in when that text
        // yields no name.
        QString name = onlineRecordFileNameForTime(chunk.times.front());
        if (name.isEmpty())
            name = onlineRecordFileName(localNow);
        const QString target = freeRecordPath(folder, name);
        if (!writeOnlineRecordFile(target, contents->header, chunk).ok()) {
            recovery.error =
                QStringLiteral("%1 could not be written.").arg(QDir::toNativeSeparators(target));
            // Keep only what is not in a file yet, for the next start.
            OnlineBatch rest;
            rest.times.assign(all.times.begin() + first, all.times.end());
            rest.values.assign(all.values.begin() + first, all.values.end());
            // The journal is rewritten from this chunk's first sample on, so chunks already saved
            // are not written again at the next start.
            LiveJournal(path).restart(contents->header, {&rest});
            return recovery;
        }
        recovery.files << target;
    }
    // Deleted once every chunk is in a file; a crash inside the loop leaves the journal for the
    // next start.
    QFile::remove(path);
    return recovery;
}

} // namespace korvalo
