#pragma once
// The main window on the open map document: the map canvas, the command table and its
// menus, the status bar, the problems panel and the dialogs, which the window owns. The
// file commands are TDocumentActions, the edit commands TEditActions; the window keeps the
// view, colour and settings commands and the program's exit handling.
#include <QMainWindow>
#include <QMessageBox>
#include <exception>
#include <string>

class QLabel;
class TAboutForm;
class TAutoSave;
class TClipboardActions;
class TPropertiesPanel;
class TConfigEditForm;
class TDocumentActions;
class TEditActions;
class TGameParamsForm;
class TGeneratorHost;
class TMainActions;
class TMapCanvas;
class TMapDocument;
class TMapGenerateForm;
class TMapTools;
class TViewCommands;
class TEditPlanetForm;
class TFairnessPanel;
class TProblemsPanel;
class TProgressGeneratorForm;
class TPropertyEditForm;
class TSettings;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // The window on Doc with the program's Settings and generator Host, all owned by the
    // program and outliving the window.
    TMainForm(TMapDocument& Doc, TSettings& Settings, TGeneratorHost& Host,
              QWidget* Parent = nullptr);
    ~TMainForm() override;

    static const QString BaseTitle; // "Orvandel (Windows Version)"

    TMapDocument& Document() { return Doc; }
    TSettings& Settings() { return ProgramSettings; }
    TGeneratorHost& Host() { return GeneratorHost; }

    TMapCanvas* MapCanvas;
    TMainActions* Actions;
    TMapTools* Tools = nullptr;            // the tool bar "Tools" and the pointer's tools
    TViewCommands* ViewCommands = nullptr; // Zoom to selection, Fit galaxy, filters, the overview
    TDocumentActions* DocumentActions;
    TEditActions* EditActions;
    TAutoSave* AutoSave;      // the recovery copy of a changed map
    TProblemsPanel* Problems; // the dock "Problems" and its count in the status bar
    // The dock "Fairness" and its summary in the status bar.
    TFairnessPanel* Fairness = nullptr;
    TClipboardActions* Clipboard = nullptr; // Cut, Copy, Paste
    TPropertiesPanel* Properties = nullptr; // the dock "Properties"
    QLabel* StatusPanels[3];                // the status bar's panels: X, Y, messages
    QLabel* PlanetsPanel; // permanent status panels: planets, selected planets, zoom
    QLabel* SelectedPanel;
    QLabel* ZoomPanel;

    // The dialogs, made with the window.
    TMapGenerateForm* GenerateForm;
    TPropertyEditForm* GeneratorChooser;
    TConfigEditForm* DefinitionsEditor;
    TGameParamsForm* GameParamsForm;
    TEditPlanetForm* PlanetEditor;
    TAboutForm* AboutForm;
    TProgressGeneratorForm* ProgressForm;

    // After every change of the map or its file: the commands' enabled states, Undo and Redo
    // with their steps' names, the title, the problems and the fairness figures.
    void UpdateMenus();
    // Runs the map check again and shows its findings (not during a gesture: its end
    // refreshes them).
    void RefreshProblems();
    // Brings the fairness figures up to the map, also during a drag, so that the panel, the
    // summary and the overlay follow the planets as they move.
    void RefreshFairness();
    // The game's name, the file's name and "*" while the map differs from its file.
    void RefreshTitle();
    // The planets, selected planets and zoom panels from the document and the view.
    void UpdateStatusPanels();
    // The text of the status bar's panel Panel (0: X, 1: Y, 2: messages).
    void SetStatusText(int Panel, const QString& Text);
    // The generation dialog's templates: every template, each with its plug-in.
    void FillTemplateList();
    // The map to open at the first activation instead of the generation dialog.
    void SetStartFile(const std::string& FileName);

    // Every message box of the window; Detail, when given, is its detail text.
    QMessageBox::StandardButton Message(QMessageBox::Icon Icon, const QString& Caption,
                                        const QString& Text, QMessageBox::StandardButtons Buttons,
                                        const QString& Detail = {});
    // Every error the window shows: "Orvandel - Error" with the error's text, and Detail
    // (when given) as its detail text. The file commands' fixed messages ("Error encounter
    // while loading map !") keep the warning icon they have always had.
    void ShowError(const std::exception& Error);
    void ShowError(const QString& Text, const QString& Detail = {},
                   QMessageBox::Icon Icon = QMessageBox::Critical);

    // The exit handling: offers to save a changed map unless the window's closing already
    // did, unloads the plug-in. Runs once.
    void HandleExit();

public slots:
    void OnProperty();     // the generator chooser; a plug-in load drops the map
    void OnMainProperty(); // the definitions editor
    void OnOptions();      // the game parameters
    void OnAbout();
    void OnZoomIn();
    void OnZoomOut();
    void OnActualSize();
    // The view modes: take the action's check mark, remember it and repaint.
    void OnColourByRace();
    void OnSmoothDrawing();
    void OnFairnessOverlay();
    // The colour menu's item Index: the colour dialog on that colour, stored in [Colors].
    void OnChooseColor(int Index);
    // Closes the window as the window manager's close button does.
    void OnExit();

protected:
    // The status bar's size and layout: the fairness summary is fitted to the room left.
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void moveEvent(QMoveEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    // One map file dropped on the window opens, after the question about unsaved changes.
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;
    // '+', '-' and '*' zoom; the arrow keys pan.
    void keyPressEvent(QKeyEvent* Event) override;

private slots:
    void FirstActivation();

private:
    void BuildStatusBar();
    void BuildProblemsPanel();
    void BuildFairnessPanel();
    void FitFairnessSummary();
    void ConnectCommands();
    // Gives the window its starting outer size once the frame around it is known.
    void FitFrame();
    // The docks' and tool bars' places and visibility in the user's settings, restored when
    // the window is first shown (each dock and tool bar is found by its objectName).
    void RestoreLayout();
    void SaveLayout();
    static constexpr int LayoutVersion = 1;

    TMapDocument& Doc;
    TSettings& ProgramSettings;
    TGeneratorHost& GeneratorHost;
    std::string StartFile;
    bool ActivatedOnce = false;
    bool FrameFitted = false;
    bool ExitHandled = false;
    bool CloseQueried = false;
};
