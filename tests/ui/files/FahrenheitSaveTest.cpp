// Save As and Save with View > Temperature in °F on: the export in °F, the data file in °C.
#include "core/files/DataFile.h"
#include "core/files/export/ExportFormat.h"
#include "core/state/User.h"
#include "support/core/ExportDataset.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/files/ExportCommand.h"
#include "ui/files/FileCommands.h"
#include "ui/shell/frmmdi.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvalo;

namespace {

class FahrenheitSave : public ::testing::Test {
protected:
    void SetUp() override {
        // Temperature °C and Humidity %RH; the first sample holds 21.5 °C (70.7 °F).
        test::fillDataset(2, 3);
        m_window = std::make_unique<frmmdi>(m_folder.path(), m_dialogs.services());
    }
    void setFahrenheit(bool on) {
        auto* item = m_window->findChild<QAction*>(QStringLiteral("fahrenheit"));
        ASSERT_NE(item, nullptr);
        item->setChecked(on);
    }
    QString path(const char* name) const {
        return QDir(m_folder.path()).filePath(QLatin1String(name));
    }
    static QByteArray contents(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_folder;
    test::ScriptedDialogs m_dialogs;
    std::unique_ptr<frmmdi> m_window;
};

TEST_F(FahrenheitSave, SaveAsWritesFahrenheitAndSaveKeepsCelsius) {
    ASSERT_EQ(user().SampleValue[0][0], 21.5f);
    m_dialogs.files.push_back({path("before"), 1});
    saveCommand(*m_window);
    setFahrenheit(true);

    m_dialogs.files.push_back({path("export"), 4}); // *.csv
    outputsCommand(*m_window);
    const QString csv = QString::fromUtf8(contents(path("export.csv")));
    EXPECT_TRUE(csv.contains(QStringLiteral("Temperature (\u00B0F),Humidity (%RH)")))
        << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral(",70.7,") + QString::number(test::sampleValue(0, 1)) +
                             QStringLiteral("\r\n")))
        << csv.toStdString();

    m_dialogs.files.push_back({path("after"), 1});
    saveCommand(*m_window);
    EXPECT_TRUE(m_dialogs.messages().isEmpty());
    // The data file saved with °F on is the one saved before it was switched on.
    ASSERT_FALSE(contents(path("after.vrd")).isEmpty());
    EXPECT_EQ(contents(path("after.vrd")), contents(path("before.vrd")));
    const DataFileReadResult back = readDataFile(path("after.vrd"));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.content.ChannelInfo[0].Unit, QStringLiteral("\u00B0C"));
    EXPECT_EQ(back.content.SampleValue[0][0], 21.5f);
}

} // namespace
