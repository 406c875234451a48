#pragma once

#include "core/link/DeviceTable.h"

#include <vector>

namespace korvalo::test {

// One channel of a recorder type, UTF-8 texts as a test writes them.
struct ChannelText {
    const char* name;
    const char* unit;
};

// A type with these channels (at most four), its count written as their number.
RecorderType recorderTypeWith(const QString& name, const std::vector<ChannelText>& channels);

// Makes these types the recorder type table, row by row, as the loader would leave it.
void setRecorderTypes(const std::vector<RecorderType>& types);

} // namespace korvalo::test
