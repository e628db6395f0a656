/*
 * Loads and saves the map window's preferences in pairs that share a key. A call opens the
 * settings for itself and keeps nothing afterwards, so the functions can be called in any order.
 * Texts are stored as byte arrays and come back byte for byte, without passing through a character
 * conversion.
 */
#include "gui/mainwindow/UserSettings.h"

#include "gui/widgets/UserSettingsFile.h"

std::vector<TRecentFile> LoadRecentMaps() {
    QSettings Settings = OpenUserSettings();
    std::vector<TRecentFile> List;
    const int Count = Settings.beginReadArray("RecentMaps");
    // The limit counts accepted entries, so a skipped one does not take the place of a later good
    // one.
    for (int I = 0; I < Count && List.size() < RecentFileLimit; ++I) {
        Settings.setArrayIndex(I);
        TRecentFile Entry;
        Entry.FileName = Settings.value("File").toByteArray().toStdString();
        Entry.Method = Settings.value("Method", 0).toInt();
        Entry.Format = Settings.value("Format").toByteArray().toStdString();
        // A missing Method reads as 0, so an entry without a name or a method is dropped here.
        if (!Entry.FileName.empty() && Entry.Method > 0)
            List.push_back(Entry);
    }
    Settings.endArray();
    return List;
}

void SaveRecentMaps(const std::vector<TRecentFile>& List) {
    QSettings Settings = OpenUserSettings();
    // Old entries go first: saving three maps over five would otherwise leave the last two in the
    // settings.
    Settings.remove("RecentMaps");
    Settings.beginWriteArray("RecentMaps", static_cast<int>(List.size()));
    for (int I = 0; I < static_cast<int>(List.size()); ++I) {
        Settings.setArrayIndex(I);
        // Byte arrays: file names in the file system's encoding, formats in Windows-1252.
        Settings.setValue("File", QByteArray::fromStdString(List[I].FileName));
        Settings.setValue("Method", List[I].Method);
        Settings.setValue("Format", QByteArray::fromStdString(List[I].Format));
    }
    Settings.endArray();
}

std::string LoadLastMapFolder() {
    QSettings Settings = OpenUserSettings();
    // A missing key gives an empty byte array and so an empty string.
    return Settings.value("Files/LastFolder").toByteArray().toStdString();
}

void SaveLastMapFolder(const std::string& Folder) {
    QSettings Settings = OpenUserSettings();
    Settings.setValue("Files/LastFolder", QByteArray::fromStdString(Folder));
}

QByteArray LoadMainWindowGeometry() {
    QSettings Settings = OpenUserSettings();
    return Settings.value("MainWindow/Geometry").toByteArray();
}

void SaveMainWindowGeometry(const QByteArray& Geometry) {
    QSettings Settings = OpenUserSettings();
    Settings.setValue("MainWindow/Geometry", Geometry);
}

QByteArray LoadMainWindowState() {
    QSettings Settings = OpenUserSettings();
    return Settings.value("MainWindow/State").toByteArray();
}

void SaveMainWindowState(const QByteArray& State) {
    QSettings Settings = OpenUserSettings();
    Settings.setValue("MainWindow/State", State);
}
