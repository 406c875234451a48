#include "render/print/PdfOutput.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace korvalo::print {

QPageLayout fullPageA4(QPageLayout::Orientation orientation) {
    return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(), QPageLayout::Millimeter,
                       QMarginsF());
}

bool writePdf(const QString& path, const QPageLayout& layout, int resolution, const QString& title,
              const PageDrawer& draw) {
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    bool drawn = false;
    {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Korvalo"));
        writer.setResolution(resolution);
        QPageLayout full = layout;
        full.setMinimumMargins(QMarginsF());
        full.setMargins(QMarginsF());
        writer.setPageLayout(full);
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            return false;
        }
        drawn = draw(painter, writer);
        painter.end();
    }
    if (!drawn) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace korvalo::print
