/*
 * Loads and saves the view preferences, opening the user's settings anew in each function, so
 * nothing is cached between calls. Each load reads the keys its save writes, and a missing key
 * gives the default.
 */
#include "gui/mainwindow/ViewPreferences.h"

#include "gui/widgets/UserSettingsFile.h"

TPaintOptions LoadViewPreferences() {
    const QSettings Settings = OpenUserSettings();
    // Fields without a key here, such as HideUnowned, keep the defaults they are built with.
    TPaintOptions Options;
    Options.ColourByRace = Settings.value("View/ColourByRace", false).toBool();
    Options.Smooth = Settings.value("View/SmoothDrawing", false).toBool();
    return Options;
}

void SaveViewPreferences(const TPaintOptions& Options) {
    QSettings Settings = OpenUserSettings();
    Settings.setValue("View/ColourByRace", Options.ColourByRace);
    Settings.setValue("View/SmoothDrawing", Options.Smooth);
}

bool LoadFairnessOverlay() {
    const QSettings Settings = OpenUserSettings();
    return Settings.value("View/FairnessOverlay", false).toBool();
}

void SaveFairnessOverlay(bool Shown) {
    QSettings Settings = OpenUserSettings();
    Settings.setValue("View/FairnessOverlay", Shown);
}

namespace {

double LimitValue(const QSettings& Settings, const char* Key, double Default) {
    bool Ok = false;
    const double Value = Settings.value(Key, Default).toDouble(&Ok);
    // Text that is no number clears Ok, and a NaN fails the comparisons; both give Default. 0 and
    // 1000 are accepted, 1000.5 is not.
    return Ok && Value >= 0 && Value <= 1000 ? Value : Default;
}

} // namespace

TFairnessLimits LoadFairnessLimits() {
    const QSettings Settings = OpenUserSettings();
    const TFairnessLimits Defaults;
    return {LimitValue(Settings, "Fairness/ResourceLimit", Defaults.Resources),
            LimitValue(Settings, "Fairness/RivalLimit", Defaults.NearestRival)};
}

void SaveFairnessLimits(const TFairnessLimits& Limits) {
    QSettings Settings = OpenUserSettings();
    Settings.setValue("Fairness/ResourceLimit", Limits.Resources);
    Settings.setValue("Fairness/RivalLimit", Limits.NearestRival);
}
