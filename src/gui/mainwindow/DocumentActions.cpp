/*
 * Carries out the window's file commands: opening, appending, saving, new maps, picture export and
 * the recent maps. Reading ends in LoadFile and map writing in WriteMap; both take a method number
 * and a file name, report failures themselves and refresh the menus. LoadFile does not ask about
 * unsaved changes, so commands that replace the map ask first, through AskSaveChanges or
 * MayDropMap. File names are byte strings for the core and QStrings for the dialogs, with
 * FileNameOf and PathOf between them. SaveMap and WriteMap let exceptions through to their
 * callers.
 */
#include "gui/mainwindow/DocumentActions.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <exception>
#include <optional>
#include <vector>

#include "core/check/ExportCheck.h"
#include "core/document/MapDocument.h"
#include "core/editing/MapEdits.h"
#include "core/map/MapStore.h"
#include "core/mapfiles/FormatSelection.h"
#include "core/mapfiles/MapFileResult.h"
#include "core/mapfiles/MapFormats.h"
#include "core/program/DialogFolders.h"
#include "core/program/RecentFiles.h"
#include "core/program/WorkingFolder.h"
#include "core/settings/Settings.h"
#include "core/view/MapFrame.h"
#include "gui/generation/MapGenerateFormModule.h"
#include "gui/mainwindow/AutoSave.h"
#include "gui/mainwindow/ExportPictureFormModule.h"
#include "gui/mainwindow/MainActions.h"
#include "gui/mainwindow/MainWindowFormModule.h"
#include "gui/mainwindow/MapCanvas.h"
#include "gui/mainwindow/ProblemsPanel.h"
#include "gui/mainwindow/UserSettings.h"
#include "gui/painting/AnsiText.h"
#include "gui/painting/MapPainter.h"
#include "gui/painting/MapPicture.h"

namespace {

const QString ChangedQuestion = QStringLiteral("Map was changed - save it ?");
constexpr int32_t NativeMethod = 1; // the save method of the native map file

// "Maps/t0.rep: No space left on device": file names and the system's reasons are in
// the file system's encoding.
QString ErrorDetail(const TMapFileError& Error) {
    return QFile::decodeName(QByteArray::fromStdString(Error.Text()));
}

TFormatDirection DirectionOf(bool Save) {
    return Save ? TFormatDirection::Save : TFormatDirection::Load;
}

std::string FileNameOf(const QString& Path) {
    // Encodes the way PathOf decodes: names passed to the core must go through this and not
    // through FromAnsi's encoding, which is for map texts.
    return QFile::encodeName(Path).toStdString();
}

QString PathOf(const std::string& FileName) {
    return QFile::decodeName(QByteArray::fromStdString(FileName));
}

// The folder of a file chosen in a dialog is where the next dialog starts.
void RememberFolderOf(const QString& FileName) {
    SaveLastMapFolder(FolderOfFile(FileNameOf(FileName)));
}

// The warnings a reader gave, each in its message box, before the load's own message.
void ShowLoaderWarnings(TMainForm& Window, const TMapFileError& Error) {
    for (const TMapWarning& Warning : Error.Warnings)
        Window.Message(QMessageBox::Warning, "Orvandel - Warning", FromAnsi(Warning.Text),
                       QMessageBox::Ok, FromAnsi(Warning.Detail));
}

// The export question naming Findings: Yes (Renumber planets, offered only when it helps),
// Save (Save anyway) or Cancel.
QMessageBox::StandardButton AskAboutExport(QWidget* Parent, const TMapDocument& Doc,
                                           const std::vector<TMapProblem>& Findings,
                                           TExportTarget Target) {
    TMessageRequest Question;
    Question.Icon = QMessageBox::Warning;
    Question.Caption = "Orvandel - Warning";
    Question.Text = FromAnsi(ExportWarning(Doc, Findings, Target));
    Question.Buttons = QMessageBox::Save | QMessageBox::Cancel;
    Question.ButtonTexts = {{QMessageBox::Save, "Save anyway"}};
    // The Yes button exists only when renumbering helps, so ConfirmExport can take that answer as
    // the order to renumber without testing again.
    if (RenumberingHelps(Findings)) {
        Question.Buttons |= QMessageBox::Yes;
        Question.ButtonTexts.push_back({QMessageBox::Yes, "Renumber planets"});
    }
    // Cancel is the default, so a hasty Enter does not export a map with findings.
    Question.DefaultButton = QMessageBox::Cancel;
    return ShowMessageRequest(Parent, Question);
}

} // namespace

TDocumentActions::TDocumentActions(TMapDocument& ADoc, TSettings& ASettings, TMainForm& AWindow)
    : QObject(&AWindow), Doc(ADoc), Settings(ASettings), Window(AWindow) {}

bool TDocumentActions::LoadFile(int32_t Method, const std::string& FileName, bool Append) {
    // Two kinds of failure come back: no outcome at all for an unknown method number, and an
    // outcome that is not Done when the file could not be read.
    const std::optional<TMapLoadOutcome> Outcome =
        LoadMapWithMethod(Doc, Settings, Method, FileName, Append);
    const bool Read = Outcome && Outcome->Done();
    // An appended file does not take the place of the map's own file, so it is not entered in the
    // recent maps.
    if (Read && !Append)
        RememberDocumentFile();
    // Warnings are shown after a successful load too, not only beside an error.
    if (Outcome)
        ShowLoaderWarnings(Window, Outcome->Error);
    if (!Outcome)
        Window.Message(QMessageBox::Warning, "Orvandel - Warning",
                       "Incorrect number of loading method !", QMessageBox::Ok);
    else if (!Read)
        Window.ShowError("Error encounter while loading map !", ErrorDetail(Outcome->Error),
                         QMessageBox::Warning);
    Window.UpdateMenus();
    // Appending keeps the view where the user was working; a load starts from a fresh one, even
    // when it failed.
    if (!Append)
        Window.MapCanvas->ResetView();
    Window.MapCanvas->update();
    return Read;
}

// Finds the method from the file name and loads. It asks nothing about unsaved changes: a caller
// that may hold a modified map, such as OnDroppedFile, has to do so first.
bool TDocumentActions::OpenStartFile(const std::string& FileName) {
    try {
        const int32_t Method =
            SelectMethod(ReadFormatEntries(Settings.Definitions(), TFormatDirection::Load),
                         TFormatDirection::Load, FileName, std::nullopt);
        return LoadFile(Method, FileName, false);
    } catch (const EFormatSelectionError& Error) {
        // No method is given here, so the file name matched no entry: list the entries.
        Window.Message(QMessageBox::Warning, "Orvandel - Warning",
                       FromAnsi(NoMatchingFormatText(Error)), QMessageBox::Ok);
    } catch (const std::exception& Error) {
        Window.ShowError(Error);
    }
    // Reached only after an exception; otherwise LoadFile has refreshed the menus itself.
    Window.UpdateMenus();
    return false;
}

// Only gathers what the choice depends on: the last folder used, the working folder and whether it
// is the user's, and the documents folder. DialogStartFolder makes the choice.
std::string TDocumentActions::StartFolder() const {
    TDialogFolderInputs Inputs;
    Inputs.LastFolder = LoadLastMapFolder();
    Inputs.AppDir = Settings.AppDir();
    Inputs.UserWorkingFolder = IsUserWorkingFolder(Settings.AppDir(), WorkingFolderInputs({}));
    Inputs.DocumentsFolder =
        FileNameOf(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    return DialogStartFolder(Inputs);
}

TFileDialogRequest TDocumentActions::PrepareFileDialog(bool Save) {
    TFileDialogRequest Request;
    Request.Save = Save;
    Request.Title = Save ? "Save map" : "Open map";
    // A reference, not a copy: the suffix found in the loop below is stored in the member for this
    // direction. It is used again by a later dialog whose list has no entry with index 1.
    QString& DefaultSuffix = Save ? SaveDefaultSuffix : OpenDefaultSuffix;
    Request.DefaultSuffix = DefaultSuffix;
    // The method number is read again when a file is confirmed.
    const std::vector<TFormatEntry> Entries =
        ReadFormatEntries(Settings.Definitions(), DirectionOf(Save));
    if (Save) {
        // Saving takes folder, name and type from a proposal made for the current map; opening
        // just starts with the first type and no name.
        const TSaveProposal Proposal = ProposeSaveFile(
            Entries, Doc.File(), FileNameOf(FromAnsi(Doc.GameName())), StartFolder());
        Request.Directory = PathOf(Proposal.Folder);
        Request.FileName = PathOf(Proposal.FileName);
        Request.FilterIndex = Proposal.FilterIndex;
    } else {
        Request.Directory = PathOf(StartFolder());
        Request.FilterIndex = 1;
    }
    // An entry "Map" with the mask "*.aaa;*.bbb" becomes the filter "Map (*.aaa *.bbb)". Filters
    // and Suffixes get one item each per entry, so the same index fits both.
    for (const TFormatEntry& Entry : Entries) {
        const QString Mask = FromAnsi(Entry.Mask);
        const QString Description = FromAnsi(Entry.Description);
        const QString Suffix = FromAnsi(MaskExtension(Entry.Mask));
        if (Entry.Index == 1)
            Request.DefaultSuffix = DefaultSuffix = Suffix;
        // Qt separates the patterns of one filter with blanks, the entries with ";".
        Request.Filters << Description + " (" + QString(Mask).replace(';', ' ') + ")";
        Request.Suffixes << Suffix;
    }
    // A name typed with another type's extension chooses that type; "All files" stays.
    const int TypeCount = static_cast<int>(Entries.size());
    // The function runs while the dialog is open, after this method has returned, so it holds its
    // own copy of Entries. With 3 types, a Chosen of 4 is "All files" and gives 0.
    Request.FilterForName = [Entries, TypeCount](const QString& Typed, int Chosen) {
        return Chosen > TypeCount ? 0 : EntryForTypedName(Entries, Chosen, FileNameOf(Typed));
    };
    // Any file can be opened: one no mask matches is read by its content.
    if (!Save) {
        // Added after the loop, so its number is one past the last type. The empty suffix keeps
        // both lists the same length.
        Request.Filters << "All files (*)";
        Request.Suffixes << QString();
    }
    return Request;
}

std::optional<TChosenMapFile> TDocumentActions::AskForMapToRead() {
    TFileDialogRequest Request = PrepareFileDialog(false);
    if (!RunFileDialog(&Window, Request))
        return std::nullopt;
    // The folder is remembered as soon as the dialog is confirmed, whether or not the file can be
    // read later.
    RememberFolderOf(Request.FileName);
    const std::vector<TFormatEntry> Entries =
        ReadFormatEntries(Settings.Definitions(), TFormatDirection::Load);
    std::optional<TFormatEntry> Chosen; // none: "All files"
    // FilterIndex counts from 1: with 5 entries, 2 takes Entries[1], while 6 is "All files" and
    // leaves Chosen empty.
    if (Request.FilterIndex >= 1 && Request.FilterIndex <= static_cast<int>(Entries.size()))
        Chosen = Entries[Request.FilterIndex - 1];
    try {
        return ChooseLoadFile(Entries, Chosen, FileNameOf(Request.FileName),
                              FileNameOf(Request.DefaultSuffix));
    } catch (const EFormatSelectionError& Error) {
        Window.Message(QMessageBox::Warning, "Orvandel - Warning",
                       FromAnsi(NoMatchingFormatText(Error)), QMessageBox::Ok);
        return std::nullopt;
    }
}

// Asks nothing about unsaved changes; OnLoadMap and OnNewMap do so before they call it.
void TDocumentActions::ChooseAndLoad() {
    if (const std::optional<TChosenMapFile> Chosen = AskForMapToRead())
        LoadFile(Chosen->Method, Chosen->FileName, false);
    Window.MapCanvas->ResetView();
}

void TDocumentActions::OnLoadMap() {
    try {
        // The question comes before the file dialog, and a false answer ends the command with the
        // map untouched.
        if (Doc.Modified() && !AskSaveChanges("Orvandel - Warning"))
            return;
        ChooseAndLoad();
    } catch (const std::exception& Error) {
        Window.ShowError(Error);
    }
}

void TDocumentActions::OnAppendMap() {
    try {
        // No question about unsaved changes is needed here, since the open map stays and only
        // gains the file's content.
        if (const std::optional<TChosenMapFile> Chosen = AskForMapToRead())
            LoadFile(Chosen->Method, Chosen->FileName, true);
    } catch (const std::exception& Error) {
        Window.ShowError(Error);
    }
}

// Writes the map with the given method and reports any failure in a message. True means that the
// file was written, which for an export does not make the map unmodified; callers about to drop
// the map test Doc.Modified() as well.
bool TDocumentActions::WriteMap(int32_t Method, const std::string& FileName) {
    Window.AutoSave->WaitForWrite(); // the copy's writer and the save share the disk
    const std::optional<TMapSaveOutcome> Outcome =
        SaveMapWithMethod(Doc, Settings, Method, FileName);
    // The order of the cases matters: without an outcome there is nothing to look into, and too
    // few race lines must be caught before the general failure to get its own explanation.
    if (!Outcome)
        Window.Message(QMessageBox::Warning, "Orvandel - Warning",
                       "Incorrect number of saving method !", QMessageBox::Ok);
    else if (Outcome->Result == TMapSaveResult::FewRaceLines)
        Window.ShowError(
            "Error encounter while saving map !",
            FromAnsi(MissingRacesDetail(Doc.RaceList().Count(), Doc.RaceCount()).value_or("")),
            QMessageBox::Warning);
    else if (!Outcome->Written())
        Window.ShowError("Error encounter while saving map !", ErrorDetail(Outcome->Error),
                         QMessageBox::Warning);
    const bool Saved = Outcome && Outcome->Written();
    // Only a file the map now belongs to is listed: an export is not the map's file.
    if (Saved && Doc.File().Path == FileName)
        RememberDocumentFile();
    Window.UpdateMenus();
    return Saved;
}

// A map that has a native file is written straight back to it. Any other map goes through the
// dialog, so a file of another format is not overwritten without a choice by the user.
bool TDocumentActions::SaveMap() {
    // The view stays: the map goes back to its own file and the work goes on.
    if (Doc.File().Native())
        return WriteMap(NativeMethod, Doc.File().Path);
    return SaveMapAs();
}

bool TDocumentActions::SaveMapAs() {
    bool Saved = false;
    TFileDialogRequest Request = PrepareFileDialog(true);
    if (RunFileDialog(&Window, Request)) {
        RememberFolderOf(Request.FileName);
        // The format list is read afresh here, together with the entry the user left chosen,
        // instead of being carried over from PrepareFileDialog.
        const TChosenMapFile Chosen = ChooseSaveFile(
            ReadFormatEntries(Settings.Definitions(), TFormatDirection::Save),
            ReadFormatEntry(Settings.Definitions(), TFormatDirection::Save, Request.FilterIndex),
            FileNameOf(Request.FileName), FileNameOf(Request.DefaultSuffix));
        // Asked once the format is known and before anything is written. A refusal returns false,
        // so AskSaveChanges and MayQuit treat the map as not saved.
        if (!ConfirmExport(Chosen.Method)) {
            Window.MapCanvas->ResetView();
            return false;
        }
        Saved = WriteMap(Chosen.Method, Chosen.FileName);
    }
    Window.MapCanvas->ResetView();
    return Saved;
}

void TDocumentActions::OnSaveMap() {
    try {
        // The result is not needed: WriteMap has already shown its failures, and a cancelled
        // dialog needs no message.
        SaveMap();
    } catch (const std::exception& Error) {
        Window.ShowError(Error);
    }
}

void TDocumentActions::OnSaveMapAs() {
    try {
        SaveMapAs();
    } catch (const std::exception& Error) {
        Window.ShowError(Error);
    }
}

void TDocumentActions::OnDroppedFile(const QString& Path) {
    try {
        if (Doc.Modified() && !AskSaveChanges("Orvandel - Warning"))
            return;
        // A dropped file is treated like one given at the start: its name alone decides the
        // method.
        OpenStartFile(FileNameOf(Path));
    } catch (const std::exception& Error) {
        Window.ShowError(Error);
    }
}

// Asks whether to save and returns true when the caller may replace the map. It does not test
// whether the map was changed; callers do that first.
bool TDocumentActions::AskSaveChanges(const QString& Caption) {
    const auto Answer = Window.Message(QMessageBox::Question, Caption, ChangedQuestion,
                                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Yes goes on only once the map is saved whole: a cancelled or failed save, or an
    // export, which holds part of the map, keeps it.
    if (Answer == QMessageBox::Yes)
        return SaveMap() && !Doc.Modified();
    // Besides Cancel, a box closed in another way also counts as a wish to keep the map.
    return Answer == QMessageBox::No;
}

bool TDocumentActions::MayDropMap() {
    try {
        // No map, or one without changes, passes without a question.
        return !(Doc.Loaded() && Doc.Modified()) || AskSaveChanges("Orvandel");
    } catch (const std::exception& Error) {
        Window.ShowError(Error);
        // An exception while saving counts as a refusal, so the map is not dropped.
        return false;
    }
}

// Decides whether the program may end. With CanCancel false Cancel is not offered and each return
// gives true, even after a failed save; Yes still tries to save first. With CanCancel true, a Yes
// followed by a cancelled file dialog gives false. An exception from saving passes on to the
// caller.
bool TDocumentActions::MayQuit(bool CanCancel) {
    if (!Doc.Modified())
        return true;
    QMessageBox::StandardButtons Buttons = QMessageBox::Yes | QMessageBox::No;
    if (CanCancel)
        Buttons |= QMessageBox::Cancel;
    const auto Answer =
        Window.Message(QMessageBox::Question, "Orvandel - Warning", ChangedQuestion, Buttons);
    // A map that was not saved, or saved only in part (an export), keeps the program open.
    if (Answer == QMessageBox::Yes)
        return (SaveMap() && !Doc.Modified()) || !CanCancel;
    return Answer == QMessageBox::No || !CanCancel;
}

// Returns true when the save may go on. Only methods with an export target are checked; others
// pass at once, and so does a map without findings.
bool TDocumentActions::ConfirmExport(int32_t Method) {
    const std::optional<TExportTarget> Target = ExportTargetOfMethod(Method);
    if (!Target)
        return true;
    TProblemsPanel& Problems = *Window.Problems;
    // The panel's list may be older than the last change, so it is brought up to date before the
    // findings are taken from it.
    Problems.Refresh();
    const std::vector<TMapProblem> Findings = ExportFindings(Doc, Problems.Problems(), *Target);
    if (Findings.empty())
        return true;
    const QMessageBox::StandardButton Answer = AskAboutExport(&Window, Doc, Findings, *Target);
    // Yes goes on to renumber below. Of the other answers only Save lets the export proceed.
    if (Answer != QMessageBox::Yes)
        return Answer == QMessageBox::Save;
    // This changes the open map itself, not just the exported file, which is why menus and map are
    // refreshed next.
    RenumberPlanets(Doc);
    Window.UpdateMenus(); // refreshes the problems too
    Window.MapCanvas->update();
    // What renumbering can't mend (a name with a blank) is asked about once more.
    const std::vector<TMapProblem> Left = ExportFindings(Doc, Problems.Problems(), *Target);
    // When nothing is left the export goes on without a second question.
    return Left.empty() || AskAboutExport(&Window, Doc, Left, *Target) == QMessageBox::Save;
}

void TDocumentActions::OnNewMap() {
    // Asked once for both ways out of the dialog, a fresh map or opening a file, so neither asks
    // again below.
    if (!MayDropMap())
        return;
    TMapCanvas& Canvas = *Window.MapCanvas;
    // OK makes the dialog's fresh map the open one; Cancel leaves the open map as it was.
    const int Outcome = Window.GenerateForm->exec();
    if (Outcome == QDialog::Accepted) {
        // A gesture begun on the former map would refer to planets that are gone, so it is ended
        // before the new map is touched.
        Canvas.CancelGesture();
        Doc.SetSelected(0, true); // the first planet of a new map starts selected
        Canvas.ResetPicks();
        Canvas.ResetView();
    }
    Window.UpdateMenus();
    Canvas.update();
    // The dialog's "Open map..." button: the Load command, after the question above.
    if (Outcome == TMapGenerateForm::OpenMapResult) {
        try {
            // ChooseAndLoad reads the format lists and can throw, so the exception is shown here
            // instead of leaving the slot.
            ChooseAndLoad();
        } catch (const std::exception& Error) {
            Window.ShowError(Error);
        }
    }
}

void TDocumentActions::OnExportPicture() {
    if (!Doc.Loaded())
        return;
    // Made at the first export and then kept, so the size and the choice made last time are still
    // there. The window is its parent and deletes it.
    if (!ExportPictureForm)
        ExportPictureForm = new TExportPictureForm(&Window);
    if (ExportPictureForm->exec() != QDialog::Accepted)
        return;
    const TMapView& View = Window.MapCanvas->View();
    const int32_t Width = ExportPictureForm->WidthEdit->value();
    const int32_t Height = ExportPictureForm->HeightEdit->value();
    // The frame is worked out for the size of the picture, not that of the canvas: either the part
    // in view or the whole galaxy.
    const TMapFrame Frame = ExportPictureForm->CurrentViewButton->isChecked()
                                ? CurrentViewFrame(View, Width, Height)
                                : WholeGalaxyFrame(Doc, Width, Height);
    TFileDialogRequest Request;
    Request.Save = true;
    Request.Title = "Export picture";
    // Pictures share the start folder with maps, and the folder chosen here is in turn remembered
    // for the next map dialog.
    Request.Directory = PathOf(StartFolder());
    Request.FileName = FromAnsi(Doc.GameName());
    Request.Filters = QStringList{"PNG picture (*.png)", "SVG picture (*.svg)"};
    Request.DefaultSuffix = "png";
    if (!RunFileDialog(&Window, Request))
        return;
    RememberFolderOf(Request.FileName);
    // The type follows the name; a name without a picture extension gets the chosen type's.
    QString FileName = Request.FileName;
    if (PictureKindOf(FileName) == TPictureKind::Unknown)
        FileName += Request.FilterIndex == 2 ? ".svg" : ".png";
    const TResult<void, QString> Saved =
        SaveMapPicture(Doc, FileName, Frame, Settings.Colors, Window.MapCanvas->PaintOptions,
                       ViewDistanceLine(View));
    // A failed write returns its text instead of throwing, and is shown as a warning.
    if (!Saved)
        Window.ShowError(Saved.Error(), {}, QMessageBox::Warning);
}

void TDocumentActions::FillRecentMapsMenu() {
    QMenu* Menu = Window.Actions->RecentMapsMenu;
    // Clearing deletes the actions the menu owns, and their connections go with them.
    Menu->clear();
    const std::vector<TRecentFile> List = LoadRecentMaps();
    if (List.empty()) {
        // A disabled entry, so the menu is not empty and yet offers nothing to choose.
        Menu->addAction("(none)")->setEnabled(false);
        return;
    }
    for (int I = 0; I < static_cast<int>(List.size()); ++I) {
        const QString Path = PathOf(List[I].FileName);
        // The digit after "&" is the key: the first entry begins "&1", the ninth "&9" and the
        // tenth "1&0", so 0 chooses it. Both values go into one arg() call, so a "%1" within a
        // file name is not replaced.
        QString Caption = QString("&%1 %2").arg(I + 1 < 10 ? QString::number(I + 1) : "1&0",
                                                QFileInfo(Path).fileName());
        if (!List[I].Format.empty())
            Caption += " (" + FromAnsi(List[I].Format) + ")";
        QAction* Item = Menu->addAction(Caption);
        Item->setObjectName(QString("RecentMap%1").arg(I + 1));
        // The caption has just the bare file name, so two maps of the same name are told apart by
        // the full path shown here.
        Item->setToolTip(Path);
        Item->setStatusTip(Path);
        // Only the index is kept, and OnRecentMap looks it up in the stored list. The menu
        // therefore has to be filled again after each change of that list.
        connect(Item, &QAction::triggered, this, [this, I] { OnRecentMap(I); });
    }
}

// Enters the document's current file in the recent maps, so it must be called after the load or
// save has updated Doc.File().
void TDocumentActions::RememberDocumentFile() {
    TDocumentFile File = Doc.File();
    // A relative path would point elsewhere when the program is next started from another folder.
    File.Path = FileNameOf(QFileInfo(PathOf(File.Path)).absoluteFilePath());
    std::vector<TFormatEntry> Formats;
    try {
        Formats = ReadFormatEntries(Settings.Definitions(), TFormatDirection::Load);
    } catch (const std::exception&) {
        // A broken list only leaves the format's name out of the recent maps.
    }
    const std::optional<TRecentFile> Entry = RecentFileOf(File, Formats);
    // No entry means that the file is not one to list; the stored list and the menu then stay as
    // they are.
    if (!Entry)
        return;
    // The stored list is read again just before the change rather than kept in memory, so entries
    // saved in the meantime are not lost.
    std::vector<TRecentFile> List = LoadRecentMaps();
    RememberRecentFile(List, *Entry);
    SaveRecentMaps(List);
    FillRecentMapsMenu();
}

void TDocumentActions::OnRecentMap(int Index) {
    std::vector<TRecentFile> List = LoadRecentMaps();
    // The list may have become shorter since the menu was filled, so the index is checked against
    // what is stored now.
    if (Index < 0 || Index >= static_cast<int>(List.size()))
        return;
    // A copy, because ForgetRecentFile changes List and a reference into it could then point to
    // another entry or to none.
    const TRecentFile Entry = List[Index];
    const QString Path = PathOf(Entry.FileName);
    // Also false for a folder of that name. The entry is removed before any question about unsaved
    // changes, since the open map is not affected.
    if (!QFileInfo(Path).isFile()) {
        ForgetRecentFile(List, Entry.FileName);
        SaveRecentMaps(List);
        FillRecentMapsMenu();
        Window.Message(QMessageBox::Warning, "Orvandel - Warning",
                       "The map " + Path + " no longer exists; it is removed from the recent maps.",
                       QMessageBox::Ok);
        return;
    }
    try {
        if (Doc.Modified() && !AskSaveChanges("Orvandel - Warning"))
            return;
        // The method stored with the entry is used, so the format need not be guessed again from
        // the file name.
        LoadFile(Entry.Method, Entry.FileName, false);
    } catch (const std::exception& Error) {
        Window.ShowError(Error);
    }
}
