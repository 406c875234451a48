/*
 * Turns a --format name or an output's extension into the form to write, and a form back into its
 * name. A form without an export format means the data file, so "vrd" is handled apart in both
 * directions, while the other names come from the export formats' extensions.
 */
#include "OutputForm.h"

#include "CliOutput.h"

namespace korvalo::cli {

namespace {

const QString kDataFileName = QStringLiteral("vrd");
const QString kFormatOption = QStringLiteral("format");

std::optional<OutputForm> formNamed(const QString& name) {
    if (name.compare(kDataFileName, Qt::CaseInsensitive) == 0)
        return OutputForm{};
    // Entries count from 1 and the loop stops at the first index that has no format.
    for (int entry = 1;
         const std::optional<ExportFormat> format = exportFormatForFilterIndex(entry); ++entry) {
        // mid(1) drops the extension's leading dot, so ".csv" matches "csv" or "CSV".
        if (exportExtension(*format).mid(1).compare(name, Qt::CaseInsensitive) == 0)
            return OutputForm{format};
    }
    return std::nullopt;
}

} // namespace

QString OutputForm::name() const {
    return exportFormat ? exportExtension(*exportFormat).mid(1) : kDataFileName;
}

void declareFormatOption(QCommandLineParser& parser) {
    parser.addOption({kFormatOption,
                      QStringLiteral("The form to write, whatever the output's extension; "
                                     "needed when the output is - (standard output)."),
                      QStringLiteral("vrd|txt|doc|xls|csv")});
}

std::optional<OutputForm> chooseOutputForm(const QCommandLineParser& parser, const QString& output,
                                           QString& error) {
    // A given --format settles the matter: "--format txt" with out.csv writes txt, and an unknown
    // name is an error even when the extension would do.
    if (parser.isSet(kFormatOption)) {
        const QString name = parser.value(kFormatOption);
        const std::optional<OutputForm> form = formNamed(name);
        if (!form)
            error = QStringLiteral("--format %1: the form is one of vrd, txt, doc, xls and csv")
                        .arg(name);
        return form;
    }
    // Tested before the extensions so that "-" gets its own message.
    if (isStandardOutput(output)) {
        error = QStringLiteral("- (standard output) needs --format vrd|txt|doc|xls|csv");
        return std::nullopt;
    }
    if (output.endsWith(QLatin1Char('.') + kDataFileName, Qt::CaseInsensitive))
        return OutputForm{};
    if (const std::optional<ExportFormat> format = exportFormatForPath(output))
        return OutputForm{format};
    error = QStringLiteral("%1: the output must end in .vrd, .txt, .doc, .xls or .csv, or "
                           "--format must name the form")
                .arg(output);
    return std::nullopt;
}

} // namespace korvalo::cli
