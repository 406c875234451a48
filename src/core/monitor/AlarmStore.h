#pragma once

// Where the alarm engine keeps its alarms: the archive's alarms table, or a test's memory.

#include "core/archive/ArchiveAlarms.h"

#include <optional>
#include <vector>

namespace korvalo::monitor {

class AlarmStore {
public:
    virtual ~AlarmStore() = default;
    // The new alarm's id; nothing when it could not be stored.
    virtual std::optional<qint64> raise(const AlarmRow& row) = 0;
    virtual AlarmAcknowledgement acknowledge(qint64 id, const QString& login, const QString& note,
                                             const QDateTime& at) = 0;
    virtual bool clear(qint64 id, const QDateTime& at) = 0;
    // The alarms not cleared; nothing when they cannot be read.
    virtual std::optional<std::vector<AlarmRow>> openAlarms() = 0;
};

} // namespace korvalo::monitor
