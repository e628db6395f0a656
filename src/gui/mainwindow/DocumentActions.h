#pragma once
// The main window's file commands on the open document: new (the generation dialog),
// load, append, save, export of a picture, the recent maps, and the question before a
// changed map is dropped or the program ends. Every read goes through one load path and
// every write through one save path.
#include <QObject>
#include <QString>
#include <cstdint>
#include <string>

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
    // Reads the map named on the command line with the load entry whose mask matches its
    // name; true when a map was read.
    bool OpenStartFile(const std::string& FileName);
    // The one save path: asks for a file and a format and writes the map. True when a writer
    // ran and wrote the map; false when the dialog was cancelled, the method is unknown, the
    // export question stopped it or the writer failed.
    bool SaveMap();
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
    // Lists the recent maps in File > Recent maps.
    void FillRecentMapsMenu();
    // Puts a loaded or written file first among the recent maps (load method LoadMethod).
    void RememberMapFile(const std::string& FileName, int32_t LoadMethod);

public slots:
    // New: the generation dialog fills a fresh document; OK makes it the open map, Cancel
    // keeps the map as it was. Its "Open map..." button loads a map instead.
    void OnNewMap();
    void OnLoadMap();
    void OnAppendMap();
    void OnSaveMap();
    // Asks what to show and how large, then for a .png or .svg file, and writes the picture.
    void OnExportPicture();
    // Loads entry Index of the recent maps; a file that is gone is removed with a message.
    void OnRecentMap(int Index);

private:
    TMapDocument& Doc;
    TSettings& Settings;
    TMainForm& Window;
    // The dialogs' default extensions: set from the first format entry and kept from one
    // use to the next; the open dialog starts with the native maps' one.
    QString OpenDefaultSuffix = QStringLiteral("mgn");
    QString SaveDefaultSuffix;
};
