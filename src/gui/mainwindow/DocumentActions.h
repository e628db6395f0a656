#pragma once
// The main window's file commands on the open document: new (the generation dialog),
// load, append, save, export of a picture, the recent maps, and the question before a
// changed map is dropped or the program ends. Every read goes through one load path and
// every write through one save path.
#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "core/mapfiles/FormatSelection.h"
#include "gui/widgets/DialogHooks.h"

class TExportPictureForm;
class TMainForm;
class TMapDocument;
class TSettings;

class TDocumentActions : public QObject {
    Q_OBJECT
public:
    TDocumentActions(TMapDocument& Doc, TSettings& Settings, TMainForm& Window);

    TExportPictureForm* ExportPictureForm = nullptr; // made on first use

    // The one load path: reads FileName with load method Method, replacing the map or
    // appended to it; shows the reader's warnings and why it failed, remembers a loaded
    // file among the recent maps, and (unless Append) shows the whole galaxy. True when the
    // map was read.
    bool LoadFile(int32_t Method, const std::string& FileName, bool Append);
    // Reads a map named on the command line or dropped on the window with the load entry
    // whose mask matches its name, or as a native map when it starts like one; true when a
    // map was read.
    bool OpenStartFile(const std::string& FileName);
    // Save: a map that belongs to a native file is written there, in its format, without a
    // dialog; any other map goes to SaveMapAs. True when the map was written.
    bool SaveMap();
    // Save as: asks for a file and a format, starting at the map's own file (a new map: the
    // last folder used and the game's name), and writes the map. The one save path with
    // SaveMap. True when a writer ran and wrote the map; false when the dialog was cancelled,
    // the method is unknown, the export question stopped it or the writer failed.
    bool SaveMapAs();
    // Asks for a file (the open dialog) and loads it as the Load command does after its
    // question; the view shows the whole galaxy even when the dialog was cancelled.
    void ChooseAndLoad();

    // "Map was changed - save it ?" with Yes, No, Cancel; false when the command must stop
    // (Cancel, or Yes without a save of the whole map).
    bool AskSaveChanges(const QString& Caption);
    // Before a command that drops the map: AskSaveChanges("Orvandel") when a changed map is
    // present; false when the command must stop (also after a failed save, shown).
    bool MayDropMap();
    // The quit question: a changed map is offered for saving. False when the program must
    // stay open: the answer was Cancel, or Yes and the map was not saved whole. Without
    // CanCancel (the program is being stopped) there is no Cancel and the answer is true.
    bool MayQuit(bool CanCancel);
    // Before an export (save method 2 or 3): when the check finds what the files would
    // leave out or could not read back, asks "Renumber planets / Save anyway / Cancel",
    // naming it. False when nothing may be written; Renumber renumbers first (one step).
    bool ConfirmExport(int32_t Method);

    // The file dialog request of the load (Save false) or save command, before it runs.
    TFileDialogRequest PrepareFileDialog(bool Save);
    // The folder the file dialogs start in: the last one used, else the user's documents
    // (working in the per-user folder) or the working folder's Maps.
    std::string StartFolder() const;
    // Lists the recent maps in File > Recent maps.
    void FillRecentMapsMenu();
    // Puts the map's own file first among the recent maps.
    void RememberDocumentFile();

public slots:
    // New: the generation dialog fills a fresh document; OK makes it the open map, Cancel
    // keeps the map as it was. Its "Open map..." button loads a map instead.
    void OnNewMap();
    void OnLoadMap();
    void OnAppendMap();
    void OnSaveMap();
    void OnSaveMapAs();
    // A file dropped on the window: the Load command's question, then the file is read as
    // one named on the command line.
    void OnDroppedFile(const QString& Path);
    // Asks what to show and how large, then for a .png or .svg file, and writes the picture.
    void OnExportPicture();
    // Loads entry Index of the recent maps; a file that is gone is removed with a message.
    void OnRecentMap(int Index);

private:
    // Runs the open dialog; the file chosen and its load method, or none (cancelled, or no
    // format for the file, shown).
    std::optional<TChosenMapFile> AskForMapToRead();
    // Writes the map with save method Method to FileName and shows why it failed.
    bool WriteMap(int32_t Method, const std::string& FileName);

    TMapDocument& Doc;
    TSettings& Settings;
    TMainForm& Window;
    // The dialogs' default extensions: set from the first format entry and kept from one
    // use to the next; the open dialog starts with the native maps' one.
    QString OpenDefaultSuffix = QStringLiteral("mgn");
    QString SaveDefaultSuffix;
};
