#include "render/chart/LinePixels.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstdlib>

namespace korvalo::chart {

namespace {

// Rows of a learnt line: more than any device the engine draws on has.
constexpr int kMaxRows = 1 << 15;

} // namespace

const std::vector<RowSpan>* LinePixels::columns(int dx, int dy) {
    if (dx < 1 || dx > kMaxColumns || std::abs(dy) > kMaxRows)
        return nullptr;
    const int64_t key = (static_cast<int64_t>(dy) << 8) | dx;
    auto found = m_shapes.find(key);
    if (found == m_shapes.end())
        found = m_shapes.emplace(key, learn(dx, dy)).first;
    return found->second.described ? &found->second.columns : nullptr;
}

LinePixels::Shape LinePixels::learn(int dx, int dy) {
    // The line with a pixel of room on every side, drawn as the curves are drawn.
    const int startRow = dy < 0 ? -dy + 1 : 1;
    QImage image(dx + 3, std::abs(dy) + 3, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        QPen pen(Qt::black);
        pen.setWidth(1);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawLine(QPointF(1.5, startRow + 0.5), QPointF(1.5 + dx, startRow + dy + 0.5));
    }
    Shape shape;
    shape.columns.resize(dx + 1);
    for (int x = 0; x < image.width(); ++x) {
        RowSpan span;
        bool broken = false;
        for (int y = 0; y < image.height(); ++y) {
            if (qAlpha(image.pixel(x, y)) == 0)
                continue;
            const int row = y - startRow;
            if (span.empty())
                span = {row, row};
            else if (row == span.last + 1)
                span.last = row;
            else
                broken = true;
        }
        // A line keeps to its points' columns, and to their rows but for a pixel of rounding
        // (a short rising line lands a row low); other lines are not described.
        const bool inside = x >= 1 && x <= dx + 1;
        const bool between = span.empty() || (span.first >= std::min(0, dy) - kRowSlack &&
                                              span.last <= std::max(0, dy) + kRowSlack);
        if (broken || (!inside && !span.empty()) || !between)
            return {};
        if (inside)
            shape.columns[x - 1] = span;
    }
    shape.described = true;
    return shape;
}

} // namespace korvalo::chart
