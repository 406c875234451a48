/*
 * Two table models put live samples on screen in different ways. The live sheet stores no samples:
 * it maps its rows to the tail of the shared buffer, and its append is also what pushes a sample
 * into that buffer. The warn list keeps its own copies of the rows it is given. Both convert to
 * the shown units as a cell is read, so a change of units needs only new headers and a repaint. In
 * both, setUp fixes the columns and empties the rows but leaves the units as they were.
 */
#include "core/realtime/LiveSheets.h"

#include "core/realtime/LiveLimits.h"

#include <algorithm>

namespace korvalo {

namespace {
QStringList sheetHeaders(const QStringList& labels, bool warn) {
    QStringList headers{QStringLiteral("Number"), QStringLiteral("Time")};
    headers += labels;
    if (warn)
        headers << QStringLiteral("Warn");
    return headers;
}

// Replaces the channel columns' headers of a model whose column count stays.
void replaceChannelHeaders(QStringList& headers, const QStringList& labels) {
    // Channel headers start after "Number" and "Time", hence the offset of 2. The bound is the
    // header count, so the labels must not outnumber the channels: one more would overwrite "Warn"
    // in the warn list.
    for (int k = 0; k < labels.size() && k + 2 < headers.size(); ++k)
        headers[k + 2] = labels[k];
}

// Every header and cell of model reads anew (the same rows in other units): views repaint
// what they show and keep their scroll and selection, as a reset would not.
void announceEveryCellChanged(QAbstractTableModel& model) {
    const int rows = model.rowCount();
    const int columns = model.columnCount();
    if (columns > 0)
        emit model.headerDataChanged(Qt::Horizontal, 0, columns - 1);
    // An empty sheet has no last cell, so index(rows - 1, ...) would be invalid; only its headers
    // are announced.
    if (rows > 0 && columns > 0)
        emit model.dataChanged(model.index(0, 0), model.index(rows - 1, columns - 1));
}

// Numbers and values line up on their last digit; the time and the warn text read from the left.
QVariant figureAlignment(int column, int channels) {
    // With 4 channels, columns 2 to 5 are aligned right and column 6, the warn text, stays left.
    if (column == 1 || column >= channels + 2)
        return {};
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
}
} // namespace

LiveSheetModel::LiveSheetModel(LiveBuffer& buffer, QObject* parent)
    : QAbstractTableModel(parent), m_buffer(buffer) {}

void LiveSheetModel::setUp(const QStringList& channelLabels) {
    beginResetModel();
    m_headers = sheetHeaders(channelLabels, false);
    m_channels = static_cast<int>(channelLabels.size());
    // Samples still in the buffer are hidden, not lost: the next append shows one row, the newest
    // sample.
    m_rows = 0;
    endResetModel();
}

void LiveSheetModel::append(const QString& time, const LiveValues& values) {
    // Both must be full. After a setUp over a full buffer the sheet is short again and has to grow
    // by row insertion.
    if (m_buffer.count() >= kLiveCapacity && rowCount() >= kLiveSheetRows) {
        // Full: every row now shows the next sample, so the row count stays and the views
        // only repaint what they show (no row removal that views handle row by row).
        m_buffer.push(time, values);
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        return;
    }
    // The row is taken from the clamped rowCount() before the push. If the buffer was emptied
    // while m_rows stood at 500, this gives row 0 and m_rows becomes 1, not 501.
    const int row = rowCount();
    beginInsertRows({}, row, row);
    m_buffer.push(time, values);
    m_rows = row + 1;
    endInsertRows();
}

void LiveSheetModel::showIn(const QStringList& channelLabels, const LiveUnits& units) {
    replaceChannelHeaders(m_headers, channelLabels);
    m_units = units;
    announceEveryCellChanged(*this);
}

int LiveSheetModel::rowCount(const QModelIndex& parent) const {
    // The buffer can be emptied from outside this model, so m_rows alone could point past its
    // samples. A valid parent has no children because the table is flat.
    return parent.isValid() ? 0 : std::min(m_rows, m_buffer.count());
}

int LiveSheetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
}

QString LiveSheetModel::cell(int row, int column) const {
    if (row < 0 || row >= rowCount())
        return {};
    // With 100 samples in the buffer and 10 rows shown, row 0 reads position 90 and is numbered
    // 91.
    const int j = bufferIndex(row);
    if (column == 0)
        return QString::number(j + 1);
    if (column == 1)
        return m_buffer.timeAt(j);
    if (column - 2 < m_channels && column >= 2)
        return m_units.shownText(column - 2, m_buffer.valuesAt(j)[column - 2]);
    return {};
}

QVariant LiveSheetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole)
        return figureAlignment(index.column(), m_channels);
    if (role != Qt::DisplayRole)
        return {};
    return cell(index.row(), index.column());
}

QVariant LiveSheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_headers.value(section);
}

LiveWarnModel::LiveWarnModel(QObject* parent) : QAbstractTableModel(parent) {}

void LiveWarnModel::setUp(const QStringList& channelLabels) {
    beginResetModel();
    m_headers = sheetHeaders(channelLabels, true);
    m_channels = static_cast<int>(channelLabels.size());
    m_rows.clear();
    m_renumbered = false;
    endResetModel();
}

void LiveWarnModel::append(int number, const QString& time, const LiveValues& values,
                           const QString& warn) {
    // One row leaves and one enters, so the count stays and no row insertion or removal is
    // announced, only changed cells.
    if (static_cast<int>(m_rows.size()) >= kLiveSheetRows) {
        // Full: the oldest row goes, the others move up and are numbered by position.
        m_rows.pop_front();
        m_rows.push_back({number, time, values, warn});
        m_renumbered = true;
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        return;
    }
    const int row = static_cast<int>(m_rows.size());
    beginInsertRows({}, row, row);
    m_rows.push_back({number, time, values, warn});
    endInsertRows();
}

void LiveWarnModel::showIn(const QStringList& channelLabels, const LiveUnits& units) {
    replaceChannelHeaders(m_headers, channelLabels);
    m_units = units;
    announceEveryCellChanged(*this);
}

int LiveWarnModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int LiveWarnModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
}

QString LiveWarnModel::cell(int row, int column) const {
    if (row < 0 || row >= rowCount())
        return {};
    const Row& r = m_rows[row];
    const bool newest = row == rowCount() - 1;
    // In a full list the first row reads 1 whatever number it was added with, while the newest
    // keeps its live number until the next append moves it up. The flag holds until setUp.
    if (column == 0)
        return QString::number(m_renumbered && !newest ? row + 1 : r.number);
    if (column == 1)
        return r.time;
    if (column >= 2 && column - 2 < m_channels)
        return m_units.shownText(column - 2, r.values[column - 2]);
    if (column == m_channels + 2)
        return r.warn;
    return {};
}

QVariant LiveWarnModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole)
        return figureAlignment(index.column(), m_channels);
    if (role != Qt::DisplayRole)
        return {};
    return cell(index.row(), index.column());
}

QVariant LiveWarnModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    // value() gives an empty text for a section outside the headers, where operator[] would need a
    // valid index.
    return m_headers.value(section);
}

} // namespace korvalo
