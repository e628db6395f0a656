#include "gui/mainwindow/ViewPreferences.h"

#include <QSettings>

namespace {

// Named here rather than taken from the application object, so that the program and the
// tests of its windows read and write the same settings.
const char* const Organisation = "Orvandel";
const char* const Application = "Orvandel";

} // namespace

TPaintOptions LoadViewPreferences() {
    const QSettings Settings(QSettings::NativeFormat, QSettings::UserScope, Organisation,
                             Application);
    TPaintOptions Options;
    Options.ColourByRace = Settings.value("View/ColourByRace", false).toBool();
    Options.Smooth = Settings.value("View/SmoothDrawing", false).toBool();
    return Options;
}

void SaveViewPreferences(const TPaintOptions& Options) {
    QSettings Settings(QSettings::NativeFormat, QSettings::UserScope, Organisation, Application);
    Settings.setValue("View/ColourByRace", Options.ColourByRace);
    Settings.setValue("View/SmoothDrawing", Options.Smooth);
}
