#pragma once

// The dataset the print tests lay out: a few channels of smooth curves, one sample a minute.

namespace korvalo::test {

// Fills the dataset with `channels` channels of `samples` samples one minute apart from
// 2007-03-05 14:00:00, with statistics, ViewCount = samples and automatic chart scales.
void loadPrintDataset(int channels, int samples);

} // namespace korvalo::test
