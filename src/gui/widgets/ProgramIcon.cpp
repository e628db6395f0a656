#include "gui/widgets/ProgramIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

QIcon ProgramIcon() {
    // Drawn here rather than by Qt's SVG icon engine, which is a plug-in a system may lack.
    QSvgRenderer Renderer(QStringLiteral(":/icons/org.orvandel.Orvandel.svg"));
    QIcon Icon;
    if (!Renderer.isValid())
        return Icon;
    for (int Size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap Picture(Size, Size);
        Picture.fill(Qt::transparent);
        QPainter Painter(&Picture);
        Renderer.render(&Painter);
        Painter.end();
        Icon.addPixmap(Picture);
    }
    return Icon;
}
