#pragma once

// The part of a dataset an analysis covers: every sample (the default), or those whose time
// text lies from From to To, both inclusive, read as naive clock readings.

#include "core/files/DataFile.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace korvalo::analysis {

struct RangeBounds {
    std::optional<QString> from; // "YYYY-MM-DD HH:MM:SS"; absent: from the first sample
    std::optional<QString> to;   // absent: to the last sample
    bool any() const { return from.has_value() || to.has_value(); }
};

// Checks the bounds' form and order; an empty text when they are usable, else the reason
// ("--from is not a time YYYY-MM-DD HH:MM:SS: ...").
QString checkRangeBounds(const RangeBounds& bounds);

// What a report says it covers: the bounds asked for, else the first and last sample's time
// text of the whole dataset (nothing for an empty dataset).
struct RangeLabel {
    std::optional<QString> from;
    std::optional<QString> to;
};

// The samples of a dataset inside the bounds, in their order, as a dataset of their own.
class RangedDataset {
public:
    // Fails (ok() false) when the bounds are set and a time text of the dataset is not in
    // the "YYYY-MM-DD HH:MM:SS" form, so its place in the range is unknown.
    RangedDataset(const DatasetView& dataset, const RangeBounds& bounds);
    RangedDataset(const RangedDataset&) = delete; // the view points into this object
    RangedDataset& operator=(const RangedDataset&) = delete;

    bool ok() const { return m_ok; }
    const DatasetView& view() const { return m_view; }
    const RangeLabel& label() const { return m_label; }

private:
    bool m_ok = true;
    DatasetView m_view;
    RangeLabel m_label;
    std::vector<QString> m_times;
    std::vector<std::array<float, kChannelSlots>> m_values;
};

} // namespace korvalo::analysis
