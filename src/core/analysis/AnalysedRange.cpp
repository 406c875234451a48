/*
 * Checks the bounds of an analysis and cuts a dataset down to the samples inside them.
 * checkRangeBounds belongs before the RangedDataset constructor, which reads an unusable bound as
 * no bound on that side. Kept samples are copied into the object's own vectors, and its view then
 * points there.
 */
#include "core/analysis/AnalysedRange.h"

#include "core/analysis/ClockTime.h"

namespace korvalo::analysis {

QString checkRangeBounds(const RangeBounds& bounds) {
    std::optional<int64_t> from, to;
    if (bounds.from && !(from = clockSeconds(*bounds.from)))
        return QStringLiteral("--from is not a time YYYY-MM-DD HH:MM:SS: %1").arg(*bounds.from);
    if (bounds.to && !(to = clockSeconds(*bounds.to)))
        return QStringLiteral("--to is not a time YYYY-MM-DD HH:MM:SS: %1").arg(*bounds.to);
    // Equal bounds pass and select the samples of that one second.
    if (from && to && *from > *to)
        return QStringLiteral("--from %1 is after --to %2").arg(*bounds.from, *bounds.to);
    return QString();
}

RangedDataset::RangedDataset(const DatasetView& dataset, const RangeBounds& bounds)
    : m_view(dataset) {
    const int count = std::max(0, dataset.SampleCount);
    m_label.from = bounds.from;
    m_label.to = bounds.to;
    if (count > 0) {
        if (!m_label.from)
            m_label.from = dataset.SampleTime[0];
        if (!m_label.to)
            m_label.to = dataset.SampleTime[count - 1];
    }
    // Without bounds the original view stays in place and no time text is parsed, so datasets with
    // other time forms still work.
    if (!bounds.any())
        return;
    const std::optional<int64_t> from = bounds.from ? clockSeconds(*bounds.from) : std::nullopt;
    const std::optional<int64_t> to = bounds.to ? clockSeconds(*bounds.to) : std::nullopt;
    for (int i = 0; i < count; ++i) {
        const std::optional<int64_t> clock = clockSeconds(dataset.SampleTime[i]);
        if (!clock) {
            m_ok = false;
            break;
        }
        if ((from && *clock < *from) || (to && *clock > *to))
            continue;
        m_times.push_back(dataset.SampleTime[i]);
        m_values.push_back(dataset.SampleValue[i]);
    }
    if (!m_ok) {
        m_times.clear();
        m_values.clear();
    }
    // The view is pointed at the vectors after the last push_back, because growth could move their
    // storage.
    m_view.SampleCount = static_cast<int>(m_times.size());
    m_view.SampleTime = m_times;
    m_view.SampleValue = m_values;
}

} // namespace korvalo::analysis
