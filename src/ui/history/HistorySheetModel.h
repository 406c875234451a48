#pragma once

#include "core/state/UserTypes.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <array>
#include <vector>

namespace korvalo {

// The data sheet MSFlG1 as a model over a copy of the dataset taken at load: sample number,
// time and one column per channel. Texts are made when the view asks for them, so a full
// dataset costs one copy of its values, not one object per cell. The grid's header row is the
// model's horizontal header; gridRows() and textMatrix() give the grid's own view with it
// as row 0.
class HistorySheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit HistorySheetModel(QObject* parent = nullptr);

    // Takes the dataset of the record (empty when it has no samples).
    void load(const UserRecord& record);
    // Takes the record's values and headers again (the same dataset in another unit): with the
    // same rows and columns the views keep their scroll position and selection.
    void reload(const UserRecord& record);
    void clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The grid with its header row: N + 1 rows, C + 2 columns (0 x 0 when empty).
    int gridRows() const;
    int gridColumns() const;
    QString textMatrix(int row, int column) const;

private:
    void takeHeader(const UserRecord& record, int count);
    QString cellText(int sample, int column) const;

    int m_channels = 0;
    QStringList m_header;
    std::vector<QString> m_times;
    std::vector<std::array<float, kChannelSlots>> m_values;
};

} // namespace korvalo
