#include "MapRender.h"

#include <QFile>
#include <QGuiApplication>
#include <QtGlobal>
#include <cstdlib>
#include <memory>
#include <optional>

#include "core/settings/Settings.h"
#include "core/view/MapFrame.h"
#include "gui/painting/MapPicture.h"

namespace {

// Qt's message handler is a plain function without a context, so the handler it replaced
// can only be kept here; it is set while a render's own application lives.
QtMessageHandler PreviousHandler = nullptr;

// Qt's note that XDG_RUNTIME_DIR is not set says nothing about the picture and came with
// every render: it is left out; every other message passes.
void QuietHandler(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
    if (Message.contains("XDG_RUNTIME_DIR"))
        return;
    if (PreviousHandler)
        PreviousHandler(Type, Context, Message);
}

// The quiet handler for the life of the render's application; the one before it afterwards.
class TQuietMessages {
public:
    TQuietMessages() { PreviousHandler = qInstallMessageHandler(QuietHandler); }
    ~TQuietMessages() {
        qInstallMessageHandler(PreviousHandler);
        PreviousHandler = nullptr;
    }
    TQuietMessages(const TQuietMessages&) = delete;
    TQuietMessages& operator=(const TQuietMessages&) = delete;
};

} // namespace

TResult<void> RenderMapPicture(const TMapDocument& Doc, const TSettings& Settings,
                               const std::string& Output, const std::string& Format, int Width,
                               int Height, const TPaintOptions& Options,
                               const TFairness* Fairness) {
    // The painter needs Qt's font and image system, not a screen: the offscreen platform.
    // The application keeps Argc and Argv: they outlive it.
    int Argc = 1;
    char Name[] = "orvandel-cli";
    char* Argv[] = {Name, nullptr};
    std::optional<TQuietMessages> Messages;
    std::unique_ptr<QGuiApplication> Application;
    if (!QGuiApplication::instance()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        Messages.emplace();
        Application = std::make_unique<QGuiApplication>(Argc, Argv);
    }
    // The whole galaxy has no picked planets: no distance line.
    const QString FileName = QFile::decodeName(QByteArray::fromStdString(Output));
    const TPictureKind Kind = Format.empty() ? PictureKindOf(FileName)
                                             : PictureKindOf("." + QString::fromStdString(Format));
    const TResult<void, QString> Saved =
        SaveMapPictureAs(Doc, FileName, Kind, WholeGalaxyFrame(Doc, Width, Height), Settings.Colors,
                         Options, {}, Fairness);
    if (!Saved)
        return Failure(QFile::encodeName(Saved.Error()).toStdString());
    return {};
}

extern "C" __attribute__((visibility("default"))) TRenderMapPicture OrvandelCliRenderEntry() {
    return &RenderMapPicture;
}
