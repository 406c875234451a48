/*
 * Finds out what widgets write and where by painting them on a device that logs text instead of
 * drawing it. drawnTexts renders the widgets one by one through a TextRecorder, whose
 * RecordingEngine turns each text item into a device rectangle, and then moves the rectangles into
 * window coordinates, together with the box each text must keep to. textLayoutFaults and
 * textsBelow judge only this list, so they also work on texts gathered in another way.
 */
#include "support/ui/TextLayoutCheck.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QFontMetricsF>
#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextItem>
#include <QWidget>

namespace korvalo::test {

namespace {

// Claims every paint feature so that QPainter passes text and pictures on whole, with the
// transform left in the state, instead of emulating what an engine lacks. That is why the
// rectangles are mapped through state->transform() here.
class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    // QPainter refuses to start on an engine whose begin returns false.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    // Images end up here as well, since QPaintEngine's default drawImage converts them to a
    // pixmap.
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override {
        pictures.push_back(state->transform().mapRect(r));
    }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        // One line of the text's font high: a run in a fallback font (a CJK face with taller
        // line metrics) counts with the line of the font it was set in.
        const QFontMetricsF metrics(item.font(), paintDevice());
        // The pen position lies on the baseline: with y = 20, ascent 12 and descent 3, the
        // rectangle starts at 8 and is 15 high.
        const QRectF local(p.x(), p.y() - metrics.ascent(), item.width(),
                           metrics.ascent() + metrics.descent());
        // mapRect gives the upright bounding box, so a text of 40 by 15 turned by 90 degrees is
        // logged as 15 by 40.
        texts.push_back({item.text(), item.font(), state->transform().mapRect(local)});
    }

    std::vector<RecordedText> texts;
    std::vector<QRectF> pictures;
};

QString fullTextOf(const QWidget& widget, const QString& drawn) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return label->text();
    // The ampersand marks a button's shortcut key and is not drawn as such: "&Save" appears as
    // "Save".
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return QString(button->text()).remove(QLatin1Char('&'));
    return drawn;
}

bool fullTextAvailable(QWidget& widget, const QString& full) {
    if (widget.toolTip() == full || widget.accessibleName() == full)
        return true;
    // Qt can derive an accessible name from a widget's own text even when accessibleName is unset.
    // That name may hold more than the text, so containing it is enough here, while the properties
    // above must match exactly.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&widget);
    return accessible && accessible->text(QAccessible::Name).contains(full);
}

// The widget's rectangle in the window, cut to what its parents show of it. A surface larger
// than its parent (a page in a scrolled preview) is not cut by it: what lies beyond the
// parent is scrolled away, not lost. `visible` is what the window shows of the widget.
QRectF visibleBox(const QWidget& widget, const QWidget& window, QRectF* visible = nullptr) {
    QRect box(widget.mapTo(&window, QPoint(0, 0)), widget.size());
    QRect shown = box;
    bool scrolled = false;
    const QWidget* child = &widget;
    for (const QWidget* parent = widget.parentWidget(); parent && window.isAncestorOf(parent);
         parent = parent->parentWidget()) {
        const QRect parentRect(parent->mapTo(&window, QPoint(0, 0)), parent->size());
        // Compares the widget just below this parent, not the one being measured: a label 20 px
        // high on a page of 800 px in a viewport of 300 px keeps its box uncut by the viewport,
        // because the page outgrows it. Once set, the flag holds for all outer parents too, while
        // shown goes on being cut.
        scrolled =
            scrolled || child->width() > parent->width() || child->height() > parent->height();
        if (!scrolled)
            box &= parentRect;
        shown &= parentRect;
        child = parent;
    }
    if (visible)
        *visible = shown;
    return box;
}

// The walk starts at the widget itself, so the view, its headers and its cell editors all count.
// The window is not tested, even if it is an item view.
bool insideItemView(const QWidget& widget, const QWidget& window) {
    for (const QWidget* w = &widget; w && w != &window; w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(w))
            return true;
    return false;
}

QString describe(const QRectF& r) {
    return QStringLiteral("[%1,%2 %3x%4]")
        .arg(r.x(), 0, 'f', 1)
        .arg(r.y(), 0, 'f', 1)
        .arg(r.width(), 0, 'f', 1)
        .arg(r.height(), 0, 'f', 1);
}

QString describe(const DrawnText& t) {
    return QStringLiteral("%1 \"%2\" %3 (%4 pt)")
        .arg(t.owner, t.text, describe(t.rect))
        .arg(t.font.pointSizeF());
}

} // namespace

// The engine lives as long as the recorder, so its log grows over several painters until clear()
// is called.
TextRecorder::TextRecorder(QSize size, int dotsPerInch)
    : m_size(size), m_dpi(dotsPerInch), m_engine(std::make_unique<RecordingEngine>()) {}

// Defined here because the header only declares QPaintEngine, and unique_ptr needs the complete
// type to delete it.
TextRecorder::~TextRecorder() = default;

const std::vector<RecordedText>& TextRecorder::texts() const {
    // The cast holds because the constructor creates nothing but a RecordingEngine.
    return static_cast<RecordingEngine*>(m_engine.get())->texts;
}

const std::vector<QRectF>& TextRecorder::pictures() const {
    return static_cast<RecordingEngine*>(m_engine.get())->pictures;
}

void TextRecorder::clear() {
    static_cast<RecordingEngine*>(m_engine.get())->texts.clear();
    static_cast<RecordingEngine*>(m_engine.get())->pictures.clear();
}

QPaintEngine* TextRecorder::paintEngine() const {
    return m_engine.get();
}

// Qt asks here for size and resolution; the resolution decides how many pixels a font set in
// points takes.
int TextRecorder::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        // Pixels to inches to millimetres: 96 px at 96 dpi is 25.4 mm, returned as 25.
        return qRound(m_size.width() * 25.4 / m_dpi);
    case PdmHeightMM:
        return qRound(m_size.height() * 25.4 / m_dpi);
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return m_dpi;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // The ratio 1 in the fixed-point form from which Qt reads fractional ratios; it has to
        // agree with the case above.
        return int(devicePixelRatioFScale());
    case PdmNumColors:
        return 0x7fffffff;
    case PdmDepth:
        return 32;
    }
    return 0;
}

std::vector<RecordedText> recordTexts(QSize size, int dotsPerInch,
                                      const std::function<void(QPainter&)>& paint) {
    TextRecorder recorder(size, dotsPerInch);
    {
        // The inner block ends the painter before the log is read; the return then copies it,
        // since the recorder goes away with the function.
        QPainter painter(&recorder);
        paint(painter);
    }
    return recorder.texts();
}

std::vector<DrawnText> drawnTexts(QWidget& window) {
    std::vector<DrawnText> out;
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* widget : widgets) {
        // isVisibleTo asks whether the widget would show if the window did, so a window not yet on
        // screen can be checked too.
        if (!widget->isVisibleTo(&window) || insideItemView(*widget, window))
            continue;
        QRectF visible;
        const QRectF box = visibleBox(*widget, window, &visible);
        if (visible.isEmpty())
            continue;
        // Takes the widget's own resolution so that fonts in points measure as they do on screen.
        TextRecorder recorder(widget->size().expandedTo(QSize(1, 1)), widget->logicalDpiX());
        // Empty flags leave out DrawChildren. Each child has its own turn in this loop; painted
        // here as well, its texts would be logged twice and reported as overlapping themselves.
        widget->render(&recorder, QPoint(), QRegion(), QWidget::RenderFlags());
        const QPointF offset = widget->mapTo(&window, QPoint(0, 0));
        for (const RecordedText& item : recorder.texts()) {
            // Blank runs carry nothing to read; texts scrolled out of sight are not shown.
            if (item.text.trimmed().isEmpty() || !item.rect.translated(offset).intersects(visible))
                continue;
            DrawnText drawn;
            drawn.text = item.text;
            drawn.fullText = fullTextOf(*widget, item.text);
            drawn.owner = widget->objectName().isEmpty()
                              ? QString::fromLatin1(widget->metaObject()->className())
                              : widget->objectName();
            drawn.rect = item.rect.translated(offset);
            drawn.box = box;
            drawn.fullTextAvailable = fullTextAvailable(*widget, drawn.fullText);
            drawn.font = item.font;
            out.push_back(drawn);
        }
    }
    return out;
}

QStringList textLayoutFaults(const std::vector<DrawnText>& texts) {
    // Half a pixel either way is rounding, not a fault.
    constexpr double kSlack = 0.5;
    QStringList faults;
    for (size_t a = 0; a < texts.size(); ++a) {
        const DrawnText& t = texts[a];
        // One more pixel is allowed above and below: in a box from 0 to 20, a text may reach from
        // -1.5 to 21.5.
        const QRectF allowed = t.box.adjusted(-kSlack, -kSlack - 1, kSlack, kSlack + 1);
        const bool inside = allowed.contains(t.rect);
        // A text whose full form itself ends in an ellipsis, such as "Open…", is not taken as cut,
        // because both strings are equal.
        const bool elided = t.text != t.fullText && t.text.endsWith(QChar(0x2026));
        if (!inside)
            faults << QStringLiteral("%1 leaves its box %2").arg(describe(t), describe(t.box));
        if (elided && !t.fullTextAvailable)
            faults << QStringLiteral("%1 is cut and its full text \"%2\" is not available")
                          .arg(describe(t), t.fullText);
        // Shrinking both rectangles lets neighbours share one pixel: lines at 0 to 15 and 14 to 29
        // become 0.5 to 14.5 and 14.5 to 28.5, which touch but do not intersect. Starting at a + 1
        // reports each pair once.
        const QRectF core = t.rect.adjusted(kSlack, kSlack, -kSlack, -kSlack);
        for (size_t b = a + 1; b < texts.size(); ++b) {
            const QRectF other = texts[b].rect.adjusted(kSlack, kSlack, -kSlack, -kSlack);
            if (core.intersects(other))
                faults << QStringLiteral("%1 overlaps %2").arg(describe(t), describe(texts[b]));
        }
    }
    return faults;
}

QStringList textLayoutFaults(QWidget& window) {
    return textLayoutFaults(drawnTexts(window));
}

QStringList textsBelow(const std::vector<DrawnText>& texts, double points) {
    QStringList small;
    for (const DrawnText& text : texts) {
        const double size = text.font.pointSizeF();
        // pointSizeF is -1 for a font set in pixels. The tiny tolerance keeps a font of exactly
        // the limit from being listed through rounding.
        if (size > 0 && size < points - 1e-9)
            small << QStringLiteral("%1 \"%2\" at %3 pt").arg(text.owner, text.text).arg(size);
    }
    return small;
}

} // namespace korvalo::test
