#pragma once
// The user's settings of the program outside any game (QSettings, organisation and
// application "Orvandel"): named here rather than taken from the application object, so that
// the program and the tests of its windows read and write the same settings.
#include <QSettings>

inline QSettings OpenUserSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Orvandel", "Orvandel");
}
