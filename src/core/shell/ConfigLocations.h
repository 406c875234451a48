#pragma once

#include <QString>
#include <QStringList>

namespace korvalo {

// Where the program finds its configuration files (device.txt, ports.txt, archive.conf, ...)
// and where it writes the files it makes (online records, the journal, databases).
//
// Configuration is searched in this order; the first regular, readable file of the name wins:
//   1. the program's own folder (the executable's folder, or the folder a test hands in);
//   2. $XDG_CONFIG_HOME/korvalo (default ~/.config/korvalo);
//   3. each folder of $XDG_CONFIG_DIRS (default /etc/xdg) plus /korvalo, in their order;
//   4. <executable's folder>/../share/korvalo, so an installed prefix, a DESTDIR tree or an
//      extracted package finds the table it ships.
// Relative XDG paths are ignored, as the XDG base directory rules ask.
//
// Files the program writes go to the data folder: the program's folder while it runs from its
// build folder (where ./run puts ports.txt and the tests expect their files), else
// $XDG_DATA_HOME/korvalo (default ~/.local/share/korvalo), never into an installed bin folder
// even when it is writable.
class ConfigLocations {
public:
    // The running program's locations. appFolder is the first folder searched and, in the build
    // folder, the data folder; empty means the executable's folder.
    static ConfigLocations forProgram(const QString& appFolder = QString());

    // Explicit locations, for tests: installed decides the data folder rule.
    ConfigLocations(QString appFolder, QString executableFolder, bool installed);

    // The user's own configuration folder, $XDG_CONFIG_HOME/korvalo (default ~/.config/korvalo),
    // where the program keeps what it remembers between runs (environment read at each call).
    static QString userConfigFolder();

    // The folders searched for configuration, first first (environment read at each call).
    QStringList searchFolders() const;
    // The first regular readable file named fileName in searchFolders(); empty when none.
    QString find(const QString& fileName) const;
    // The folder for files the program writes, created when missing. In the build folder: the
    // program's folder when files can be created there, else "Korvalo" in the user's documents.
    QString dataFolder() const;

    // The user manual's start page, share/doc/korvalo/manual/index.html seen from the program's
    // folder (the build copies the manual to the same place under the build folder); empty
    // when there is none.
    QString manualIndex() const;

    QString appFolder() const { return m_appFolder; }
    // True when the executable does not run from the build folder it was built in.
    bool installed() const { return m_installed; }

private:
    QString m_appFolder;
    QString m_executableFolder;
    bool m_installed = false;
};

// Shorthands for the running program.
inline QString findConfigFile(const QString& fileName) {
    return ConfigLocations::forProgram().find(fileName);
}
inline QString writableDataFolder() {
    return ConfigLocations::forProgram().dataFolder();
}

} // namespace korvalo
