// Orvandel: the galaxy editor's entry point. It takes no command-line arguments: everything
// it reads and writes lives under the working folder.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <cstdio>
#include <cstdlib>

#include "generation/MapGenerateFormModule.h"
#include "mainwindow/AnsiText.h"
#include "mainwindow/DialogHooks.h"
#include "mainwindow/MainWindowFormModule.h"
#include "mainwindow/Program.h"

namespace {

// With ORVANDEL_STARTUP_PROBE set, prints how long the program took to show the generation
// dialog, measured from the start of main.
class TStartupProbe : public QObject {
public:
    explicit TStartupProbe(const QElapsedTimer& Clock) : Clock(Clock) {}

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

int main(int argc, char** argv) {
    QElapsedTimer Clock;
    Clock.start();
    QApplication Application(argc, argv);

    std::string Error;
    if (!StartProgram("", Error)) {
        ShowMessageBox(nullptr, QMessageBox::Critical, "Orvandel - Error", FromAnsi(Error),
                       QMessageBox::Ok);
        return 1;
    }
    CreateForms();
    TStartupProbe Probe(Clock);
    if (std::getenv("ORVANDEL_STARTUP_PROBE"))
        MapGenerateForm->installEventFilter(&Probe);
    MainForm->show();
    const int Result = Application.exec();
    StopProgram();
    return Result;
}
