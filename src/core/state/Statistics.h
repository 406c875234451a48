#pragma once

namespace korvalo {

// Fills User.ChannelStats from the dataset: maximum, minimum and the average accumulated as
// value / SampleCount in sample order. Does nothing for an empty dataset.
void ComputeStatistics();

} // namespace korvalo
