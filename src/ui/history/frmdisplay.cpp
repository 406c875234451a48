#include "ui/history/frmdisplay.h"

#include "core/history/ChartGeometry.h"
#include "core/history/FactList.h"
#include "core/history/ValueText.h"
#include "core/state/Statistics.h"
#include "core/state/User.h"
#include "render/history/HistoryChartPainter.h"
#include "ui/history/ElidedLabel.h"
#include "ui/history/Frmwarn.h"
#include "ui/history/HistoryChartCanvas.h"
#include "ui/history/HistorySheetModel.h"
#include "ui/history/frmdate.h"

#include <QFont>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvalo {

using namespace history;

namespace {

QString indexed(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

template <typename Label = QLabel>
Label* makeLabel(QWidget* parent, const QString& name, Qt::Alignment alignment) {
    auto* label = new Label(parent);
    label->setObjectName(name);
    label->setAlignment(alignment | Qt::AlignVCenter);
    // Labels on the plot let clicks through to it.
    if (qobject_cast<HistoryChartCanvas*>(parent))
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

frmdisplay::frmdisplay(const AppServices& services, QWidget* parent)
    : QWidget(parent), m_services(services) {
    setObjectName(QStringLiteral("frmdisplay"));
    setWindowTitle(QStringLiteral("Historical Data"));
    buildWindow();
    loadFromDataset();
}

frmdisplay::~frmdisplay() = default;

int frmdisplay::px(double twips) const {
    return qRound(twips * logicalDpiX() / kTwipsPerInch);
}

QRect frmdisplay::pxRect(double left, double top, double width, double height) const {
    return QRect(px(left), px(top), px(width), px(height));
}

void frmdisplay::buildWindow() {
    // The window's fixed layout (labels, the sheet's time column) is made for a small font.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lv1"));
    m_list->setGeometry(
        pxRect(kFactListRect.left, kFactListRect.top, kFactListRect.width, kFactListRect.height));
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({QString(), QString::fromUtf8("名称"), QString::fromUtf8("值")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setMinimumSectionSize(0);
    m_list->setColumnWidth(0, 0);
    m_list->setColumnWidth(1, px(kFactLabelColumnWidth));
    m_list->setColumnWidth(2, px(kFactValueColumnWidth));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->setGeometry(pxRect(kTabRect.left, kTabRect.top, kTabRect.width, kTabRect.height));
    auto* graphPage = new QWidget;
    auto* sheetPage = new QWidget;
    m_tabs->addTab(graphPage, QStringLiteral("Data Graph"));
    m_tabs->addTab(sheetPage, QStringLiteral("Data Sheet"));
    buildChartTab(graphPage);

    m_sheetModel = new HistorySheetModel(this);
    m_sheetView = new QTableView(sheetPage);
    m_sheetView->setObjectName(QStringLiteral("MSFlG1"));
    m_sheetView->setModel(m_sheetModel);
    m_sheetView->verticalHeader()->hide();
    m_sheetView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_sheetView->verticalHeader()->setDefaultSectionSize(px(255));
    m_sheetView->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_sheetView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_sheetView->setWordWrap(false);
    auto* sheetLayout = new QVBoxLayout(sheetPage);
    sheetLayout->setContentsMargins(px(60), px(60), px(60), px(60));
    sheetLayout->addWidget(m_sheetView);

    const QRect area = m_tabs->geometry().united(m_list->geometry());
    setMinimumSize(area.right() + px(135), area.bottom() + px(135));
}

void frmdisplay::buildChartTab(QWidget* page) {
    // Chart positions are given relative to the tab control; the page starts below the tabs.
    const double pageTop =
        (m_tabs->tabBar()->sizeHint().height() + 1) * kTwipsPerInch / logicalDpiY();
    auto onPage = [&](double left, double top, double width, double height) {
        return pxRect(left, top - pageTop, width, height);
    };

    m_plot = new HistoryChartCanvas(page);
    m_plot->setObjectName(QStringLiteral("Pic1"));
    m_plot->setGeometry(onPage(kPlotRect.left, kPlotRect.top, kPlotRect.width, kPlotRect.height));
    connect(m_plot, &HistoryChartCanvas::pressed, this, &frmdisplay::pic1MouseDown);

    m_cursorLine = new QFrame(m_plot);
    m_cursorLine->setObjectName(QStringLiteral("Line2"));
    m_cursorLine->setAutoFillBackground(true);
    m_cursorLine->setBackgroundRole(QPalette::Window); // not the plot's Base it would inherit
    QPalette cursorPalette = m_cursorLine->palette();
    cursorPalette.setColor(QPalette::Window, Qt::black);
    m_cursorLine->setPalette(cursorPalette);
    m_cursorLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_cursorLine->setGeometry(0, 0, 1, px(kCursorLineLength));

    m_cursorTime = makeLabel(m_plot, QStringLiteral("Label5"), Qt::AlignLeft);
    m_cursorTime->setGeometry(pxRect(kCursorTimeRect.left, kCursorTimeRect.top,
                                     kCursorTimeRect.width, kCursorTimeRect.height));

    for (int slot = 0; slot < kUsedChannels; ++slot) {
        const bool inside = slot >= 2;
        QWidget* parent = inside ? static_cast<QWidget*>(m_plot) : page;
        const bool alignRight = slot == 0 || slot == 3;
        for (int position = 0; position < kScaleLabelsPerChannel; ++position) {
            const int index = scaleLabelIndex(slot, position);
            QLabel* label = makeLabel(parent, indexed("Label4", index),
                                      alignRight ? Qt::AlignRight : Qt::AlignLeft);
            const double left = inside ? kInnerScaleLeft[slot - 2] : kOuterScaleLeft[slot];
            const double top = scaleLabelTop(inside ? kInnerScaleTop : kOuterScaleTop, position);
            label->setGeometry(inside ? pxRect(left, top, kScaleLabelWidth + 45, kScaleLabelHeight)
                                      : onPage(left, top, kScaleLabelWidth, kScaleLabelHeight));
            // Keep the texts of neighbouring scales apart at the plot's edges; slot 1's labels
            // start a little inside the plot.
            label->setIndent(slot == 1 ? px(90) : px(45));
            m_scaleLabels[index] = label;
        }
    }

    for (int k = 0; k < 4; ++k) {
        ElidedLabel* title = makeLabel<ElidedLabel>(page, indexed("Label3", k), Qt::AlignLeft);
        title->setGeometry(
            onPage(kScaleTitleLeft[k], kScaleTitleTop, kScaleTitleWidth, kScaleTitleHeight));
        m_channelLabels[k] = title;

        auto* line = new QFrame(page);
        line->setObjectName(indexed("Line1", k));
        line->setAutoFillBackground(true);
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, channelColour(k));
        line->setPalette(palette);
        line->setGeometry(
            onPage(kLegendLeft, kLegendLineY[k] - 15, kLegendRight - kLegendLeft, 30));
        m_legendLines[k] = line;

        ElidedLabel* legend = makeLabel<ElidedLabel>(page, indexed("Label3", k + 4), Qt::AlignLeft);
        legend->setGeometry(
            onPage(kLegendLeft, kLegendTextTop[k], kLegendTextWidth, kLegendTextHeight));
        m_channelLabels[k + 4] = legend;
        QLabel* value = makeLabel(page, indexed("Label3", k + 8), Qt::AlignLeft);
        value->setGeometry(
            onPage(kLegendLeft, kLegendValueTop[k], kLegendTextWidth, kLegendTextHeight));
        m_channelLabels[k + 8] = value;
    }

    m_firstTime = makeLabel(page, QStringLiteral("Label1"), Qt::AlignLeft);
    m_firstTime->setGeometry(
        onPage(kWindowTimeLeft[0], kWindowTimeTop, kWindowTimeWidth, kWindowTimeHeight));
    m_lastTime = makeLabel(page, QStringLiteral("Label2"), Qt::AlignLeft);
    m_lastTime->setGeometry(
        onPage(kWindowTimeLeft[1], kWindowTimeTop, kWindowTimeWidth, kWindowTimeHeight));

    m_slider = new QSlider(Qt::Horizontal, page);
    m_slider->setObjectName(QStringLiteral("Slider1"));
    m_slider->setGeometry(
        onPage(kSliderRect.left, kSliderRect.top, kSliderRect.width, kSliderRect.height));
    m_slider->setRange(0, 0);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(5);
    // Tracking on: the chart follows the thumb while it is dragged.
    m_slider->setTracking(true);
    connect(m_slider, &QSlider::valueChanged, this, [this] { RedrawHistoryChart(); });

    auto makeButton = [&](const QString& name, const QString& text, double top) {
        auto* button = new QPushButton(text, page);
        button->setObjectName(name);
        button->setGeometry(onPage(kButtonLeft, top, kButtonSize, kButtonSize));
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::TabFocus);
        return button;
    };
    m_zoomButtons[0] = makeButton(indexed("cmd", 0), QStringLiteral("-"), kButtonTop[0]);
    m_zoomButtons[1] = makeButton(indexed("cmd", 1), QStringLiteral("+"), kButtonTop[1]);
    m_limitButton = makeButton(QStringLiteral("Cmd2"), QStringLiteral("S"), kButtonTop[2]);
    m_timeButton = makeButton(QStringLiteral("Cmd6"), QStringLiteral("D"), kButtonTop[3]);
    m_zoomButtons[0]->setToolTip(tr("Zoom Out"));
    m_zoomButtons[1]->setToolTip(tr("Zoom In"));
    m_limitButton->setToolTip(tr("Display Limit Set"));
    m_timeButton->setToolTip(tr("Display Time Set"));
    connect(m_zoomButtons[0], &QPushButton::clicked, this, [this] { zoomClick(0); });
    connect(m_zoomButtons[1], &QPushButton::clicked, this, [this] { zoomClick(1); });
    connect(m_limitButton, &QPushButton::clicked, this, &frmdisplay::displayLimitCommand);
    connect(m_timeButton, &QPushButton::clicked, this, &frmdisplay::displayTimeCommand);
}

void frmdisplay::showDesignState() {
    m_list->clear();
    m_sheetModel->clear();
    m_drawn = false;
    start = 0;
    m_plot->setPicture(nullptr);
    m_cursorLine->hide(); // no cursor over an empty plot
    for (QLabel* label : m_scaleLabels) {
        label->clear();
        label->hide();
    }
    for (QLabel* label : m_channelLabels) {
        label->clear();
        label->hide();
    }
    for (QFrame* line : m_legendLines)
        line->hide();
    m_firstTime->clear();
    m_lastTime->clear();
    m_cursorTime->clear();
    placeCursorLine(0);
}

void frmdisplay::loadFromDataset() {
    showDesignState();
    UserRecord& u = user();
    if (u.SampleCount <= 0)
        return;

    ComputeStatistics();

    const std::vector<FactRow> rows = buildFactRows(u);
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<int>(rows.size()));
    for (const FactRow& row : rows)
        items << new QTreeWidgetItem(QStringList{QString(), row.label, row.value});
    m_list->addTopLevelItems(items);

    m_sheetModel->load(u);
    m_sheetView->setColumnWidth(1, px(kSheetTimeColumnWidth));

    prepareChart();

    if (u.SampleCount > 1) {
        {
            const QSignalBlocker block(m_slider);
            m_slider->setMaximum(u.SampleCount - 1);
        }
        u.ViewCount = u.SampleCount;
        RedrawHistoryChart();
    }
}

void frmdisplay::prepareChart() {
    const UserRecord& u = user();
    const int channels = qBound<int>(0, u.ChannelCount, kUsedChannels);
    for (int k = 0; k < kUsedChannels; ++k) {
        const bool shown = k < channels;
        for (int position = 0; position < kScaleLabelsPerChannel; ++position)
            m_scaleLabels[scaleLabelIndex(k, position)]->setVisible(shown);
        m_legendLines[k]->setVisible(shown);
        for (int label : {k, k + 4, k + 8})
            m_channelLabels[label]->setVisible(shown);
        if (shown) {
            const QString name = u.ChannelInfo[k].Name + QLatin1Char(' ') + u.ChannelInfo[k].Unit;
            static_cast<ElidedLabel*>(m_channelLabels[k])->setFullText(name);
            static_cast<ElidedLabel*>(m_channelLabels[k + 4])->setFullText(name);
        }
    }
    placeCursorLine(0);
    m_cursorTime->clear();
}

QSizeF frmdisplay::plotSizeTwips() const {
    return m_plot->sizeInTwips();
}

QString frmdisplay::scaleLabelText(int index) const {
    return index >= 0 && index < kScaleLabelCount ? m_scaleLabels[index]->text() : QString();
}

void frmdisplay::placeCursorLine(double xTwips) {
    m_cursorX = xTwips;
    m_cursorLine->move(qRound(xTwips / m_plot->twipsPerPixel()), 0);
}

void frmdisplay::RedrawHistoryChart() {
    UserRecord& u = user();
    const int32_t count = qBound<int32_t>(0, u.SampleCount, kMaxSamples);
    if (count < 2)
        return;
    const int32_t position = m_slider->value();
    const int32_t maximum = m_slider->maximum();
    if (u.ViewCount > count)
        u.ViewCount = count;
    // A window of fewer than two samples has no line to draw.
    if (u.ViewCount < 2)
        u.ViewCount = 2;
    const int32_t view = u.ViewCount;
    start = windowStart(position, maximum, count, view);
    m_lastIndex = start + view - 1;
    m_firstTime->setText(u.SampleTime[start]);
    m_lastTime->setText(u.SampleTime[m_lastIndex]);

    const QSizeF plot = plotSizeTwips();
    const int channels = qBound<int>(0, u.ChannelCount, kUsedChannels);
    m_windows.clear();
    m_scales.clear();
    for (int c = 0; c < channels; ++c) {
        m_windows.push_back(datasetWindow(u, c, start, view));
        m_scales.push_back(channelScaleFor(u, c, m_windows.back()));
        const ChannelScale& scale = m_scales.back();
        for (int position = 0; position < kScaleLabelsPerChannel; ++position)
            m_scaleLabels[scaleLabelIndex(c, position)]->setText(scale.labels[position]);
        u.ChartRange = {scale.hi, scale.lo};
        u.ChartMax[c] = scale.hi;
        u.ChartMin[c] = scale.lo;
    }
    buildPointTable(m_points, m_windows, m_scales, plot.width(), plot.height());
    m_drawn = true;
    m_plot->setPicture(&m_points);
    m_cursorLine->show();
    updateCursorReadout(m_cursorX);
}

void frmdisplay::updateCursorReadout(double x0) {
    const UserRecord& u = user();
    if (!m_drawn)
        return;
    showCursorSample(cursorSample(x0, plotSizeTwips().width(), u.ViewCount), x0);
}

void frmdisplay::showCursorSample(int32_t k, double x0) {
    const UserRecord& u = user();
    const int channels = qBound<int>(0, u.ChannelCount, kUsedChannels);
    const int32_t sample = qBound<int32_t>(0, start + k, u.SampleCount - 1);
    for (int c = 0; c < channels; ++c)
        m_channelLabels[8 + c]->setText(plainNumberText(u.SampleValue[sample][c]));
    const double width = plotSizeTwips().width();
    const double left = cursorTimeLeft(x0, width);
    m_cursorTime->move(qRound(left / m_plot->twipsPerPixel()), m_cursorTime->y());
    m_cursorTime->setText(u.SampleTime[sample]);
}

void frmdisplay::pic1MouseDown(double xTwips) {
    const UserRecord& u = user();
    if (u.SampleCount < 2 || !m_drawn)
        return;
    const double width = plotSizeTwips().width();
    const int32_t k = cursorSample(xTwips, width, u.ViewCount);
    const double snapped = sampleX(k, width, u.ViewCount);
    placeCursorLine(snapped);
    showCursorSample(k, snapped);
}

void frmdisplay::zoomClick(int index) {
    UserRecord& u = user();
    const auto next = zoomedViewCount(u.ViewCount, u.SampleCount, index != 0);
    if (!next)
        return;
    u.ViewCount = *next;
    RedrawHistoryChart();
}

void frmdisplay::setSliderPosition(int position) {
    const QSignalBlocker block(m_slider);
    m_slider->setValue(position);
}

void frmdisplay::displayLimitCommand() {
    {
        Frmwarn dialog(m_services, this);
        dialog.exec();
    }
    RedrawHistoryChart();
}

void frmdisplay::displayTimeCommand() {
    frmdate dialog(*this);
    dialog.exec();
}

} // namespace korvalo
