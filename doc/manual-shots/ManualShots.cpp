// korvalo-manual-shots OUTDIR KORVALO_SIM: the user manual's pictures, taken from the program's
// own windows on the offscreen platform. It starts the simulated recorder on a pseudo-terminal,
// points COM1 at it through ports.txt in a temporary application folder, and goes through the
// central flow as an operator would: Link in "Select Port", the real-time window, Read Data
// with its segment dialog, the historical chart, data sheet and Analysis tab, the archive
// dialog and its audit view, Print View, About.
// scripts/manual-screenshots.sh builds and runs it.
#include "core/state/User.h"
#include "ui/archive/ArchiveService.h"
#include "ui/archive/frmarchive.h"
#include "ui/history/frmdisplay.h"
#include "ui/shell/frmmdi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace korvalo;

namespace {

QString g_outDir;
int g_failures = 0;

void save(QWidget* widget, const char* name) {
    const QString path = QDir(g_outDir).filePath(QString::fromLatin1(name));
    if (!widget->grab().save(path)) {
        std::fprintf(stderr, "korvalo-manual-shots: cannot write %s\n", qPrintable(path));
        ++g_failures;
    }
}

// Lets events run until the condition holds; false after the timeout.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// Runs handle on the next modal dialog of that object name once it is shown.
void whenModal(const char* objectName, const std::function<void(QWidget*)>& handle) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, [timer, objectName, handle] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != QLatin1String(objectName) || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        QApplication::processEvents();
        handle(modal);
    });
    timer->start();
}

void click(QWidget* dialog, const char* button) {
    if (auto* b = dialog->findChild<QAbstractButton*>(QString::fromLatin1(button)))
        b->click();
    else
        ++g_failures;
}

// A message box is not part of the flow: it says what went wrong. Print it, answer it and
// count it as a failure, so the program never waits for an operator.
void answerMessageBoxes() {
    auto* timer = new QTimer(qApp);
    timer->setInterval(100);
    QObject::connect(timer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::fprintf(stderr, "korvalo-manual-shots: message: %s\n", qPrintable(box->text()));
            ++g_failures;
            box->done(QMessageBox::Ok);
        }
    });
    timer->start();
}

void fail(const char* step) {
    std::fprintf(stderr, "korvalo-manual-shots: %s\n", step);
    ++g_failures;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvalo"));
    if (argc != 3) {
        std::fprintf(stderr, "usage: korvalo-manual-shots OUTDIR KORVALO_SIM\n");
        return 2;
    }
    g_outDir = QString::fromLocal8Bit(argv[1]);
    answerMessageBoxes();
    // However a step hangs, the program ends.
    QTimer::singleShot(240000, [] {
        std::fprintf(stderr, "korvalo-manual-shots: gave up after 240 s\n");
        std::_Exit(1);
    });
    QDir().mkpath(g_outDir);

    // A cold store recorder: two channels, a day of samples every ten minutes.
    QProcess sim;
    sim.start(QString::fromLocal8Bit(argv[2]),
              {"--channels", "2", "--words", "288", "--interval", "600", "--title", "ColdRoom"});
    if (!sim.waitForReadyRead(10000)) {
        fail("the simulated recorder did not start");
        return 1;
    }
    const QString pty = QString::fromUtf8(sim.readLine()).trimmed();

    QTemporaryDir appFolder;
    // The flow's archive lives and dies with the temporary folder, never in the user's own.
    qputenv(
        "KORVALO_ARCHIVE",
        QDir(appFolder.path()).filePath(QStringLiteral("korvalo-archive.sqlite")).toLocal8Bit());
    QFile::copy(QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("device.txt")),
                QDir(appFolder.path()).filePath(QStringLiteral("device.txt")));
    QFile ports(QDir(appFolder.path()).filePath(QStringLiteral("ports.txt")));
    if (ports.open(QIODevice::WriteOnly))
        ports.write(pty.toUtf8() + '\n');
    ports.close();

    frmmdi main(appFolder.path());
    main.resize(1100, 760);
    main.show();
    QApplication::processEvents();
    save(&main, "main-window.png");

    // Link: COM1 and the two-channel type in "Select Port".
    whenModal("frmport", [](QWidget* dialog) {
        if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("Combo1")))
            types->setCurrentIndex(1);
        save(dialog, "select-port.png");
        click(dialog, "Command1");
    });
    main.run(Command::Link);
    if (!waitFor([&main] { return main.realtimeWindow() != nullptr; }))
        fail("Link did not open the real-time window");
    // The first live values arrive with the first poll, five seconds after the window opens.
    waitFor([] { return false; }, 7000);
    if (main.realtimeWindow())
        save(&main, "realtime-window.png");

    // Read Data: every segment.
    whenModal("frmhistorytime", [](QWidget* dialog) {
        save(dialog, "read-data-segment.png");
        click(dialog, "Command1");
    });
    main.run(Command::Read);
    if (!waitFor([] { return user().SampleCount > 0; }, 60000))
        fail("Read Data did not fill the dataset");
    waitFor([] { return false; }, 500);
    main.run(Command::History);
    waitFor([] { return false; }, 1000); // the window lays itself out at its new size first
    save(&main, "history-chart.png");
    if (auto* tabs = main.historyWindow()->findChild<QTabWidget*>(QStringLiteral("SSTab1"))) {
        tabs->setCurrentIndex(1);
        waitFor([] { return false; }, 300);
        save(&main, "history-sheet.png");
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QLatin1String("Analysis")) {
                tabs->setCurrentIndex(i);
                waitFor([] { return false; }, 1000); // the figures come from a worker thread
                save(&main, "history-analysis.png");
            }
        tabs->setCurrentIndex(0);
    }

    // The archive: the window's writer stores the download on its own thread first.
    main.archive().waitUntilTried();
    whenModal("frmarchive", [](QWidget* dialog) {
        dialog->resize(1000, 620);
        auto* recorders = dialog->findChild<QTableWidget*>(QStringLiteral("recorderList"));
        if (!recorders || recorders->rowCount() == 0) {
            fail("the archive dialog lists no recorder");
        } else {
            recorders->setCurrentCell(0, 0);
            if (auto* series = dialog->findChild<QTableWidget*>(QStringLiteral("seriesList")))
                series->setCurrentCell(0, 0);
        }
        waitFor([] { return false; }, 300);
        save(dialog, "archive-dialog.png");
        whenModal("frmaudit", [](QWidget* view) {
            view->resize(1000, 620);
            // The view opens on the newest entry with its fields; Verify adds its verdict.
            click(view, "verify");
            waitFor([] { return false; }, 300);
            save(view, "audit-view.png");
            view->close();
        });
        click(dialog, "audit");
        dialog->close();
    });
    archiveCommand(main);

    // Print View of the graph page.
    whenModal("Frmprint", [](QWidget* dialog) {
        click(dialog, "Option1(1)");
        save(dialog, "print-set.png");
        click(dialog, "Cmd1");
        whenModal("frmGraphView", [](QWidget* preview) {
            // The page from its top left corner, as the operator first scrolls it.
            for (auto* bar : preview->findChildren<QScrollBar*>())
                bar->setValue(bar->minimum());
            waitFor([] { return false; }, 800); // the preview draws on its timer
            save(preview, "graph-preview.png");
            preview->close();
        });
    });
    main.run(Command::PrintView);

    whenModal("frmAbout", [](QWidget* about) {
        save(about, "about.png");
        click(about, "cmdOK");
    });
    main.run(Command::About);

    main.close();
    sim.terminate();
    sim.waitForFinished(3000);
    return g_failures == 0 ? 0 : 1;
}
