#pragma once

// profiles.conf: the alarm profiles of a site and the recorders bound to them.
//
//   [profile Vaccine 2-8]
//   ignore_start_minutes = 0
//   ch1_high1 = 8.00
//   ch1_high1_allowance = cumulative 60
//
//   [binding 1]
//   type = KV-TH2 Temp/Humidity
//   title = Cold room 3
//   profile = Vaccine 2-8

#include "core/analysis/AlarmProfile.h"

#include <QString>

#include <optional>
#include <vector>

namespace korvalo::analysis {

// A recorder (its type name and title) and the profile its datasets are judged by.
struct ProfileBinding {
    QString type;
    QString title;
    QString profile;
};

struct ProfileFile {
    QString path;
    std::vector<AlarmProfile> profiles; // in the file's order
    std::vector<ProfileBinding> bindings;
    // Empty when the file was read; else one line naming the file, line, section and key.
    QString error;

    bool ok() const { return error.isEmpty(); }
    const AlarmProfile* find(const QString& name) const;
    // The profile bound to a recorder of this type and title, if any.
    const AlarmProfile* boundTo(const QString& type, const QString& title) const;
};

ProfileFile readProfileFile(const QString& path);

// The text of a profile file read as if from path (for tests and for readProfileFile).
ProfileFile parseProfileText(const QString& text, const QString& path);

// The first profiles.conf of the configuration search path; empty when there is none.
QString profileConfigFile();

} // namespace korvalo::analysis
