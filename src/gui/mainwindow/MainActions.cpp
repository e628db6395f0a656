/*
 * Creates the commands of the main window, hangs them in its menu bar and switches them on and off
 * with the state of the map. The constructor makes most actions through MakeAction, which ties
 * them to the window, and then puts the same objects into the menus, so a change to an action
 * shows wherever it appears. Update has to be called again when a map comes or goes or the edit
 * history changes, since nothing here watches either.
 */
#include "gui/mainwindow/MainActions.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "core/editing/EditHistory.h"
#include "gui/painting/AnsiText.h"

// The actions are made first because the menus further down are filled from the stored pointers.
// An ampersand in a caption marks the letter that picks the entry by keyboard, such as x in
// "E&xit".
TMainActions::TMainActions(QMainWindow& AWindow) : Window(AWindow) {
    NewMapAction =
        MakeAction("NewMapAction", "Files", "&New", "Create new map", QKeySequence("Ctrl+N"));
    SaveMapAction =
        MakeAction("SaveMapAction", "Files", "&Save", "Save map", QKeySequence("Ctrl+S"));
    SaveMapAsAction =
        MakeAction("SaveMapAsAction", "Files", "Save &as...", "Save map in another file or format",
                   QKeySequence("Ctrl+Shift+S"));
    LoadMapAction =
        MakeAction("LoadMapAction", "Files", "&Load", "Load map", QKeySequence("Ctrl+L"));
    // Ctrl+O as well, as in other desktop programs.
    LoadMapAction->setShortcuts({QKeySequence("Ctrl+L"), QKeySequence("Ctrl+O")});
    // With an empty hint MakeAction sets no tool tip or status tip, and an empty key sequence
    // leaves the command without a shortcut.
    AppendMapAction = MakeAction("AppendMapAction", "Files", "Append map", "", QKeySequence());
    ExportPictureAction = MakeAction("ExportPictureAction", "Files", "Export picture...",
                                     "Save a picture of the map as PNG or SVG", QKeySequence());
    PropertyAction = MakeAction("PropertyAction", "Files", "&Property", "Property of Orvandel",
                                QKeySequence("Ctrl+P"));
    ExitAction = MakeAction("ExitAction", "Files", "E&xit", "Close Orvandel", QKeySequence());
    UndoAction = MakeAction("UndoAction", "Edit", "&Undo", "Undo the last change of the map",
                            QKeySequence("Ctrl+Z"));
    RedoAction = MakeAction("RedoAction", "Edit", "&Redo", "Redo the last change undone",
                            QKeySequence("Ctrl+Shift+Z"));
    // setShortcuts replaces the key given to MakeAction, so that key has to be repeated here. The
    // first in the list is the primary one, which the menu shows.
    RedoAction->setShortcuts({QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")});
    CutAction = MakeAction("CutAction", "Edit", "Cu&t", "Cut selected planets into buffer",
                           QKeySequence("Ctrl+X"));
    CopyAction = MakeAction("CopyAction", "Edit", "&Copy", "Copy selected planets into buffer",
                            QKeySequence("Ctrl+C"));
    PasteAction = MakeAction("PasteAction", "Edit", "&Paste",
                             "Paste planets from buffer at screen center", QKeySequence("Ctrl+V"));
    DeleteAction = MakeAction("DeleteAction", "Edit", "&Delete", "Delete selected planets",
                              QKeySequence("Shift+Del"));
    SelectAllAction = MakeAction("SelectAllAction", "Edit", "Se&lect all", "Select all planets",
                                 QKeySequence("Ctrl+A"));
    FindAction = MakeAction("FindAction", "Edit", "&Find...", "Find a planet by number or name",
                            QKeySequence("Ctrl+F"));
    FindNextAction = MakeAction("FindNextAction", "Edit", "Find &next",
                                "Find the next planet with the number or name last searched for",
                                QKeySequence("F3"));
    InsertAction = MakeAction("InsertAction", "Edit", "&Insert", "Insert planet at screen center",
                              QKeySequence("Shift+Ins"));
    ChangeAction = MakeAction("ChangeAction", "Edit", "C&hange", "Change selected planet info",
                              QKeySequence("Ctrl+E"));
    InsertMouseAction = MakeAction("InsertMouseAction", "Edit",
                                   "Insert planet at current mouse position", "", QKeySequence());
    RenumberAction = MakeAction("RenumberAction", "Edit", "Re&number planets",
                                "Number the planets 1, 2, 3... in table order, so the exchange "
                                "files carry every planet",
                                QKeySequence());
    OptionsAction = MakeAction("OptionsAction", "Options", "&Options", "", QKeySequence());
    ZoomInAction = MakeAction("ZoomInAction", "View", "Zoom &In", "", QKeySequence("Ctrl+I"));
    ZoomOutAction = MakeAction("ZoomOutAction", "View", "Zoom &Out", "", QKeySequence("Ctrl+U"));
    ActualSizeAction =
        MakeAction("ActualSizeAction", "View", "&Actual size", "", QKeySequence("Ctrl+Q"));
    ColourByRaceAction =
        MakeAction("ColourByRaceAction", "View", "Colour by &race",
                   "Each race in its own colour, with the names of the races", QKeySequence());
    SmoothDrawingAction = MakeAction("SmoothDrawingAction", "View", "&Smooth drawing",
                                     "Smooth edges of planets, lines and names", QKeySequence());
    FairnessOverlayAction =
        MakeAction("FairnessOverlayAction", "View", "Fairness o&verlay",
                   "Each race's territory tinted in its colour, its vicinity circled and the "
                   "picked race joined to its nearest rival",
                   QKeySequence());
    // These three are switches that hold an on or off state. They start unchecked, and their
    // initial state is not set here.
    ColourByRaceAction->setCheckable(true);
    SmoothDrawingAction->setCheckable(true);
    FairnessOverlayAction->setCheckable(true);

    // QMainWindow creates its menu bar on the first request and owns it.
    QMenuBar* MenuBar = Window.menuBar();
    MenuBar->setObjectName("MenuBar");
    FileMenu = MenuBar->addMenu("&Files");
    FileMenu->setObjectName("FileMenu");
    // The entries appear in the order of this list. The menu only refers to the actions; the
    // window stays their owner.
    FileMenu->addActions(
        {NewMapAction, SaveMapAction, SaveMapAsAction, LoadMapAction, AppendMapAction});
    // Built by hand with the window as its parent, because addMenu does not take ownership of a
    // menu passed to it. It has no entries yet at this point.
    RecentMapsMenu = new QMenu("&Recent maps", &Window);
    RecentMapsMenu->setObjectName("RecentMapsMenu");
    RecentMapsMenu->setToolTipsVisible(true); // the full path of each file
    FileMenu->addMenu(RecentMapsMenu);
    FileMenu->addAction(ExportPictureAction);
    FileMenu->addSeparator();
    FileMenu->addAction(PropertyAction);
    // This action, like the colour entries and About, is created by its menu rather than by
    // MakeAction. It therefore carries no "Category" or "Hint" property and is not added to the
    // window.
    MainPropertyAction = FileMenu->addAction("&Main property");
    MainPropertyAction->setObjectName("MainPropertyAction");
    FileMenu->addSeparator();
    FileMenu->addAction(ExitAction);

    EditMenu = MenuBar->addMenu("&Edit");
    EditMenu->setObjectName("EditMenu");
    EditMenu->addActions({UndoAction, RedoAction});
    EditMenu->addSeparator();
    EditMenu->addActions({CutAction, CopyAction, PasteAction, DeleteAction, SelectAllAction});
    EditMenu->addSeparator();
    EditMenu->addActions({FindAction, FindNextAction});
    EditMenu->addSeparator();
    EditMenu->addActions({InsertAction, ChangeAction});
    EditMenu->addSeparator();
    EditMenu->addAction(RenumberAction);

    ViewMenu = MenuBar->addMenu("&View");
    ViewMenu->setObjectName("ViewMenu");
    ColorsMenu = ViewMenu->addMenu("&Colors");
    ColorsMenu->setObjectName("ColorsMenu");
    for (int I = 0; I < ColorCount; ++I) {
        if (I == 2)
            ColorsMenu->addSeparator(); // the background and the lines, then the planets
        ColorActions[I] = ColorsMenu->addAction(ColorSettings[I].Caption);
    }
    ViewMenu->addSeparator();
    ViewMenu->addAction(ZoomInAction);
    ViewMenu->addAction(ZoomOutAction);
    ViewMenu->addSeparator();
    ViewMenu->addAction(ActualSizeAction);
    ViewMenu->addSeparator();
    ViewMenu->addActions({ColourByRaceAction, SmoothDrawingAction, FairnessOverlayAction});

    MenuBar->addAction(OptionsAction); // a top-level command without a submenu

    HelpMenu = MenuBar->addMenu("&Help");
    HelpMenu->setObjectName("HelpMenu");
    AboutAction = HelpMenu->addAction("&About");
    AboutAction->setObjectName("AboutAction");
    // A QMenu shows no tool tips unless told to, so the hints would otherwise appear only in the
    // status bar. RecentMapsMenu was already set above.
    for (QMenu* Menu : {FileMenu, EditMenu, ViewMenu, ColorsMenu, HelpMenu})
        Menu->setToolTipsVisible(true);
}

// Makes an action owned by the window and registers it there. Name becomes the object name, by
// which the action can be looked up, while Category and Hint are kept as dynamic properties that
// other code can read from the action alone.
QAction* TMainActions::MakeAction(const char* Name, const char* Category, const QString& Caption,
                                  const QString& Hint, const QKeySequence& Shortcut) {
    auto* Action = new QAction(Caption, &Window);
    Action->setObjectName(Name);
    Action->setProperty("Category", QString(Category));
    // The hint shows as the tool tip and in the status bar while the menu item is
    // highlighted (over the message panels; the permanent read-outs stay).
    Action->setProperty("Hint", Hint);
    if (!Hint.isEmpty()) {
        Action->setToolTip(Hint);
        Action->setStatusTip(Hint);
    }
    Action->setShortcut(Shortcut);
    Window.addAction(Action); // shortcuts work even for commands outside the menus
    return Action;
}

// Brings the commands in line with the map and its history. The order matters: the loop first
// gives every entry of the Edit menu the same state, and Undo and Redo are narrowed afterwards.
// With a map loaded and nothing to undo, the loop enables Undo and the later line disables it
// again.
void TMainActions::Update(bool MapPresent, const TEditHistory& History) {
    EditMenu->setEnabled(MapPresent);
    // The menu's own action is its title in the menu bar.
    EditMenu->menuAction()->setEnabled(MapPresent);
    // A disabled menu does not disable its commands' shortcuts; the commands themselves must be.
    for (QAction* Action : EditMenu->actions())
        if (!Action->isSeparator())
            Action->setEnabled(MapPresent);
    // The name of the step follows the command, so a step called "Delete" gives "&Undo Delete". An
    // empty name falls back to the bare caption.
    const QString Undo = FromAnsi(History.UndoName());
    const QString Redo = FromAnsi(History.RedoName());
    UndoAction->setText(Undo.isEmpty() ? QStringLiteral("&Undo") : "&Undo " + Undo);
    RedoAction->setText(Redo.isEmpty() ? QStringLiteral("&Redo") : "&Redo " + Redo);
    // Has to come after the loop above, which would otherwise enable both commands whatever the
    // history holds.
    UndoAction->setEnabled(MapPresent && History.CanUndo());
    RedoAction->setEnabled(MapPresent && History.CanRedo());
    // These commands need a map but are outside the Edit menu, so the loop above does not reach
    // them. New and Load are left out on purpose of use: they must stay available while no map is
    // loaded.
    for (QAction* Action : {SaveMapAction, SaveMapAsAction, OptionsAction, ZoomInAction,
                            ZoomOutAction, ActualSizeAction, AppendMapAction, ExportPictureAction})
        Action->setEnabled(MapPresent);
}
