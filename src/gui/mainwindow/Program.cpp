#include "gui/mainwindow/Program.h"

#include <exception>

#include "core/generation/ProgressCallback.h"
#include "core/mapfiles/MapFileResult.h"
#include "core/program/Startup.h"
#include "gui/about/AboutFormModule.h"
#include "gui/defeditor/ConfigEditFormModule.h"
#include "gui/defeditor/EditProductionFormModule.h"
#include "gui/defeditor/GameOptionsEditFormModule.h"
#include "gui/gameparams/GameParamsFormModule.h"
#include "gui/gameparams/RaceParamsEditFormModule.h"
#include "gui/generation/MapGenerateFormModule.h"
#include "gui/generation/ProgressGeneratorFormModule.h"
#include "gui/generation/PropertyEditorFormModule.h"
#include "gui/mainwindow/MainWindowFormModule.h"
#include "gui/painting/AnsiText.h"
#include "gui/planeteditor/EditPlanetFormModule.h"
#include "gui/widgets/DialogHooks.h"
#include "gui/widgets/EditAutoSelect.h"
#include "gui/widgets/WindowPlacement.h"

bool StartProgram(const std::string& WorkingFolder, std::string& Error, bool LoadDefaultGenerator) {
    try {
        StartUp(WorkingFolder, LoadDefaultGenerator);
        return true;
    } catch (const std::exception& Failure) {
        Error = Failure.what();
        return false;
    }
}

void CreateForms() {
    InstallEditAutoSelect();
    InstallScreenFit();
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
    SetProgressSink(ProgressGeneratorForm);
}

void DestroyForms() {
    SetProgressSink(nullptr);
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
