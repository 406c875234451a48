#pragma once

#include "core/realtime/LiveBuffer.h"
#include "core/realtime/LiveUnits.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <deque>

namespace korvalo {

// Both live sheets hold at most this many data rows.
inline constexpr int kLiveSheetRows = 15000;

// The live data sheet MSFlG1: "Number", "Time", one column per channel. A model over the live
// buffer: a row is the sample at that buffer position, numbered by its position from 1, so a
// full sheet drops its first row and keeps its numbers 1 .. 15000 without rewriting a cell.
class LiveSheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LiveSheetModel(LiveBuffer& buffer, QObject* parent = nullptr);

    // Sets the columns and empties the sheet (the buffer keeps its samples).
    void setUp(const QStringList& channelLabels);
    // Adds a sample to the buffer and its row to the sheet.
    void append(const QString& time, const LiveValues& values);
    // Shows the columns under these labels and the values in these units, keeping the rows.
    void showIn(const QStringList& channelLabels, const LiveUnits& units);

    QString cell(int row, int column) const; // data row 0 .. rowCount() - 1
    QStringList headers() const { return m_headers; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    int bufferIndex(int row) const { return m_buffer.count() - rowCount() + row; }

    LiveBuffer& m_buffer;
    QStringList m_headers;
    LiveUnits m_units;
    int m_channels = 0;
    int m_rows = 0; // the newest m_rows samples of the buffer are shown
};

// The warn list MSFlG2: "Number", "Time", the channels, "Warn". Its number is the live
// sample's; once the list is full the rows before the newest are numbered by position, as the
// renumbering of a full list leaves them.
class LiveWarnModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LiveWarnModel(QObject* parent = nullptr);

    void setUp(const QStringList& channelLabels);
    void append(int number, const QString& time, const LiveValues& values, const QString& warn);
    // Shows the columns under these labels and the values in these units, keeping the rows.
    void showIn(const QStringList& channelLabels, const LiveUnits& units);

    QString cell(int row, int column) const;
    QStringList headers() const { return m_headers; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row {
        int number;
        QString time;
        LiveValues values;
        QString warn;
    };
    std::deque<Row> m_rows;
    QStringList m_headers;
    LiveUnits m_units;
    int m_channels = 0;
    bool m_renumbered = false;
};

} // namespace korvalo
