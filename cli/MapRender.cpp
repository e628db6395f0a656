#include "MapRender.h"

#include <QFile>
#include <QGuiApplication>
#include <QtGlobal>
#include <cstdlib>
#include <memory>

#include "core/view/MapFrame.h"
#include "gui/painting/MapPicture.h"

namespace {

QtMessageHandler PreviousHandler = nullptr;

// Qt's note that XDG_RUNTIME_DIR is not set says nothing about the picture and came with
// every render: it is left out; every other message passes.
void QuietHandler(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
    if (Message.contains("XDG_RUNTIME_DIR"))
        return;
    if (PreviousHandler)
        PreviousHandler(Type, Context, Message);
}

} // namespace

bool RenderMapPicture(const std::string& Output, int Width, int Height,
                      const TPaintOptions& Options, std::string& Error) {
    // The painter needs Qt's font and image system, not a screen: the offscreen platform.
    std::unique_ptr<QGuiApplication> Application;
    if (!QGuiApplication::instance()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int Argc = 1;
        static char Name[] = "orvandel-cli";
        static char* Argv[] = {Name, nullptr};
        PreviousHandler = qInstallMessageHandler(QuietHandler);
        Application = std::make_unique<QGuiApplication>(Argc, Argv);
    }
    QString Reason;
    if (SaveMapPicture(QFile::decodeName(QByteArray::fromStdString(Output)),
                       WholeGalaxyFrame(Width, Height), Options, Reason))
        return true;
    Error = QFile::encodeName(Reason).toStdString();
    return false;
}
