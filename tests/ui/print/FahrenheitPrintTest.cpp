// The sheet report and the graph page with View > Temperature in °F: printed, previewed and
// printed from the preview, a temperature channel in °F and a humidity channel as it is.
#include "ModalScript.h"
#include "PdfPrinter.h"
#include "core/analysis/Fahrenheit.h"
#include "core/history/ValueText.h"
#include "core/print/ChartWindow.h"
#include "core/state/Statistics.h"
#include "core/state/User.h"
#include "render/print/GraphPage.h"
#include "support/core/PdfText.h"
#include "support/core/PrintDataset.h"
#include "support/ui/ScriptedDialogs.h"
#include "ui/history/frmdisplay.h"
#include "ui/print/PageCanvas.h"
#include "ui/print/PrintCommands.h"
#include "ui/print/frmDataView.h"
#include "ui/print/frmGraphView.h"
#include "ui/shell/frmmdi.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace korvalo;
using test::ModalScript;

namespace {

// Print Set confirmed for one copy of the sheet or the graph of every channel.
ModalScript::Step confirm(bool graph) {
    return [graph](QWidget& widget) {
        auto& dialog = dynamic_cast<Frmprint&>(widget);
        dialog.option(graph ? 1 : 0)->click();
        dialog.copiesBox()->setEditText(QStringLiteral("1"));
        dialog.Cmd1_Click();
    };
}

// Every word of a PDF's pages, joined by single spaces.
QString pdfText(const QString& path) {
    QStringList words;
    for (const test::PdfWord& word : test::readPdfText(path).words)
        words << word.text;
    return words.join(QLatin1Char(' '));
}

// Channel 1 "°C": 25 at sample 0, then 20 + (j mod 11), so 20 .. 30 °C = 68 .. 86 °F; channel 2
// "%RH" as the print dataset has it.
class FahrenheitPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetUser();
        QFile::copy(QStringLiteral(KORVALO_APP_DIR "/device.txt"),
                    QDir(m_folder.path()).filePath(QStringLiteral("device.txt")));
        m_main =
            std::make_unique<frmmdi>(m_folder.path(), test::printServices(m_dialogs, m_printer));
        test::loadPrintDataset(2, 40);
        UserRecord& u = user();
        u.ChannelInfo[0].Unit = QStringLiteral("\u00B0C");
        for (int j = 0; j < 40; ++j)
            u.SampleValue[size_t(j)][0] = j == 0 ? 25.0f : 20.0f + static_cast<float>(j % 11);
        ComputeStatistics();
        u.AnalysisLimits[0].high = 25.0;
        m_main->loadHistoryWindow()->loadFromDataset();
        m_main->menuBar()->findChild<QAction*>(QStringLiteral("fahrenheit"))->trigger();
        ASSERT_EQ(u.Fahrenheit, kTrue);
    }

    // The text of the PDF a printout gives: printed by the Print command, printed from its
    // preview, or the preview's canvas itself.
    QString printed(bool graph) {
        ModalScript script({confirm(graph)});
        printDataCommand(*m_main);
        return lastJob();
    }
    QString printedFromPreview(bool graph) {
        ModalScript script({confirm(graph), [graph](QWidget& widget) {
                                if (graph)
                                    dynamic_cast<frmGraphView&>(widget).cmdPrint_Click();
                                else
                                    dynamic_cast<frmDataView&>(widget).cmdPrint_Click();
                                widget.close();
                            }});
        printViewCommand(*m_main);
        return lastJob();
    }
    QString previewCanvas(bool graph) {
        QString text;
        ModalScript script({confirm(graph), [&](QWidget& widget) {
                                QWidget* canvas = widget.findChild<PageCanvas*>();
                                const QString path =
                                    m_folder.filePath(QStringLiteral("canvas.pdf"));
                                {
                                    QPdfWriter writer(path);
                                    QPainter painter(&writer);
                                    canvas->render(&painter);
                                }
                                text = pdfText(path);
                                widget.close();
                            }});
        printViewCommand(*m_main);
        return text;
    }
    QString lastJob() const {
        return m_printer.jobsStarted() > 0 ? pdfText(m_printer.jobPath(m_printer.jobsStarted()))
                                           : QString();
    }

    QTemporaryDir m_folder;
    test::ScriptedDialogs m_dialogs;
    test::PdfPrinter m_printer;
    std::unique_ptr<frmmdi> m_main;
};

TEST_F(FahrenheitPrintTest, TemperaturesInFahrenheitHumidityAsItIs) {
    const UserRecord& u = user();
    const QString humidity =
        QStringLiteral("Unit:%RH,Max.:") + history::fixed2Text(u.ChannelStats[StatMax][1]) +
        QStringLiteral(",Min.:") + history::fixed2Text(u.ChannelStats[StatMin][1]);
    // The statistics line of either printout: 86 °F max, 68 °F min.
    const QString temperature = QStringLiteral("Unit:\u00B0F,Max.:86.00,Min.:68.00");
    struct Case {
        const char* printout;
        std::function<QString()> text;
        QStringList shows; // besides both statistics lines
    } const cases[] = {
        // The sheet: column headers and sample 1, 25 °C = 77 °F.
        {"sheet printed",
         [this] { return printed(false); },
         {"Temp(\u00B0F)", "Humidity(%RH)", " 77.00 "}},
        {"sheet printed from the preview",
         [this] { return printedFromPreview(false); },
         {"Temp(\u00B0F)", " 77.00 "}},
        {"sheet preview", [this] { return previewCanvas(false); }, {"Temp(\u00B0F)", " 77.00 "}},
        // The graph: the scale caption and the window's automatic scale, 68 - 5 .. 86 + 5 °F.
        {"graph printed",
         [this] { return printed(true); },
         {"Temp \u00B0F", "Humidity %RH", " 91.00 ", " 63.00 "}},
        {"graph printed from the preview",
         [this] { return printedFromPreview(true); },
         {"Temp \u00B0F", " 91.00 "}},
        {"graph preview", [this] { return previewCanvas(true); }, {"Temp \u00B0F", " 91.00 "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printout);
        const QString text = c.text() + QLatin1Char(' ');
        EXPECT_TRUE(text.contains(temperature)) << text.toStdString();
        EXPECT_TRUE(text.contains(humidity)) << text.toStdString();
        for (const QString& shown : c.shows)
            EXPECT_TRUE(text.contains(shown)) << shown.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("\u00B0C")));
    }
    // The dataset itself stays in °C.
    EXPECT_EQ(u.SampleValue[0][0], 25.0f);
    EXPECT_EQ(u.ChannelInfo[0].Unit, QStringLiteral("\u00B0C"));
    EXPECT_TRUE(m_dialogs.messages().isEmpty());
}

TEST_F(FahrenheitPrintTest, TheGraphsLimitLineLiesAtItsFahrenheitValue) {
    // 28 °C is 82.4 °F; the automatic scale of every sample is 63 .. 91 °F, so the line lies at
    // 265 - 190 * (82.4 - 63) / 28 = 133.4 mm (in °C, on 15 .. 35, it would be at 141.5 mm).
    user().AnalysisLimits[0].high = 28.0;
    const analysis::DisplayRecord shown(user());
    print::GraphPageInput input;
    input.data = &shown.get();
    input.chart = print::wholeDatasetChart(shown.get());
    input.printChannel = {0, 1, 0, 0, 0};
    QImage image(2100, 2970, QImage::Format_RGB32); // 10 pixels per millimetre
    image.setDotsPerMeterX(10000);
    image.setDotsPerMeterY(10000);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        print::drawGraphPage(painter, print::CanvasMetrics::of(image), input);
    }
    auto redPixels = [&image](int y) {
        int count = 0;
        for (int x = 250; x < 1850; ++x)
            count += image.pixelColor(x, y) == QColor(255, 0, 0);
        return count;
    };
    int busiest = 0;
    for (int y = 1200; y <= 1500; ++y)
        if (redPixels(y) > redPixels(busiest))
            busiest = y;
    EXPECT_GT(redPixels(busiest), 800) << "a dashed line across the plot";
    EXPECT_NEAR(busiest, 1334, 2);
}

TEST_F(FahrenheitPrintTest, PrintoutsForALook) {
    // For a look at both printouts in °F: KORVALO_SCREENSHOT_DIR=/tmp/shots test_ui_print
    const QString folder = qEnvironmentVariable("KORVALO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "no KORVALO_SCREENSHOT_DIR";
    printed(false);
    QFile::copy(m_printer.jobPath(1),
                QDir(folder).filePath(QStringLiteral("sheet-fahrenheit.pdf")));
    printed(true);
    QFile::copy(m_printer.jobPath(2),
                QDir(folder).filePath(QStringLiteral("graph-fahrenheit.pdf")));
}

} // namespace
