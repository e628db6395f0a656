#include "gui/painting/MapPicture.h"

#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

#include "gui/painting/MapPainter.h"

TPictureKind PictureKindOf(const QString& FileName) {
    if (FileName.endsWith(".png", Qt::CaseInsensitive))
        return TPictureKind::Png;
    if (FileName.endsWith(".svg", Qt::CaseInsensitive))
        return TPictureKind::Svg;
    return TPictureKind::Unknown;
}

bool SaveMapPicture(const QString& FileName, const TMapFrame& Frame, const TPaintOptions& Options,
                    QString& Error) {
    const TPictureKind Kind = PictureKindOf(FileName);
    if (Kind == TPictureKind::Unknown) {
        Error = FileName + ": a picture is a .png or .svg file";
        return false;
    }
    if (Frame.Width <= 0 || Frame.Height <= 0) {
        Error = "The picture needs a width and a height above 0";
        return false;
    }
    QSaveFile File(FileName);
    if (!File.open(QIODevice::WriteOnly)) {
        Error = FileName + ": " + File.errorString();
        return false;
    }
    if (Kind == TPictureKind::Png) {
        QImage Image(Frame.Width, Frame.Height, QImage::Format_RGB32);
        if (Image.isNull()) {
            Error = "Not enough memory for a picture of " + QString::number(Frame.Width) + " x " +
                    QString::number(Frame.Height) + " pixels";
            return false;
        }
        PaintMap(Image, Frame, Options);
        QImageWriter Writer(&File, "png");
        // Fast compression (Qt's ratio 0-100 is zlib's level 0-9): a map is mostly
        // background, which packs well at the lowest level.
        Writer.setCompression(20);
        if (!Writer.write(Image)) {
            Error = FileName + ": " + Writer.errorString();
            return false;
        }
    } else {
        QSvgGenerator Generator;
        Generator.setOutputDevice(&File);
        Generator.setSize(QSize(Frame.Width, Frame.Height));
        Generator.setViewBox(QRect(0, 0, Frame.Width, Frame.Height));
        Generator.setTitle("Orvandel map");
        QPainter Painter;
        if (!Painter.begin(&Generator)) {
            Error = FileName + ": the picture could not be drawn";
            return false;
        }
        PaintMapShapes(Painter, Frame, Options);
        Painter.end();
    }
    if (!File.commit()) {
        Error = FileName + ": " + File.errorString();
        return false;
    }
    return true;
}
