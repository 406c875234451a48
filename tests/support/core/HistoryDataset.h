#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <functional>

namespace korvalo::test {

// Fills the dataset of the state record with `count` samples of `channels` channels, one every
// `intervalSeconds` from `firstTime`, values from `value(sample, slot)`.
void fillDataset(int count, int channels, int intervalSeconds = 60,
                 const std::function<float(int, int)>& value = {},
                 const QDateTime& firstTime = QDateTime(QDate(2007, 3, 5), QTime(14, 7, 30),
                                                        QTimeZone::utc()));

// Start-up display settings: automatic scales, limits 120 / -40.
void startupDisplaySettings();

} // namespace korvalo::test
