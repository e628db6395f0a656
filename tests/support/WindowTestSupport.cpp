/*
 * Runs the program's real windows inside a test, on a temporary folder with its own settings files
 * and plug-ins. Message, file and colour dialogs are replaced by handlers that record each request
 * and answer from queues the test fills. A start tears down the previous run, then makes the
 * folder, the dialogs and the program in that order; stopping releases them in reverse. Windows
 * are operated by a timer that waits until they are on screen and then sends keys and clicks.
 */
#include "WindowTestSupport.h"

#include <memory>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include "core/document/MapDocument.h"
#include "core/generation/GeneratorHost.h"
#include "core/program/Startup.h"
#include "core/settings/Settings.h"
#include "gui/generation/MapGenerateFormModule.h"
#include "gui/mainwindow/MainWindowFormModule.h"
#include "gui/mainwindow/Program.h"

namespace {

// The windows keep the user's view modes in the user's settings: every window test reads
// and writes a settings folder of its own, never the real user's, and starts without any.
struct TTestUserSettings {
    QTemporaryDir Dir;
    TTestUserSettings() {
        QStandardPaths::setTestModeEnabled(true);
        // QSettings keeps a separate path for each format, so both have to be redirected.
        for (auto Format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(Format, QSettings::UserScope, Dir.path());
        // The recovery copies too.
        qputenv("XDG_STATE_HOME", (Dir.path() + "/state").toLocal8Bit());
    }
};
// A static object, so the redirection is set up during static initialisation and the folder lasts
// until the process ends.
const TTestUserSettings TestUserSettings;

} // namespace

QString TestUserSettingsFolder() {
    return TestUserSettings.Dir.path();
}

// Fixed.dll gives its uninhabited planets type 2, so every template it generates for has
// a type 2 (the host refuses planets of types the template lacks).
const char* const FixedTemplates = "[Need2]\r\nGenerator=Fixed.dll\r\n"
                                   "Item0=HW,1000,10,1,Home world\r\n"
                                   "Item1=U,10-100,0-5,3,Uninhabited\r\n"
                                   "Item2=R,10-100,0-5,3,Rock\r\n"
                                   "[Need0]\r\nGenerator=FIXED.DLL\r\nItem0=X,1,1,1,Only\r\n"
                                   "Item1=Y,1,1,0,Second\r\nItem2=Z,1,1,1,Third\r\n"
                                   "[Fail]\r\nGenerator=fixed.dll\r\nItem0=X,1,1,1,Only\r\n"
                                   "[ForOthers]\r\nGenerator=Other.dll\r\nItem0=X,1,1,1,Only\r\n";

static void WriteFile(const QString& Path, const QByteArray& Content) {
    QFile File(Path);
    if (File.open(QIODevice::WriteOnly))
        File.write(Content);
}

TTestFolder::TTestFolder(const char* DefineLst, const char* Templates, bool CopyAsInternal) {
    QDir(Dir.path()).mkpath("DLLs");
    QDir(Dir.path()).mkpath("Maps");
    // A null DefineLst leaves the file out, whereas Orvandel.CFG is written even when its text is
    // empty.
    if (DefineLst)
        WriteFile(Dir.filePath("Define.lst"), DefineLst);
    WriteFile(Dir.filePath("Orvandel.CFG"), Templates);
    QFile::copy(FIXED_PLUGIN, Dir.filePath("DLLs/Fixed.dll"));
#ifdef INTERNAL_PLUGIN
    const char* Internal = INTERNAL_PLUGIN;
#else
    // Without a plug-in of its own in the build, Internal.dll becomes a second copy of the fixed
    // one.
    const char* Internal = FIXED_PLUGIN;
#endif
    if (CopyAsInternal)
        QFile::copy(Internal, Dir.filePath("DLLs/Internal.dll"));
}

std::string TTestFolder::Path() const {
    // Callers append names such as "installed/" directly, so the slash at the end is part of the
    // contract.
    return QFile::encodeName(Dir.path() + "/").toStdString();
}

QByteArray TTestFolder::Read(const QString& Name) const {
    QFile File(Dir.filePath(Name));
    // A file that cannot be opened gives the same empty result as an empty file.
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// The handlers capture this, so the object must outlive their use; the destructor puts the
// standard dialogs back.
TScriptedDialogs::TScriptedDialogs() {
    ShowMessageBox = [this](QWidget*, QMessageBox::Icon Icon, const QString& Caption,
                            const QString& Text, QMessageBox::StandardButtons Buttons) {
        Messages.push_back({Icon, Caption, Text, Buttons});
        if (!Answers.empty()) {
            const auto Answer = Answers.front();
            Answers.pop_front();
            return Answer;
        }
        return QMessageBox::Ok;
    };
    ShowMessageRequest = [this](QWidget*, const TMessageRequest& Request) {
        // Both message handlers take from the same Answers queue, so a script lists its answers in
        // the order the messages appear, whichever kind they are. With the queue empty the answer
        // is Ok.
        Messages.push_back({Request.Icon, Request.Caption, Request.Text, Request.Buttons,
                            Request.Detail, Request.DefaultButton});
        if (!Answers.empty()) {
            const auto Answer = Answers.front();
            Answers.pop_front();
            return Answer;
        }
        return QMessageBox::Ok;
    };
    RunFileDialog = [this](QWidget*, TFileDialogRequest& Request) {
        FileRequests.push_back(Request);
        // No scripted answer means the user cancelled; the request has been recorded all the same.
        if (FileAnswers.empty())
            return false;
        Request.FileName = FileAnswers.front().FileName;
        Request.FilterIndex = FileAnswers.front().FilterIndex;
        Request.FileNames = FileAnswers.front().FileNames;
        // An answer that gives only FileName "a" still yields the list ["a"], for callers that
        // read FileNames.
        if (Request.FileNames.isEmpty())
            Request.FileNames << Request.FileName;
        FileAnswers.pop_front();
        return true;
    };
    RunColorDialog = [this](QWidget*, QColor& Colour) {
        ColorPresets.push_back(Colour);
        // A default QColor is invalid, so an empty queue and a scripted invalid colour both act as
        // cancel and leave Colour unchanged.
        QColor Answer;
        if (!ColorAnswers.empty()) {
            Answer = ColorAnswers.front();
            ColorAnswers.pop_front();
        }
        if (!Answer.isValid())
            return false;
        Colour = Answer;
        return true;
    };
}

TScriptedDialogs::~TScriptedDialogs() {
    RestoreStandardDialogs();
}

// Returns at once; Action runs later from the event loop, which may be a dialog's own. Window must
// stay alive until then, because the timer holds a plain pointer to it.
void WhenShown(QWidget* Window, std::function<void()> Action) {
    auto* Timer = new QTimer;
    Timer->setInterval(10);
    // A window is shown before the window system activates it and gives it the focus; on a
    // busy machine a check of the focus could come in between. A window that is never
    // activated gets its action after two seconds on screen.
    auto TicksShown = std::make_shared<int>(0);
    QObject::connect(Timer, &QTimer::timeout, [Timer, Window, Action, TicksShown]() {
        if (!Window->isVisible())
            return;
        // The count rises only on ticks that find the window visible but not active: 199 of them
        // return and the 200th goes on to the action.
        if (QApplication::activeWindow() != Window->window() && ++*TicksShown < 200)
            return;
        // Stopped before Action runs, since an event loop inside Action would otherwise let
        // further ticks start it again.
        Timer->stop();
        Timer->deleteLater();
        Action();
    });
    Timer->start();
}

void Retype(QLineEdit* Edit, const QString& Text) {
    // Real key events make the field react as it does to a user, which setText would not. Deleting
    // the selection first also empties the field when Text is empty.
    Edit->selectAll();
    QTest::keyClick(Edit, Qt::Key_Delete);
    QTest::keyClicks(Edit, Text);
}

namespace {

// Marks the running test as failed and gives false, so callers can write return Fail(...). It does
// not leave the test function, so the test must check the result itself.
bool Fail(const std::string& Text) {
    QTest::qFail(Text.c_str(), __FILE__, __LINE__);
    return false;
}

} // namespace

TWindowTest::TWindowTest() = default;

TWindowTest::~TWindowTest() {
    StopAndClean();
}

TMapDocument& TWindowTest::Doc() {
    return Program->Core().Document;
}

TSettings& TWindowTest::Settings() {
    return Program->Core().Settings;
}

TGeneratorHost& TWindowTest::Host() {
    return Program->Core().Host;
}

TMapGenerateForm& TWindowTest::GenerateForm() {
    return *MainForm->GenerateForm;
}

bool TWindowTest::StartIn(const char* DefineLst, const char* Templates, bool LoadFixed,
                          bool CopyAsInternal) {
    // Must precede the assignment below, because StopAndClean also resets Folder.
    StopAndClean();
    Folder = std::make_unique<TTestFolder>(DefineLst, Templates, CopyAsInternal);
    return StartProgram(TSettingsPlace{Folder->Path(), {}, {}}, LoadFixed);
}

bool TWindowTest::StartLayered(const char* InstalledDefine, const char* InstalledTemplates,
                               const char* UserTemplates) {
    StopAndClean();
    // TTestFolder writes a template file in any case, so for a null UserTemplates it is removed
    // again afterwards.
    Folder = std::make_unique<TTestFolder>(nullptr, UserTemplates ? UserTemplates : "");
    if (!UserTemplates)
        QFile::remove(Folder->File("Orvandel.CFG"));
    QDir().mkpath(Folder->File("installed"));
    WriteFile(Folder->File("installed/Define.lst"), InstalledDefine);
    WriteFile(Folder->File("installed/Orvandel.CFG"), InstalledTemplates);
    return StartProgram(TSettingsPlace{Folder->Path(), Folder->Path() + "installed/",
                                       Folder->Path() + "cache/Orvandel.CFG"},
                        true);
}

bool TWindowTest::StartProgram(const TSettingsPlace& Place, bool LoadFixed) {
    // In place before the program is built, so a message box it raises through these handlers
    // during start-up is already recorded and answered.
    Dialogs = std::make_unique<TScriptedDialogs>();
    try {
        Program = std::make_unique<TProgram>(Place, false);
    } catch (const std::exception& Failure) {
        return Fail(std::string("start-up failed: ") + Failure.what());
    }
    // Points into Program and is valid only as long as Program lives.
    MainForm = &Program->MainWindow();
    if (LoadFixed) {
        try {
            Host().Load("Fixed.dll", Doc());
        } catch (const std::exception& Failure) {
            return Fail(std::string("Fixed.dll did not load: ") + Failure.what());
        }
        // The generation dialog lists the templates of the plug-in loaded now.
        MainForm->FillTemplateList();
    }
    return true;
}

bool TWindowTest::ShowWithNewMap(const QString& Size, const QString& Races,
                                 const QString& PlanetTotal) {
    bool Shown = false;
    TMapGenerateForm* Form = &GenerateForm();
    // Armed before the main window is shown, so the script is waiting whenever the dialog opens.
    WhenShown(Form, [&Shown, Form, Size, Races, PlanetTotal] {
        Shown = true;
        Retype(Form->SizeEdit, Size);
        Retype(Form->RacesCountEdit, Races);
        Retype(Form->PlanetsCountEdit, PlanetTotal);
        QTest::mouseClick(Form->GenerateButton, Qt::LeftButton);
        QTest::mouseClick(Form->OKButton, Qt::LeftButton);
    });
    MainForm->show();
    // The dialog is also invisible before it opens, so invisibility alone would end the wait too
    // early; Shown proves that the script has started.
    if (!QTest::qWaitFor([&] { return Shown && !Form->isVisible(); }))
        return Fail("the generation dialog did not come and go");
    return Doc().Loaded() || Fail("no map was generated");
}

// Program goes before Dialogs, so closing windows still find the scripted handlers, and before the
// folder it was started in. Doc() reaches through Program, hence the check. With nothing started
// the resets do nothing, so it can be called at any time, also twice.
void TWindowTest::StopAndClean() {
    if (Program)
        Doc().Clear(); // no exit question unless a test asks for it
    MainForm = nullptr;
    Program.reset();
    Dialogs.reset();
    Folder.reset();
}
