#pragma once
// The main window: the map view with its menus and commands, the status bar, the file
// commands, the colour menu and the program's exit handling.
#include <QImage>
#include <QMainWindow>
#include <QMessageBox>
#include <QPoint>
#include <cstdint>
#include <string>

#include "core/mapfiles/MapFileResult.h"
#include "core/settings/Settings.h"
#include "core/view/PaintOptions.h"
#include "gui/widgets/DialogHooks.h"

class QAction;
class QLabel;
class QMenu;
class QRubberBand;
class TExportPictureForm;
class TFindPlanetForm;
class TMainForm;
struct TPointerResult;

// The paint area: its picture comes from the main window's PBPaint.
class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(TMainForm* AOwner);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    // The pointer events go to the main window's PBMouseDown, PBMouseMove and PBMouseUp.
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;

private:
    TMainForm* Owner;
};

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* Parent = nullptr);
    ~TMainForm() override;

    static const QString BaseTitle; // "Orvandel (Windows Version)"

    TPaintBox* PB;
    QLabel* SBPanel[3]; // the status bar's panels: X, Y, messages
    QMenu* Files1;
    QMenu* Edit1;
    QMenu* View1;
    QMenu* Colors1;
    QMenu* Help1;

    QAction* NewMapAction;
    QAction* SaveMapAction;
    QAction* LoadMapAction;
    QAction* AppendMapAction;
    QAction* ExportPictureAction;
    QAction* PropertyAction;
    QAction* UndoAction;
    QAction* RedoAction;
    QAction* CutAction;
    QAction* CopyAction;
    QAction* PasteAction;
    QAction* DeleteAction;
    QAction* SelectAllAction;
    QAction* InsertAction;
    QAction* ChangeAction;
    QAction* InsertMouseAction;
    QAction* OptionsAction;
    QAction* ZoomInAction;
    QAction* ZoomOutAction;
    QAction* ActualSizeAction;
    QAction* ColourByRaceAction;  // checkable; remembered in the user's settings
    QAction* SmoothDrawingAction; // checkable; remembered in the user's settings
    QAction* Mainproperty1;
    QAction* ColorItems[ColorCount]; // the colour menu's items, in the order of ColorSettings
    QAction* About2;
    TExportPictureForm* ExportPictureForm = nullptr; // made on first use

    // Desktop conveniences beside the commands above: Find, the recent maps, Exit, the
    // status bar's read-outs and the rectangle selection.
    QAction* FindAction;     // "&Find...", Ctrl+F
    QAction* FindNextAction; // "Find &next", F3
    QAction* ExitAction;     // "E&xit", no shortcut (Ctrl+Q is Actual size)
    QMenu* RecentMaps1;      // Files > Recent maps
    QLabel* PlanetsPanel;    // permanent status panels: planets, selected planets, zoom
    QLabel* SelectedPanel;
    QLabel* ZoomPanel;
    QLabel* ProblemsPanel;                     // hidden until SetProblemCount is first called
    TFindPlanetForm* FindPlanetForm = nullptr; // made on first use
    // The file the map was last loaded from or written to (empty for a new map); its name
    // and the modified mark follow the game's name in the title.
    QString MapFileName;
    // How the map view and exported pictures are drawn: the View menu's modes.
    TPaintOptions PaintOptions;

    // Map commands are available only while a map is present; Undo and Redo also need a
    // step, and name it.
    void UpdateMenus();
    // Opens the planet editor for a new planet at the world point (X, Y).
    void InsertPlanetAt(double X, double Y);
    // The paint area's pointer events (pixel positions of PB).
    void PBMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void PBMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void PBMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // The wheel zooms in (Angle > 0) or out, keeping the point under the pixel (X, Y).
    void PBMouseWheel(int Angle, int X, int Y);
    // Draws the map view (the paint area's paint event).
    void PBPaint(QPainter& Painter);
    // Opens the colour dialog on Variable and stores the result under Key in [Colors].
    void ChooseColor(int32_t& Variable, const std::string& Key);
    // "Map was changed - save it ?" with Yes, No, Cancel; false when the command must stop.
    bool AskSaveChanges(const QString& Caption);
    // Before a command that drops the map: AskSaveChanges("Orvandel") when a changed map is
    // present; false when the command must stop (also after a failed save, shown).
    bool MayDropMap();
    void LoadMap();
    // True when a writer ran and wrote the map; false when the dialog was cancelled, the
    // method is unknown or the writer failed.
    bool SaveMap();
    // The generation dialog's templates: those whose generator is the loaded plug-in.
    void FillTemplateList();
    // Closing the window ends the program: a changed map is offered for saving ("Map was
    // changed - save it ?"). False when the program must stay open: the answer was Cancel,
    // or Yes and the map was not saved (dialog cancelled, save failed). Without CanCancel
    // (the program is being stopped) there is no Cancel and the answer is always true.
    bool FormCloseQuery(bool CanCancel);
    // The exit handling: offers to save a changed map unless the window's closing already
    // did, unloads the plug-in. Runs once.
    void FormDestroy();
    // The file dialog request of the load (Save false) or save command, before it runs.
    TFileDialogRequest PrepareFileDialog(bool Save);
    // The map to open at the first activation instead of the generation dialog.
    void SetStartFile(const std::string& FileName);
    // A number for the status bar: general format with the locale's decimal separator.
    static QString StatusNumber(double Value);
    // Finds the first planet after index After that Query names (number or part of the
    // name), centres the view on it, picks and selects it. False (and a message) if none.
    bool FindAndShowPlanet(const QString& Query, int32_t After);
    // The title the commands set, with the map file's name and "*" while the map differs
    // from it.
    void RefreshTitle();
    // The planets, selected planets and zoom panels from the map store and the view.
    void UpdateStatusPanels();
    // Puts a loaded or written file first in Files > Recent maps (load method LoadMethod).
    void RememberMapFile(const std::string& FileName, int32_t LoadMethod);
    // Whether the rectangle selection is being dragged.
    bool RubberBandActive() const { return BandActive; }

public slots:
    void FormActivate();
    void FormResize();
    void FormKeyPress(QChar Key);
    void NewMapActionExecute();
    void SaveMapActionExecute();
    void LoadMapActionExecute();
    void AppendMapActionExecute();
    // Asks what to show and how large, then for a .png or .svg file, and writes the picture.
    void ExportPictureActionExecute();
    void PropertyActionExecute();
    void Mainproperty1Click();
    void DeleteActionExecute();
    void SelectAllActionExecute();
    void InsertActionExecute();
    void ChangeActionExecute();
    void UndoActionExecute();
    void RedoActionExecute();
    void OptionsActionExecute();
    void ZoomInActionExecute();
    void ZoomOutActionExecute();
    void ActualSizeActionExecute();
    // The view modes: take the action's check mark, remember it and repaint.
    void ColourByRaceActionExecute();
    void SmoothDrawingActionExecute();
    // The colour menu's items: ChooseColor with the variable and key of ColorSettings[Index].
    void ColorItemClick(int Index);
    void About2Click();
    void FindActionExecute();
    void FindNextActionExecute();
    // Closes the window as the window manager's close button does.
    void ExitActionExecute();
    // Loads entry Index of the recent maps; a file that is gone is removed with a message.
    void OpenRecentMap(int Index);
    // The hook of the problems panel: shows "Problems: N" in the status bar.
    void SetProblemCount(int Count);

protected:
    void showEvent(QShowEvent* Event) override;
    void moveEvent(QMoveEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private slots:
    void FirstActivation();

private:
    void BuildDesktopCommands();
    void BuildStatusPanels();
    void FillRecentMapsMenu();
    // Reads FileName with load method Method as the Load command does after its dialog.
    void LoadChosenFile(int32_t Method, const std::string& FileName);
    // The rectangle selection: Ctrl+Shift+left drag (with Alt: added to the selection).
    bool BandMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    bool BandMouseMove(int X, int Y);
    bool BandMouseUp(Qt::MouseButton Button, int X, int Y);

    QString TitleBase; // what the commands set: BaseTitle, or with " - " + GameName
    QString LastFindQuery;
    int32_t LastFoundPlanet = -1;
    QRubberBand* Band = nullptr;
    QPoint BandOrigin;
    bool BandActive = false;
    bool BandAdd = false;
    bool GeometryRestored = false;
    QAction* MakeAction(const char* Name, const char* Category, const QString& Caption,
                        const QString& Hint, const QKeySequence& Shortcut);
    void BuildMenus();
    void SetBackground();
    void SetMapTitle();
    // Gives the window its starting outer size once the frame around it is known.
    void FitFrame();
    // Reads StartFile with the load entry whose mask matches its name; true when a map
    // was read.
    bool OpenStartFile();
    // LoadMap steps up to the title, shared with Append.
    void LoadMapFile(bool Append);
    void ShowError(const QString& Text);
    // The warnings a reader gave, each in its message box, before the load's own message.
    void ShowLoaderWarnings(const TMapFileError& Error);
    // Undo (Back) or Redo of one step of the edit history.
    void StepHistory(bool Back);
    // Shows what a pointer event asks for: status texts, repaint, menus, an insertion.
    void ApplyPointerResult(const TPointerResult& Result);
    // A message box; Detail, when given, is its detail text (why a file failed).
    QMessageBox::StandardButton Message(QMessageBox::Icon Icon, const QString& Caption,
                                        const QString& Text, QMessageBox::StandardButtons Buttons,
                                        const QString& Detail = {});

    // The dialogs' default extensions: set from the first format entry and kept from one
    // use to the next; the open dialog starts with the native maps' one.
    QString OpenDefaultSuffix = QStringLiteral("mgn");
    QString SaveDefaultSuffix;
    QImage PaintBuffer;
    int WheelRemainder = 0; // wheel angle not yet turned into zoom steps
    std::string StartFile;
    bool ActivatedOnce = false;
    bool FrameFitted = false;
    bool ExitHandled = false;
    bool CloseQueried = false;
};

extern TMainForm* MainForm;
