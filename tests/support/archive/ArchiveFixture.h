#pragma once

// A test that runs once on SQLite and once on the suite's PostgreSQL server.

#include "core/archive/Archive.h"
#include "support/archive/ArchiveBackends.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <memory>

namespace korvalo::testing {

class ArchiveOnBackend : public ::testing::TestWithParam<ArchiveDriver> {
protected:
    void SetUp() override {
        backend = std::make_unique<ArchiveBackend>(GetParam());
        if (!backend->ready())
            GTEST_SKIP() << backend->why().toStdString();
    }

    // An archive as the owner opens it: created and migrated.
    std::unique_ptr<Archive> openMigrated() {
        auto archive = std::make_unique<Archive>(backend->target());
        archive->open();
        if (archive->state() == ArchiveState::NeedsMigration)
            archive->migrate();
        EXPECT_EQ(archive->state(), ArchiveState::Ready) << archive->errorText().toStdString();
        return archive;
    }

    // Runs one statement on the archive's own connection, as a hand with database access would.
    static void execByHand(Archive& archive, const QString& statement) {
        QSqlQuery query(archive.database());
        ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
    }

    static qint64 scalar(Archive& archive, const QString& statement) {
        QSqlQuery query(archive.database());
        EXPECT_TRUE(query.exec(statement) && query.next()) << statement.toStdString();
        return query.value(0).toLongLong();
    }

    bool sqlite() const { return GetParam() == ArchiveDriver::Sqlite; }

    std::unique_ptr<ArchiveBackend> backend;
};

inline std::string backendParamName(const ::testing::TestParamInfo<ArchiveDriver>& info) {
    return backendName(info.param);
}

#define KORVALO_ON_EVERY_ARCHIVE_BACKEND(suite)                                                    \
    INSTANTIATE_TEST_SUITE_P(                                                                      \
        Backends, suite,                                                                           \
        ::testing::Values(::korvalo::ArchiveDriver::Sqlite, ::korvalo::ArchiveDriver::Postgresql), \
        ::korvalo::testing::backendParamName)

} // namespace korvalo::testing
