#pragma once

// The monitor's alarms and delivery attempts in the archive, on a connection of the monitor's
// own thread (alarm changes are few and small; the samples go through the archive writer).

#include "core/archive/Archive.h"
#include "core/monitor/AlarmNotice.h"
#include "core/monitor/AlarmStore.h"

namespace korvalo::monitor {

class ArchiveAlarmStore final : public AlarmStore, public DeliveryLog {
public:
    explicit ArchiveAlarmStore(Archive& archive) : m_archive(archive) {}

    std::optional<qint64> raise(const AlarmRow& row) override;
    AlarmAcknowledgement acknowledge(qint64 id, const QString& login, const QString& note,
                                     const QDateTime& at) override;
    bool clear(qint64 id, const QDateTime& at) override;
    std::optional<std::vector<AlarmRow>> openAlarms() override;
    void recordAttempt(const DeliveryAttempt& attempt) override;

private:
    // A connection that failed (a restarted server) is opened again for the next change.
    bool ready();

    Archive& m_archive;
};

} // namespace korvalo::monitor
