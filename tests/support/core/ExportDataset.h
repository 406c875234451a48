#pragma once

// Datasets for the export tests, filled into the process-wide record the way a download or an
// Open leaves it, statistics included.

#include <QDateTime>
#include <QString>

namespace korvalo::test {

inline QString sampleTimeText(int sample) {
    const QDateTime first(QDate(2007, 3, 5), QTime(14, 7, 30));
    return first.addSecs(30LL * sample).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Values with halves and negatives, so the "0.00" rounding and the signs show in every form.
inline float sampleValue(int sample, int slot) {
    return 21.5f + 0.125f * static_cast<float>(sample % 97) - 12.0f * static_cast<float>(slot) -
           static_cast<float>(sample % 3);
}

// Fills the record with `channels` channels of `samples` samples 30 s apart, statistics
// computed, ViewCount = samples.
void fillDataset(int channels, int samples);

// Texts of n spaces, for lines whose space runs are part of the layout.
inline QString spaces(int n) {
    return QString(n, QLatin1Char(' '));
}

} // namespace korvalo::test
