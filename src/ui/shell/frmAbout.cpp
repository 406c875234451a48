/*
 * Builds the About dialog completely in its constructor: two static functions compose the version
 * and file texts, and the constructor puts them into named labels on a two-column grid. The file
 * locations are looked up once per dialog, so a new dialog is needed to show a change.
 */
#include "ui/shell/frmAbout.h"

#include "core/shell/ConfigLocations.h"
#include "platform/Dialogs.h"
#include "ui/shell/ToolbarIcons.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace korvalo {

QString frmAbout::versionText() {
    // Each arg() fills the lowest place marker still left, so the calls must stay in the order
    // major, minor, patch.
    return QStringLiteral(" %1.%2.%3")
        .arg(KORVALO_VERSION_MAJOR)
        .arg(KORVALO_VERSION_MINOR)
        .arg(KORVALO_VERSION_PATCH);
}

QString frmAbout::filesText(const QString& appFolder) {
    const ConfigLocations where = ConfigLocations::forProgram(appFolder);
    // An empty result from find() means that there is no such file; the caller's text then takes
    // the place of the path.
    const auto found = [&where](const char* name, const QString& none) {
        const QString path = where.find(QString::fromLatin1(name));
        return path.isEmpty() ? none : QDir::toNativeSeparators(path);
    };
    // All three texts go into one arg() call. With chained calls, a folder name containing "%2"
    // would itself be taken for a place marker.
    return tr("Recorder types: %1\nPorts: %2\nRecorded files: %3")
        .arg(found("device.txt", tr("no device.txt found")),
             found("ports.txt", tr("no ports.txt (the system's ports in their default order)")),
             QDir::toNativeSeparators(where.dataFolder()));
}

frmAbout::frmAbout(QWidget* parent, const QString& appFolder) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About ") + applicationTitle());
    setModal(true);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picIcon"));
    // QIcon does not enlarge a pixmap, so the 32 px drawing is not stretched to 48.
    picture->setPixmap(applicationIcon().pixmap(48, 48));

    auto* title = new QLabel(applicationTitle(), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = title->font();
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    title->setFont(titleFont);

    auto* version = new QLabel(versionText(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    auto* description = new QLabel(QString(), this);
    description->setObjectName(QStringLiteral("lblDescription"));
    auto* disclaimer = new QLabel(QStringLiteral("Warnning: ..."), this);
    disclaimer->setObjectName(QStringLiteral("lblDisclaimer"));

    auto* files = new QLabel(filesText(appFolder), this);
    files->setObjectName(QStringLiteral("lblFiles"));
    // Lets the operator select and copy the paths.
    files->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont filesFont = files->font();
    filesFont.setPointSizeF(filesFont.pointSizeF() * 0.9);
    files->setFont(filesFont);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    // The picture spans the rows of title, version and description; the disclaimer and the files
    // below use both columns.
    layout->addWidget(picture, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(title, 0, 1);
    layout->addWidget(version, 1, 1);
    layout->addWidget(description, 2, 1);
    layout->addWidget(disclaimer, 3, 0, 1, 2);
    layout->addWidget(files, 4, 0, 1, 2);
    layout->addWidget(ok, 5, 1, Qt::AlignRight);
    layout->setColumnMinimumWidth(1, 260);
}

} // namespace korvalo
