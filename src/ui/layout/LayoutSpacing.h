#pragma once

#include <QMargins>
#include <QPointer>

#include <vector>

class QLayout;
class QWidget;

namespace korvalo {

// The spacing and margins of every Qt layout under a widget as they were at scale 1, put back
// times a layout scale: layout-managed parts (frames, forms) then grow with their fonts instead
// of keeping the style's few pixels between them.
class LayoutSpacing {
public:
    // Remembers the layouts under `root` as they are now (the design, scale 1).
    void record(QWidget& root);
    bool recorded() const { return !m_layouts.empty(); }
    void apply(double scale) const;

private:
    struct Spacing {
        QPointer<QLayout> layout;
        int horizontal = 0; // or the one spacing of a box layout
        int vertical = 0;
        QMargins margins;
    };
    std::vector<Spacing> m_layouts;
};

} // namespace korvalo
