#pragma once

#include <QFont>
#include <QPaintDevice>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QPaintEngine;
class QPainter;
class QWidget;

namespace korvalo::test {

// One text item as the paint engine received it: its text and font, and the rectangle it
// covers on the device (left at the pen position, from its font's ascent above to its descent
// below the baseline, as wide as its advance), after the painter's whole transform.
struct RecordedText {
    QString text;
    QFont font;
    QRectF rect;
};

// A paint device of a given size and resolution whose engine draws nothing and logs every
// text item (and where pictures go). Canvases, previews and printouts are drawn on it to see what
// they write where.
class TextRecorder : public QPaintDevice {
public:
    explicit TextRecorder(QSize size, int dotsPerInch = 96);
    ~TextRecorder() override;

    const std::vector<RecordedText>& texts() const;
    // Where pictures (pixmaps, images) were drawn, after the painter's whole transform.
    const std::vector<QRectF>& pictures() const;
    void clear();
    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_size;
    int m_dpi;
    std::unique_ptr<QPaintEngine> m_engine;
};

// What one painting routine writes on a device of this size and resolution.
std::vector<RecordedText> recordTexts(QSize size, int dotsPerInch,
                                      const std::function<void(QPainter&)>& paint);

// A text a window draws, in the window's pixels.
struct DrawnText {
    QString text;     // as drawn
    QString fullText; // the widget's whole text (label, button), else the drawn text
    QString owner;    // object name of the widget that drew it
    QRectF rect;      // where it was drawn
    QRectF box;       // where it must stay: the widget's rectangle, clipped by its parents
    bool fullTextAvailable = false; // as the widget's tool tip or accessible name
    QFont font;
};

// Every text the visible widgets of `window` draw (item views excluded: their cells clip),
// each widget painted on its own through a TextRecorder and placed in window coordinates.
// Measured, not computed: it holds at any font, size or layout scale.
std::vector<DrawnText> drawnTexts(QWidget& window);

// The faults of a set of drawn texts, one readable line each: two texts whose rectangles
// intersect, and a text that leaves its box without being cut with "…" and having its full
// text available. Empty when every text can be read.
QStringList textLayoutFaults(const std::vector<DrawnText>& texts);

// drawnTexts and textLayoutFaults in one: the faults of a window as it is shown now. A
// layout at another scale is checked by calling it again after the window was rescaled.
QStringList textLayoutFaults(QWidget& window);

// The texts drawn smaller than `points` (fonts set in pixels are not judged), one line each.
QStringList textsBelow(const std::vector<DrawnText>& texts, double points);

} // namespace korvalo::test
