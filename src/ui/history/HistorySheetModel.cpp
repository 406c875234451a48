/*
 * Serves a copy of a record's samples to table views and, through textMatrix, as a grid whose row
 * 0 is the header. load and clear replace everything inside a model reset, while reload swaps only
 * headers and values when the shape is unchanged. The row count comes from m_times and the column
 * count from m_header, so times, values and header have to be changed together.
 */
#include "ui/history/HistorySheetModel.h"

#include "core/history/ValueText.h"
#include "core/state/User.h"

namespace korvalo {

HistorySheetModel::HistorySheetModel(QObject* parent) : QAbstractTableModel(parent) {}

void HistorySheetModel::load(const UserRecord& record) {
    beginResetModel();
    // The count is clamped to the record's capacity because it bounds the copies below. Without
    // samples the channel count becomes 0 too, which leaves a model of no rows and no columns.
    const int count = qBound<int>(0, record.SampleCount, kMaxSamples);
    m_channels = count > 0 ? qBound<int>(0, record.ChannelCount, kUsedChannels) : 0;
    // takeHeader reads m_channels, so it runs after that has been set.
    takeHeader(record, count);
    m_times.assign(record.SampleTime.begin(), record.SampleTime.begin() + count);
    m_values.assign(record.SampleValue.begin(), record.SampleValue.begin() + count);
    endResetModel();
}

void HistorySheetModel::takeHeader(const UserRecord& record, int count) {
    m_header.clear();
    if (count <= 0)
        return;
    m_header << QStringLiteral("Number") << QStringLiteral("Time");
    for (int k = 0; k < m_channels; ++k)
        m_header << record.ChannelInfo[k].Name + QLatin1Char('(') + record.ChannelInfo[k].Unit +
                        QLatin1Char(')');
}

void HistorySheetModel::reload(const UserRecord& record) {
    const int count = qBound<int>(0, record.SampleCount, kMaxSamples);
    const int channels = count > 0 ? qBound<int>(0, record.ChannelCount, kUsedChannels) : 0;
    // A different shape needs the full reset in load, as dataChanged cannot announce added or
    // removed rows or columns. With the same shape the times are not copied again, so a different
    // dataset of equal size would keep the old ones; such a dataset belongs in load.
    if (count == 0 || count != rowCount() || channels != m_channels) {
        load(record);
        return;
    }
    takeHeader(record, count);
    m_values.assign(record.SampleValue.begin(), record.SampleValue.begin() + count);
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    // The range starts at column 2, since the number and time columns are unchanged.
    emit dataChanged(index(0, 2), index(count - 1, columnCount() - 1), {Qt::DisplayRole});
}

void HistorySheetModel::clear() {
    beginResetModel();
    m_channels = 0;
    m_header.clear();
    m_times.clear();
    m_values.clear();
    endResetModel();
}

int HistorySheetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_times.size());
}

int HistorySheetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_header.size());
}

QString HistorySheetModel::cellText(int sample, int column) const {
    if (column == 0)
        return QLatin1Char(' ') + QString::number(sample + 1);
    if (column == 1)
        return m_times[sample];
    // Two columns precede the channels, so column 2 shows slot 0. The callers check the ranges;
    // there is no check here.
    return history::fixed2Text(m_values[sample][column - 2]);
}

QVariant HistorySheetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return cellText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && index.column() != 1)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant HistorySheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_header.size())
        return m_header[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

int HistorySheetModel::gridRows() const {
    // An empty model has 0 grid rows, not a lone header row.
    return m_header.isEmpty() ? 0 : rowCount() + 1;
}

int HistorySheetModel::gridColumns() const {
    return columnCount();
}

QString HistorySheetModel::textMatrix(int row, int column) const {
    if (row < 0 || row >= gridRows() || column < 0 || column >= gridColumns())
        return {};
    if (row == 0)
        return m_header[column];
    // Grid row 1 is sample 0, because row 0 is the header.
    return cellText(row - 1, column);
}

} // namespace korvalo
