/*
 * Gives the alarm engine's tests surroundings held wholly in memory, so that a test drives the
 * engine poll by poll and then reads what it stored and what it told. A test calls watch() first,
 * which builds the engine on the fixture's clock and store, connects the delivery and adds the
 * recorder. Each poll then moves the clock and hands the engine its readings. Alarms end up as
 * rows in the store and as calls in the delivery, both open to the test. Rows put into the store
 * before watch() stand for alarms left by an earlier run.
 */
#pragma once

// The alarm engine with an in-memory store, a delivery that records what it was told, and a
// clock the test moves; one recorder "Cold room 3" with a temperature and a humidity channel.

#include "core/monitor/AlarmEngine.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace korvalo::monitor::testing {

class MemoryAlarmStore final : public AlarmStore {
public:
    std::optional<qint64> raise(const AlarmRow& row) override {
        AlarmRow stored = row;
        // Ids start at 1, so the 0 of a fresh counter is never given to a row.
        stored.id = ++m_lastId;
        rows[stored.id] = stored;
        return stored.id;
    }
    AlarmAcknowledgement acknowledge(qint64 id, const QString& login, const QString& note,
                                     const QDateTime& at) override {
        const auto it = rows.find(id);
        // An unknown id and a closed alarm get the same answer. An open row that is already
        // acknowledged is simply overwritten.
        if (it == rows.end() || !it->second.open())
            return AlarmAcknowledgement::NotOpen;
        it->second.acknowledgedAt = at;
        it->second.acknowledgedBy = login;
        it->second.note = note;
        return AlarmAcknowledgement::Done;
    }
    bool clear(qint64 id, const QDateTime& at) override {
        rows[id].clearedAt = at;
        return true;
    }
    std::optional<std::vector<AlarmRow>> openAlarms() override {
        std::vector<AlarmRow> open;
        // Copies in the order of the ids, which is the order of raising.
        for (const auto& [id, row] : rows)
            if (row.open())
                open.push_back(row);
        return open;
    }

    // Public, so that a test can check a row or prepare one, such as its lastNotified time.
    std::map<qint64, AlarmRow> rows;

private:
    qint64 m_lastId = 0;
};

class RecordingDelivery final : public AlarmDelivery {
public:
    struct Call {
        QString what; // "raised", "cleared", "resume", "acknowledged"
        AlarmNotice notice;
        QDateTime lastNotified;
        bool acknowledged = false;
    };
    void deliver(const AlarmNotice& notice, NoticeState state) override {
        // Keeps the state as its key, the text that count() is asked for.
        calls.push_back({noticeStateKey(state), notice, {}, false});
    }
    void resume(const AlarmNotice& notice, bool acknowledged, QDateTime lastNotified) override {
        calls.push_back({QStringLiteral("resume"), notice, lastNotified, acknowledged});
    }
    void acknowledged(qint64 alarmId) override {
        AlarmNotice notice;
        // Only the id is filled in; the other fields of this notice keep their defaults.
        notice.id = alarmId;
        calls.push_back({QStringLiteral("acknowledged"), notice, {}, true});
    }
    void tick() override {}

    // Counts from the start of the test, as calls are never dropped: a check after a second alarm
    // expects the running total.
    int count(const QString& what) const {
        int n = 0;
        for (const Call& call : calls)
            n += call.what == what ? 1 : 0;
        return n;
    }
    std::vector<Call> calls;
};

inline const QString kRoom = QStringLiteral("Cold room 3");
inline constexpr int kGoodSupply = 3000;

class AlarmEngineTest : public ::testing::Test {
protected:
    // 2 a.m. on a winter's day: far from midnight unless a test goes there.
    AlarmEngineTest() : clock(QDateTime(QDate(2027, 1, 4), QTime(2, 0))) {}

    // Builds the engine for a profile of channel 1 (°C) and channel 2 (%RH).
    void watch(const analysis::AlarmProfile& profile, int silentAfterPolls = 3) {
        engine = std::make_unique<AlarmEngine>(clock, store, silentAfterPolls);
        engine->setDelivery(delivery);
        // The units go by channel, temperature first, and pollAfterMinute gives its readings in
        // the same order.
        engine->addRecorder({kRoom,
                             {QStringLiteral("kitchen")},
                             profile,
                             {QStringLiteral("°C"), QStringLiteral("%RH")}});
    }

    // The slot counts from 0 while notices count channels from 1, so slot 1 is channel 2. Without
    // a hysteresis the engine's own for the unit applies.
    static analysis::AlarmProfile profileWith(int slot, analysis::AlarmLevel level, double limit,
                                              analysis::Allowance allowance = {},
                                              std::optional<double> hysteresis = std::nullopt) {
        analysis::AlarmProfile profile;
        profile.name = QStringLiteral("test");
        profile.level(slot, level) = analysis::AlarmLimit{limit, allowance, hysteresis};
        return profile;
    }

    // A poll a minute later (the first one at the clock's start).
    void pollAfterMinute(float temperature, float humidity = 50.0F, int supply = kGoodSupply) {
        // The first poll leaves the clock alone, so poll n comes n - 1 minutes after the start.
        if (m_polled)
            clock.advanceMs(60 * 1000);
        m_polled = true;
        engine->pollAnswered(kRoom, {temperature, humidity}, supply);
    }

    ManualMonitorClock clock;
    MemoryAlarmStore store;
    RecordingDelivery delivery;
    // Declared after the clock, store and delivery it works with, so it is destroyed before them.
    std::unique_ptr<AlarmEngine> engine;

private:
    bool m_polled = false;
};

} // namespace korvalo::monitor::testing
