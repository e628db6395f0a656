#pragma once
// Shared pieces of the window tests: a throw-away working folder, scripted answers to the
// message boxes and file dialogs the windows open, and the program started and stopped the
// same way in every window test.
#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/widgets/DialogHooks.h"

class TGeneratorHost;
class TMainForm;
class TMapDocument;
class TMapGenerateForm;
class TProgram;
class TSettings;

// The folder that holds the user's settings (QSettings) in the window tests: a temporary
// one, set before any window exists.
QString TestUserSettingsFolder();

// Templates for Fixed.dll: "Need2" asks 2 planets per race, "Need0" none, "Fail" fails.
extern const char* const FixedTemplates;

class TTestFolder {
public:
    // Writes Orvandel.CFG and, unless DefineLst is null, Define.lst; copies Fixed.dll into
    // DLLs (also as Internal.dll when CopyAsInternal).
    TTestFolder(const char* DefineLst, const char* Templates, bool CopyAsInternal = false);
    std::string Path() const; // ends with the separator
    QString File(const QString& Name) const { return Dir.filePath(Name); }
    QByteArray Read(const QString& Name) const;

private:
    QTemporaryDir Dir;
};

struct TMessageRecord {
    QMessageBox::Icon Icon;
    QString Caption;
    QString Text;
    QMessageBox::StandardButtons Buttons;
    QString Detail = {};
    QMessageBox::StandardButton DefaultButton = QMessageBox::NoButton;
};

// Records every message box (plain or with a detail) and answers from Answers (Ok when
// empty); file dialogs take their answers from FileAnswers (cancelled when empty; a dialog
// for several files gets FileNames, or FileName alone when FileNames is empty).
struct TScriptedDialogs {
    TScriptedDialogs();
    ~TScriptedDialogs();

    struct TFileAnswer {
        QString FileName;
        int FilterIndex;
        QStringList FileNames = {};
    };
    std::vector<TMessageRecord> Messages;
    std::deque<QMessageBox::StandardButton> Answers;
    std::vector<TFileDialogRequest> FileRequests;
    std::deque<TFileAnswer> FileAnswers;
    std::vector<QColor> ColorPresets;
    std::deque<QColor> ColorAnswers; // an invalid colour cancels
};

// Runs Action once Window is visible and active: answers a modal dialog from inside its
// event loop.
void WhenShown(QWidget* Window, std::function<void()> Action);

class QLineEdit;
// Replaces the text of Edit as a user does: select all, delete, type.
void Retype(QLineEdit* Edit, const QString& Text);

// The program as the window tests run it. A test class derives from it after QObject, starts
// the program in its tests or init() and calls StopAndClean() in cleanup().
struct TSettingsPlace;

class TWindowTest {
protected:
    TWindowTest();
    ~TWindowTest();

    std::unique_ptr<TTestFolder> Folder;
    std::unique_ptr<TScriptedDialogs> Dialogs;
    // The running program (its core and its main window), null while none runs.
    std::unique_ptr<TProgram> Program;
    // The program's main window while it runs.
    TMainForm* MainForm = nullptr;

    // The running program's open document, settings, generator host and generation dialog.
    TMapDocument& Doc();
    TSettings& Settings();
    TGeneratorHost& Host();
    TMapGenerateForm& GenerateForm();

    // Writes a working folder (see TTestFolder), scripts the dialogs, starts the program
    // there without Internal.dll, and loads Fixed.dll into its host when LoadFixed. Every
    // start has a fresh document and view. False, with the failure reported to the running
    // test, when the start-up failed.
    bool StartIn(const char* DefineLst, const char* Templates, bool LoadFixed = true,
                 bool CopyAsInternal = false);
    // The same as the per-user folder: the folder holds UserTemplates as its Orvandel.CFG
    // (none when null) and no Define.lst, laid over the installed files in its folder
    // "installed"; Fixed.dll is loaded.
    bool StartLayered(const char* InstalledDefine, const char* InstalledTemplates,
                      const char* UserTemplates);
    // Shows the main window and answers the generation dialog it opens: a map of Size,
    // Races and PlanetTotal typed in, Generate, then OK. False, reported, when no map came.
    bool ShowWithNewMap(const QString& Size = "1000", const QString& Races = "2",
                        const QString& PlanetTotal = "10");
    // Ends the program without the exit question (the map is dropped first) and removes
    // the folder and the scripted dialogs.
    void StopAndClean();

private:
    bool StartProgram(const TSettingsPlace& Place, bool LoadFixed);
};
