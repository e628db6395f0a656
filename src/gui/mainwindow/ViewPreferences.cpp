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

bool LoadFairnessOverlay() {
    const QSettings Settings(QSettings::NativeFormat, QSettings::UserScope, Organisation,
                             Application);
    return Settings.value("View/FairnessOverlay", false).toBool();
}

void SaveFairnessOverlay(bool Shown) {
    QSettings Settings(QSettings::NativeFormat, QSettings::UserScope, Organisation, Application);
    Settings.setValue("View/FairnessOverlay", Shown);
}

namespace {

double LimitValue(const QSettings& Settings, const char* Key, double Default) {
    bool Ok = false;
    const double Value = Settings.value(Key, Default).toDouble(&Ok);
    return Ok && Value >= 0 && Value <= 1000 ? Value : Default;
}

} // namespace

TFairnessLimits LoadFairnessLimits() {
    const QSettings Settings(QSettings::NativeFormat, QSettings::UserScope, Organisation,
                             Application);
    const TFairnessLimits Defaults;
    return {LimitValue(Settings, "Fairness/ResourceLimit", Defaults.Resources),
            LimitValue(Settings, "Fairness/RivalLimit", Defaults.NearestRival)};
}

void SaveFairnessLimits(const TFairnessLimits& Limits) {
    QSettings Settings(QSettings::NativeFormat, QSettings::UserScope, Organisation, Application);
    Settings.setValue("Fairness/ResourceLimit", Limits.Resources);
    Settings.setValue("Fairness/RivalLimit", Limits.NearestRival);
}
