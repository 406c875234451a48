// Where configuration is found and where written files go, with temporary XDG folders.
#include "core/shell/ConfigLocations.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <map>
#include <optional>

namespace korvalo {
namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class EnvironmentScope {
public:
    void set(const char* name, const QString& value) {
        // The old value has to be saved before the next line overwrites it.
        remember(name);
        qputenv(name, value.toUtf8());
    }
    void unset(const char* name) {
        remember(name);
        qunsetenv(name);
    }
    // A variable that did not exist before is removed again, not set to an empty text, because
    // code can tell the two apart.
    ~EnvironmentScope() {
        for (const auto& [name, value] : m_saved) {
            if (value)
                qputenv(name.c_str(), *value);
            else
                qunsetenv(name.c_str());
        }
    }

private:
    // Only the first call for a name saves anything. XDG_CONFIG_HOME, for example, is set in
    // SetUp() and then unset and set again by one test; saving each time would restore a temporary
    // path instead of the value from before the test.
    void remember(const char* name) {
        if (m_saved.count(name) == 0)
            m_saved[name] = qEnvironmentVariableIsSet(name)
                                ? std::optional<QByteArray>(qgetenv(name))
                                : std::nullopt;
    }
    // An entry without a value means the variable was not set at first.
    std::map<std::string, std::optional<QByteArray>> m_saved;
};

class ConfigLocationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        // HOME is redirected too, because the defaults for unset XDG variables are built from it.
        // Without this a test could find the user's own configuration or write into the real home
        // folder.
        m_env.set("HOME", folder("home"));
        m_env.set("XDG_CONFIG_HOME", folder("config-home"));
        // The list is separated by colons and its order is the search order, so dirs-a comes
        // before dirs-b.
        m_env.set("XDG_CONFIG_DIRS", folder("dirs-a") + QLatin1Char(':') + folder("dirs-b"));
        m_env.set("XDG_DATA_HOME", folder("data-home"));
    }

    // Builds a path without creating anything; tests that need the folder to exist make it with
    // mkpath() or writeFile().
    QString folder(const QString& name) const { return QDir(m_root.path()).filePath(name); }

    // Writes folder/name holding text, making the folder.
    QString writeFile(const QString& in, const QString& name, const QByteArray& text) {
        QDir().mkpath(in);
        const QString path = QDir(in).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    // The program's folder is <root>/prefix/bin, so <exe>/../share/korvalo is under prefix.
    ConfigLocations locations(bool installed = true) const {
        // A new object is made on each call, so environment changes made earlier in a test count
        // whether they are read at construction or at lookup.
        return ConfigLocations(folder("app"), folder("prefix/bin"), installed);
    }

    QTemporaryDir m_root;
    // Declared after m_root, so the old environment is back before the temporary folder is
    // deleted.
    EnvironmentScope m_env;
};

TEST_F(ConfigLocationsTest, SearchesTheProgramFolderThenXdgThenTheSharedFolder) {
    // None of these folders has been created, so the list names candidates whether they exist or
    // not. The shared folder is expected with its ".." already resolved: prefix/bin/../share
    // becomes prefix/share.
    EXPECT_EQ(locations().searchFolders(),
              QStringList({folder("app"), folder("config-home/korvalo"), folder("dirs-a/korvalo"),
                           folder("dirs-b/korvalo"), folder("prefix/share/korvalo")}));
}

TEST_F(ConfigLocationsTest, TheFirstFolderHoldingTheFileWins) {
    // Each place holds its own copy; removing them one by one, first first, shows the order.
    const QStringList places = {folder("app"), folder("config-home/korvalo"),
                                folder("dirs-a/korvalo"), folder("dirs-b/korvalo"),
                                folder("prefix/share/korvalo")};
    QStringList files;
    for (const QString& place : places)
        files << writeFile(place, QStringLiteral("device.txt"), place.toUtf8());
    // The files are in search order, so the expected one is always the first still present.
    // Deleting it lets the next place win, and after the last one the lookup returns an empty
    // path.
    for (const QString& expected : files) {
        EXPECT_EQ(locations().find(QStringLiteral("device.txt")), expected);
        QFile::remove(expected);
    }
    EXPECT_TRUE(locations().find(QStringLiteral("device.txt")).isEmpty());
}

TEST_F(ConfigLocationsTest, EachFileIsLookedUpOnItsOwn) {
    // The device.txt in the first folder must not tie the other lookups to that folder: ports.txt
    // is still found three places further on.
    writeFile(folder("app"), QStringLiteral("device.txt"), "1\n");
    const QString ports = writeFile(folder("dirs-b/korvalo"), QStringLiteral("ports.txt"), "\n");
    EXPECT_EQ(locations().find(QStringLiteral("ports.txt")), ports);
    EXPECT_TRUE(locations().find(QStringLiteral("archive.conf")).isEmpty());
}

TEST_F(ConfigLocationsTest, OnlyRegularReadableFilesCount) {
    // A folder of the name is passed over.
    QDir().mkpath(folder("app/device.txt"));
    QString later = writeFile(folder("config-home/korvalo"), QStringLiteral("device.txt"), "2\n");
    EXPECT_EQ(locations().find(QStringLiteral("device.txt")), later);

    // An unreadable file too (root reads every file, so this half needs an ordinary user).
    if (geteuid() != 0) {
        const QString shared =
            writeFile(folder("prefix/share/korvalo"), QStringLiteral("device.txt"), "3\n");
        // With only write permission left for the owner, the file exists but cannot be opened for
        // reading, so the search has to move on to the shared folder. Cleaning up still works,
        // since deleting needs rights on the folder and not on the file.
        QFile::setPermissions(later, QFileDevice::WriteOwner);
        EXPECT_EQ(locations().find(QStringLiteral("device.txt")), shared);
    }
}

TEST_F(ConfigLocationsTest, UnsetOrRelativeXdgFoldersFallBackToTheirDefaults) {
    m_env.unset("XDG_CONFIG_HOME");
    // A relative entry is ignored as if the variable were unset, so /etc/xdg takes the place of
    // the whole list here.
    m_env.set("XDG_CONFIG_DIRS", QStringLiteral("relative/dir"));
    EXPECT_EQ(locations().searchFolders(),
              QStringList({folder("app"), folder("home/.config/korvalo"),
                           QStringLiteral("/etc/xdg/korvalo"), folder("prefix/share/korvalo")}));
    m_env.set("XDG_CONFIG_HOME", QStringLiteral("not/absolute"));
    EXPECT_EQ(locations().searchFolders().value(1), folder("home/.config/korvalo"));
}

TEST_F(ConfigLocationsTest, InstalledProgramsWriteIntoTheXdgDataFolder) {
    // Even a writable program folder (as /usr/bin is for root) is not written into.
    QDir().mkpath(folder("app"));
    EXPECT_EQ(locations(true).dataFolder(), folder("data-home/korvalo"));
    // Nothing before this created the folder, so dataFolder() itself makes it; callers can write
    // there straight away.
    EXPECT_TRUE(QFileInfo(folder("data-home/korvalo")).isDir());

    m_env.unset("XDG_DATA_HOME");
    EXPECT_EQ(locations(true).dataFolder(), folder("home/.local/share/korvalo"));
}

TEST_F(ConfigLocationsTest, TheBuildFolderWritesBesideTheProgram) {
    // The folder must exist to be chosen, as the missing one further down shows.
    QDir().mkpath(folder("app"));
    EXPECT_EQ(locations(false).dataFolder(), folder("app"));
    // Choosing the program folder must not create the XDG folder as a side effect.
    EXPECT_FALSE(QFileInfo::exists(folder("data-home/korvalo")));
    // A folder that cannot take files falls back to the documents folder.
    const ConfigLocations missing(folder("no-such-app"), folder("prefix/bin"), false);
    EXPECT_TRUE(missing.dataFolder().endsWith(QStringLiteral("/Korvalo")));
}

TEST(ConfigLocations, TheTestProgramRunsFromTheBuildFolder) {
    const ConfigLocations program = ConfigLocations::forProgram();
    EXPECT_FALSE(program.installed());
    // Both paths are made canonical so that a symbolic link or ".." in the build path does not
    // make equal folders differ.
    EXPECT_EQ(QFileInfo(program.appFolder()).canonicalFilePath(),
              QFileInfo(QStringLiteral(KORVALO_APP_DIR)).canonicalFilePath());
}

} // namespace
} // namespace korvalo
