#pragma once

// An anchor is the audit chain's head written down outside the archive (on paper, in a
// ticket, in another system): "ENTRY_ID SHA256 AT_UTC". As long as the anchored entry still
// exists with that hash and time, nothing up to it was rewritten and nothing after it can
// have been removed without the anchor of a later entry showing it.

#include <QString>

#include <optional>

namespace korvalo {

struct ArchiveAnchor {
    qint64 entryId = 0;
    QString hash; // lower-case hex SHA-256 of the entry
    QString time; // the entry's time, "yyyy-MM-ddTHH:mm:ss.zzzZ"

    bool operator==(const ArchiveAnchor&) const = default;
};

// "12 3f…a9 2026-03-01T08:00:00.000Z".
QString anchorLine(const ArchiveAnchor& anchor);

struct AnchorParse {
    std::optional<ArchiveAnchor> anchor;
    QString error; // why the line is not an anchor, when anchor is empty
};

// Reads an anchor line; blanks around and between the three fields are allowed, the hash may
// be written in upper case.
AnchorParse parseAnchorLine(const QString& line);

} // namespace korvalo
