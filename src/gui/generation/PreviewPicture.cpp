/*
 * Draws a small dot map of a generated galaxy and shows it in a label, or shows the reason there
 * is none. Start creates the preview worker, Request hands it a job, and the result comes back
 * through the GUI thread's event queue to ShowResult. Whether Preview is set decides if requests
 * and results count, so both are dropped before Start and after Stop.
 */
#include "gui/generation/PreviewPicture.h"

#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "core/settings/Settings.h"
#include "gui/painting/AnsiText.h"
#include "gui/painting/MapPainter.h"

QImage PaintPreview(const TPreviewResult& Result, const TColors& Colors, int Side) {
    QImage Image(Side, Side, QImage::Format_RGB32);
    Image.fill(ColorToRgb(Colors.Background));
    // Written as a negation so that NaN is caught along with zero and negative sizes, before the
    // division below.
    if (!(Result.GalaxySize > 0))
        return Image;
    const QRgb Kinds[3] = {ColorToRgb(Colors.HomeWorld), ColorToRgb(Colors.DaughterWorld),
                           ColorToRgb(Colors.Uninhabited)};
    // Side - 1 puts a planet at the far edge on the last pixel: with Side 178, a coordinate equal
    // to GalaxySize gives 177.
    const double Unit = (Side - 1) / Result.GalaxySize;
    const int Dot = std::max(1, Side / 160);
    // Kind 0 is drawn last, so home worlds stay on top where dots overlap. With Side 178, Dot is
    // 1: they cover 3x3 pixels, the other kinds one.
    for (int Kind = 2; Kind >= 0; --Kind)
        for (const TPreviewPlanet& P : Result.Planets) {
            if (P.Kind != Kind)
                continue;
            const int X = static_cast<int>(P.X * Unit);
            // Row 0 of an image is at the top, so Y is flipped to put galaxy coordinate 0 at the
            // bottom.
            const int Y = Side - 1 - static_cast<int>(P.Y * Unit);
            const int R = Kind == 0 ? Dot : Dot - 1;
            for (int Dy = -R; Dy <= R; ++Dy)
                for (int Dx = -R; Dx <= R; ++Dx)
                    if (X + Dx >= 0 && X + Dx < Side && Y + Dy >= 0 && Y + Dy < Side)
                        Image.setPixel(X + Dx, Y + Dy, Kinds[Kind]);
        }
    return Image;
}

TPreviewPicture::TPreviewPicture(const TColors& AColors, int ASide, QWidget* Parent)
    : QLabel(Parent), Colors(AColors), Side(ASide) {
    setObjectName("PreviewPicture");
    setFixedSize(Side, Side);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setFrameShape(QFrame::StyledPanel);
}

TPreviewPicture::~TPreviewPicture() = default;

void TPreviewPicture::Start(TGeneratorHost& Host) {
    if (Preview)
        return;
    Preview = std::make_unique<TGenerationPreview>(Host, [this](TPreviewResult Result) {
        // On the worker thread: the picture is shown on the GUI thread.
        QMetaObject::invokeMethod(
            this, [this, Result = std::move(Result)] { ShowResult(Result); }, Qt::QueuedConnection);
    });
}

void TPreviewPicture::Stop() {
    Preview.reset(); // waits for a run that is going
    // A result still queued for the GUI thread will not clear this, because ShowResult returns
    // early without a Preview.
    Busy = false;
}

void TPreviewPicture::Wait() {
    if (Preview)
        Preview->Wait();
}

void TPreviewPicture::Request(const TPreviewRequest& Request) {
    if (!Preview)
        return;
    Busy = true;
    LastRequested = Request;
    Preview->Request(Request);
}

void TPreviewPicture::ShowNothing(const QString& Why) {
    setPixmap(QPixmap());
    setText(Why);
    setToolTip(Why);
}

void TPreviewPicture::ShowResult(const TPreviewResult& Result) {
    if (!Preview)
        return;                                // a result that came after the dialog ended
    Busy = !(Result.Request == LastRequested); // a newer request is on its way
    LastShown = Result.Request;
    if (Result.Problem) {
        ShowNothing(FromAnsi(*Result.Problem));
        return;
    }
    const qreal Ratio = devicePixelRatioF();
    // Painted in physical pixels to stay sharp on scaled screens: a Side of 180 at ratio 1.5 gives
    // 267.
    QImage Image = PaintPreview(Result, Colors, static_cast<int>(std::lround((Side - 2) * Ratio)));
    Image.setDevicePixelRatio(Ratio);
    setPixmap(QPixmap::fromImage(Image));
    setToolTip(QString("Preview: %1 planets of %2 races; each Generate makes a new galaxy of "
                       "the same kind")
                   .arg(Result.Planets.size())
                   .arg(Result.Request.Races));
}
