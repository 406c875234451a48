/*
 * Builds the JSON details of two kinds of audit entry and returns them; writing the entry is left
 * to the caller. For an output, the dataset's identity and sample count go beside the file and
 * form. For written settings, two caption lists are merged into one old and new pair per caption.
 */
#include "core/archive/ArchiveEvents.h"

namespace korvalo {

QJsonObject outputAuditDetails(const DatasetView& dataset, const QString& file,
                               const QString& form) {
    return {{QStringLiteral("file"), file},
            {QStringLiteral("form"), form},
            {QStringLiteral("recorder"), dataset.DataTitle},
            {QStringLiteral("type"), dataset.RecorderName},
            {QStringLiteral("samples"), dataset.SampleCount}};
}

QJsonObject propertiesAuditDetails(const RecorderSettingsText& before,
                                   const RecorderSettingsText& written, const QString& port,
                                   const QString& title, const QString& typeName) {
    QJsonObject fields;
    // Unchanged fields are recorded too. Reading "10" and writing "5" gives old "10" and new "5";
    // a caption that was not read before gets an empty old value.
    for (const auto& [caption, value] : written) {
        QString old;
        for (const auto& [readCaption, readValue] : before) {
            if (readCaption == caption)
                old = readValue;
        }
        fields.insert(caption,
                      QJsonObject{{QStringLiteral("old"), old}, {QStringLiteral("new"), value}});
    }
    // A field the recorder showed but the write left out (fewer channels) still says so.
    for (const auto& [caption, value] : before) {
        // Skips the captions handled above, whose new value would otherwise be replaced by an
        // empty one.
        if (!fields.contains(caption))
            fields.insert(caption, QJsonObject{{QStringLiteral("old"), value},
                                               {QStringLiteral("new"), QString()}});
    }
    return {{QStringLiteral("port"), port},
            {QStringLiteral("recorder"), title},
            {QStringLiteral("type"), typeName},
            {QStringLiteral("fields"), fields}};
}

} // namespace korvalo
