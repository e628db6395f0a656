// Orvandel: the galaxy editor's entry point. Everything it reads and writes lives under its
// working folder; the command line may name that folder and a map to open.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "core/program/ProgramArguments.h"
#include "core/program/WorkingFolder.h"
#include "gui/generation/MapGenerateFormModule.h"
#include "gui/mainwindow/MainWindowFormModule.h"
#include "gui/mainwindow/Program.h"
#include "gui/painting/AnsiText.h"
#include "gui/widgets/DialogHooks.h"
#include "gui/widgets/ProgramIcon.h"

namespace {

// With ORVANDEL_STARTUP_PROBE set, prints how long the program took to show the generation
// dialog, measured from the start of main.
class TStartupProbe : public QObject {
public:
    explicit TStartupProbe(const QElapsedTimer& AClock) : Clock(AClock) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Show) {
            std::fprintf(stderr, "startup to generation dialog: %.1f ms\n",
                         static_cast<double>(Clock.nsecsElapsed()) / 1e6);
            Watched->removeEventFilter(this);
        }
        return false;
    }

private:
    const QElapsedTimer& Clock;
};

} // namespace

// --help and --version answer before the windowing system starts, so they need no display.
// Qt's own options are taken out by QApplication before the rest is read.
static bool AnswersAtOnce(int argc, char** argv) {
    for (int I = 1; I < argc; ++I) {
        const std::string Argument = argv[I];
        if (Argument == "--")
            return false;
        if (Argument == "--help" || Argument == "-h") {
            std::fputs(ProgramHelpText, stdout);
            return true;
        }
        if (Argument == "--version") {
            std::printf("orvandel %s\n", ORVANDEL_VERSION);
            return true;
        }
    }
    return false;
}

int main(int argc, char** argv) {
    QElapsedTimer Clock;
    Clock.start();
    if (AnswersAtOnce(argc, argv))
        return 0;
    QApplication Application(argc, argv);
    QApplication::setOrganizationName("Orvandel");
    QApplication::setApplicationName("Orvandel");
    QApplication::setApplicationVersion(ORVANDEL_VERSION);
    // The desktop entry's id, so that docks and taskbars join the window to its launcher.
    QApplication::setDesktopFileName("org.orvandel.Orvandel");
    QApplication::setWindowIcon(ProgramIcon());

    TProgramArguments Arguments;
    try {
        std::vector<std::string> Words;
        for (const QString& Word : QApplication::arguments().mid(1))
            Words.push_back(QFile::encodeName(Word).toStdString());
        Arguments = ParseProgramArguments(Words);
    } catch (const EProgramArgumentsError& Error) {
        std::fprintf(stderr, "orvandel: %s\n", Error.what());
        std::fputs(ProgramHelpText, stderr);
        return 2;
    }

    // The program exists from a successful start-up until the event loop has ended.
    std::unique_ptr<TProgram> Program;
    std::string Error;
    try {
        const TSettingsPlace Place = PrepareWorkingFolder(WorkingFolderInputs(Arguments.AppDir));
        if (!Place.Folder.empty())
            Program = std::make_unique<TProgram>(Place);
    } catch (const std::exception& Failure) {
        Error = Failure.what();
    }
    if (!Program) {
        ShowMessageBox(nullptr, QMessageBox::Critical, "Orvandel - Error", FromAnsi(Error),
                       QMessageBox::Ok);
        return 1;
    }
    TMainForm& Window = Program->MainWindow();
    if (!Arguments.File.empty())
        Window.SetStartFile(Arguments.File);
    TStartupProbe Probe(Clock);
    if (std::getenv("ORVANDEL_STARTUP_PROBE"))
        Window.GenerateForm->installEventFilter(&Probe);
    Window.show();
    const int Result = Application.exec();
    Program.reset();
    return Result;
}
