#pragma once

// The form convert and archive export write: a data file or one of the exports, chosen by
// --format or else by the output's extension. Standard output ("-") has no extension, so there
// --format is needed.

#include "core/files/export/ExportFormat.h"

#include <QCommandLineParser>
#include <QString>

#include <optional>

namespace korvalo::cli {

struct OutputForm {
    std::optional<ExportFormat> exportFormat; // none: a .vrd data file

    bool dataFile() const { return !exportFormat.has_value(); }
    // "vrd", "txt", "doc", "xls" or "csv", as --format takes it and the audit entry names it.
    QString name() const;
};

// --format vrd|txt|doc|xls|csv.
void declareFormatOption(QCommandLineParser& parser);

// The form for output: --format when given (whatever the extension), else the extension's.
// nullopt with a usage error's text in error when --format names no form, or when neither
// --format nor the extension gives one.
std::optional<OutputForm> chooseOutputForm(const QCommandLineParser& parser, const QString& output,
                                           QString& error);

} // namespace korvalo::cli
