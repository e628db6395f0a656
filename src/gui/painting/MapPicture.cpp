/*
 * Turns a map frame into the bytes of a PNG or SVG picture and stores them under a file name. The
 * name's extension, or the caller, settles the kind; unusable requests are refused, and the
 * picture is then painted into a byte buffer, with the fairness overlay on top when one is given.
 * The target file is touched only by the last step, once the buffer is complete, so a failure
 * while painting or encoding leaves it as it was.
 */
#include "gui/painting/MapPicture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgGenerator>

#include "core/rules/FileAccess.h"
#include "gui/painting/FairnessOverlay.h"
#include "gui/painting/MapPainter.h"

namespace {

// Only Smooth is taken over from the map's options; the overlay's other options keep their
// defaults.
TFairnessOverlayOptions OverlayOptions(const TPaintOptions& Options) {
    TFairnessOverlayOptions Overlay;
    Overlay.Smooth = Options.Smooth;
    return Overlay;
}

} // namespace

// Only the end of the name counts: "map.PNG" gives Png, "map.png.txt" gives Unknown.
TPictureKind PictureKindOf(const QString& FileName) {
    if (FileName.endsWith(".png", Qt::CaseInsensitive))
        return TPictureKind::Png;
    if (FileName.endsWith(".svg", Qt::CaseInsensitive))
        return TPictureKind::Svg;
    return TPictureKind::Unknown;
}

TResult<void, QString> SaveMapPicture(const TMapDocument& Doc, const QString& FileName,
                                      const TMapFrame& Frame, const TColors& Colors,
                                      const TPaintOptions& Options, const TDistanceLine& Line,
                                      const TFairness* Fairness) {
    return SaveMapPictureAs(Doc, FileName, PictureKindOf(FileName), Frame, Colors, Options, Line,
                            Fairness);
}

TResult<void, QString> SaveMapPictureAs(const TMapDocument& Doc, const QString& FileName,
                                        TPictureKind Kind, const TMapFrame& Frame,
                                        const TColors& Colors, const TPaintOptions& Options,
                                        const TDistanceLine& Line, const TFairness* Fairness) {
    if (Kind == TPictureKind::Unknown)
        return Failure(FileName + ": a picture is a .png or .svg file");
    if (Frame.Width <= 0 || Frame.Height <= 0)
        return Failure(QString("The picture needs a width and a height above 0"));
    // Painted into memory first, then written through the map files' safe replacement: only
    // a regular file is replaced, it keeps its owner and mode, and it is synced and renamed.
    QByteArray Bytes;
    // The buffer writes into Bytes without owning it, so Bytes is declared first and outlives it.
    QBuffer File(&Bytes);
    File.open(QIODevice::WriteOnly);
    if (Kind == TPictureKind::Png) {
        QImage Image(Frame.Width, Frame.Height, QImage::Format_RGB32);
        // QImage reports a failed allocation as a null image, which could not be painted on.
        if (Image.isNull())
            return Failure("Not enough memory for a picture of " + QString::number(Frame.Width) +
                           " x " + QString::number(Frame.Height) + " pixels");
        PaintMap(Image, Doc, Frame, Colors, Options, Line);
        if (Fairness) {
            // The painter lives in this block only, so it has let go of the image before the
            // writer reads it.
            QPainter Painter(&Image);
            PaintFairnessOverlay(Painter, Doc, Frame, Colors, *Fairness, OverlayOptions(Options));
        }
        QImageWriter Writer(&File, "png");
        // Fast compression (Qt's ratio 0-100 is zlib's level 0-9): a map is mostly
        // background, which packs well at the lowest level.
        Writer.setCompression(20);
        if (!Writer.write(Image))
            return Failure(FileName + ": " + Writer.errorString());
    } else {
        QSvgGenerator Generator;
        Generator.setOutputDevice(&File);
        // Size and view box are equal, so one drawing unit is one pixel of the frame, as in the
        // PNG.
        Generator.setSize(QSize(Frame.Width, Frame.Height));
        Generator.setViewBox(QRect(0, 0, Frame.Width, Frame.Height));
        Generator.setTitle("Orvandel map");
        QPainter Painter;
        if (!Painter.begin(&Generator))
            return Failure(FileName + ": the picture could not be drawn");
        PaintMapShapes(Painter, Doc, Frame, Colors, Options, Line);
        if (Fairness)
            PaintFairnessOverlay(Painter, Doc, Frame, Colors, *Fairness, OverlayOptions(Options));
        // The generator writes its document to the buffer when painting ends, so this must come
        // before the buffer is closed and Bytes is read.
        Painter.end();
    }
    File.close();
    std::error_code Reason;
    if (!SaveFileSafely(QFile::encodeName(FileName).toStdString(),
                        std::string_view(Bytes.constData(), static_cast<size_t>(Bytes.size())),
                        &Reason))
        return Failure(FileName + ": " + QString::fromStdString(Reason.message()));
    return {};
}
