/*
 * Picks the profile a dataset is judged by and records whether it came from a file. chooseProfile
 * starts from the custom profile of the plain limits and replaces it only when a file supplies a
 * match, so an early return without an error leaves that profile in force. A profile asked for by
 * name must be found; one bound to the recorder may be missing without an error.
 */
#include "AnalyzeProfile.h"

#include "core/analysis/ProfileFile.h"

#include <QFileInfo>

namespace korvalo::cli {

QCommandLineOption profileNameOption() {
    return {QStringLiteral("profile"), QStringLiteral("Judge the data by this alarm profile."),
            QStringLiteral("NAME")};
}

QCommandLineOption profilesFileOption() {
    return {QStringLiteral("profiles"), QStringLiteral("Read the profiles from FILE."),
            QStringLiteral("FILE")};
}

ProfileChoice chooseProfile(const ProfileRequest& request, const analysis::LimitSet& limits,
                            const DatasetView& dataset) {
    ProfileChoice choice;
    choice.profile = analysis::customProfile(limits);
    const bool custom = request.name == analysis::customProfileName();
    if (!request.name.isEmpty() && !custom && request.plainLimits) {
        choice.error = QStringLiteral("--profile %1 sets the limits; --high and --low go with "
                                      "--profile Custom only")
                           .arg(request.name);
        return choice;
    }
    // Custom, or limits without a name, never look at a profiles file, even when --profiles names
    // one.
    if (custom || (request.name.isEmpty() && request.plainLimits))
        return choice;

    const QString path = request.file.isEmpty() ? analysis::profileConfigFile() : request.file;
    if (path.isEmpty()) {
        if (!request.name.isEmpty())
            choice.error = QStringLiteral("no profiles.conf found for --profile %1 "
                                          "(--profiles FILE names one)")
                               .arg(request.name);
        return choice;
    }
    if (!QFileInfo(path).isFile()) {
        choice.error = QStringLiteral("%1: no such file").arg(path);
        return choice;
    }
    const analysis::ProfileFile file = analysis::readProfileFile(path);
    if (!file.ok()) {
        choice.error = file.error;
        return choice;
    }
    // A request without a name is matched on the recorder name and data title instead.
    const analysis::AlarmProfile* found =
        request.name.isEmpty() ? file.boundTo(dataset.RecorderName, dataset.DataTitle)
                               : file.find(request.name);
    if (found == nullptr) {
        if (!request.name.isEmpty())
            choice.error = QStringLiteral("%1: no profile named \"%2\"").arg(path, request.name);
        return choice;
    }
    // Copied by value, as file ends with this function.
    choice.profile = *found;
    choice.named = true;
    return choice;
}

} // namespace korvalo::cli
