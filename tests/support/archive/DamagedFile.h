#pragma once

// A SQLite file damaged as a failing disk or a stray write would: whole pages overwritten with
// bytes no page holds.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>

#include <random>
#include <vector>

namespace korvalo::testing {

// The page size is the header's big-endian 16 bits at offset 16.
inline int sqlitePageSize(const QByteArray& header) {
    return header.size() < 18 ? 0
                              : (static_cast<unsigned char>(header[16]) << 8) |
                                    static_cast<unsigned char>(header[17]);
}

inline int sqlitePageCount(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const int pageSize = sqlitePageSize(file.read(18));
    return pageSize > 0 ? static_cast<int>(file.size() / pageSize) : 0;
}

// Overwrites the given pages (1-based) with seeded noise.
inline void overwriteSqlitePages(const QString& path, const std::vector<int>& pages) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const int pageSize = sqlitePageSize(file.read(18));
    ASSERT_GT(pageSize, 0);
    std::mt19937 random(19);
    std::uniform_int_distribution<int> byte(0, 255);
    for (const int page : pages) {
        QByteArray noise(pageSize, '\0');
        for (char& c : noise)
            c = static_cast<char>(byte(random));
        ASSERT_TRUE(file.seek(static_cast<qint64>(page - 1) * pageSize));
        ASSERT_EQ(file.write(noise), pageSize);
    }
}

inline QByteArray fileDigest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace korvalo::testing
