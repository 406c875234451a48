#pragma once

// Which alarm profile korvalo-cli analyze judges a dataset by: --profile NAME from --profiles
// FILE or the first profiles.conf found, else the profile bound to the recorder, else the
// custom profile of --high and --low.

#include "core/analysis/AlarmProfile.h"
#include "core/files/DataFile.h"

#include <QCommandLineOption>
#include <QString>

namespace korvalo::cli {

struct ProfileRequest {
    QString name;             // --profile, empty when not given
    QString file;             // --profiles, empty when not given
    bool plainLimits = false; // --high or --low given
};

struct ProfileChoice {
    analysis::AlarmProfile profile;
    bool named = false; // from a profiles file rather than plain limits
    QString error;      // empty when a profile was chosen
};

// --profile NAME and --profiles FILE, as every command that judges data declares them.
QCommandLineOption profileNameOption();
QCommandLineOption profilesFileOption();

// limits are --high and --low in the stored unit.
ProfileChoice chooseProfile(const ProfileRequest& request, const analysis::LimitSet& limits,
                            const DatasetView& dataset);

} // namespace korvalo::cli
