#include "mainwindow/Program.h"

#include <exception>

#include "about/AboutFormModule.h"
#include "defeditor/ConfigEditFormModule.h"
#include "defeditor/EditProductionFormModule.h"
#include "defeditor/GameOptionsEditFormModule.h"
#include "gameparams/GameParamsFormModule.h"
#include "gameparams/RaceParamsEditFormModule.h"
#include "generation/MapGenerateFormModule.h"
#include "generation/ProgressCallback.h"
#include "generation/ProgressGeneratorFormModule.h"
#include "generation/PropertyEditorFormModule.h"
#include "mainwindow/AnsiText.h"
#include "mainwindow/DialogHooks.h"
#include "mainwindow/EditAutoSelect.h"
#include "mainwindow/MainWindowFormModule.h"
#include "mapfiles/MapFiles.h"
#include "planeteditor/EditPlanetFormModule.h"
#include "settings/Startup.h"

bool StartProgram(const std::string& WorkingFolder, std::string& Error, bool LoadDefaultGenerator) {
    try {
        StartUp(WorkingFolder, LoadDefaultGenerator);
        return true;
    } catch (const std::exception& Failure) {
        Error = Failure.what();
        return false;
    }
}

static void ShowLoaderWarning(const std::string& Text, const std::string& Detail) {
    if (Detail.empty()) {
        ShowMessageBox(MainForm, QMessageBox::Warning, "Orvandel - Warning", FromAnsi(Text),
                       QMessageBox::Ok);
        return;
    }
    TMessageRequest Request;
    Request.Icon = QMessageBox::Warning;
    Request.Caption = "Orvandel - Warning";
    Request.Text = FromAnsi(Text);
    Request.Detail = FromAnsi(Detail);
    ShowMessageRequest(MainForm, Request);
}

void CreateForms() {
    InstallEditAutoSelect();
    MainForm = new TMainForm;
    PropertyEditForm = new TPropertyEditForm(MainForm);
    AboutForm = new TAboutForm(MainForm);
    MapGenerateForm = new TMapGenerateForm(MainForm);
    GameParamsForm = new TGameParamsForm(MainForm);
    RaceParamsEditForm = new TRaceParamsEditForm(MainForm);
    EditPlanetForm = new TEditPlanetForm(MainForm);
    ConfigEditForm = new TConfigEditForm(MainForm);
    EditProductionForm = new TEditProductionForm(MainForm);
    GameOptionsEditForm = new TGameOptionsEditForm(MainForm);
    ProgressGeneratorForm = new TProgressGeneratorForm(MainForm);
    SetMapWarningSink(ShowLoaderWarning);
    SetProgressSink(ProgressGeneratorForm);
}

void DestroyForms() {
    SetProgressSink(nullptr);
    SetMapWarningSink(nullptr);
    if (MainForm) {
        MainForm->FormDestroy();
        delete MainForm; // owns the dialogs
    }
    MainForm = nullptr;
    PropertyEditForm = nullptr;
    AboutForm = nullptr;
    MapGenerateForm = nullptr;
    GameParamsForm = nullptr;
    RaceParamsEditForm = nullptr;
    EditPlanetForm = nullptr;
    ConfigEditForm = nullptr;
    EditProductionForm = nullptr;
    GameOptionsEditForm = nullptr;
    ProgressGeneratorForm = nullptr;
}

void StopProgram() {
    DestroyForms();
    ShutDown();
}
