#pragma once
// The main window's command table: every command as a QAction (caption, shortcut, hint as
// tool tip and status tip, category) and the menus that list them. The actions belong to the
// window, so their shortcuts work even outside the menus; the window connects them to their
// handlers.
#include <QKeySequence>
#include <QString>

#include "core/settings/Settings.h"

class QAction;
class QMainWindow;
class QMenu;
class TEditHistory;

class TMainActions {
public:
    // Builds the actions and the menu bar of Window.
    explicit TMainActions(QMainWindow& Window);

    QMenu* FileMenu;
    QMenu* RecentMapsMenu; // File > Recent maps
    QMenu* EditMenu;
    QMenu* ViewMenu;
    QMenu* ColorsMenu;
    QMenu* HelpMenu;

    QAction* NewMapAction;
    QAction* SaveMapAction;   // "&Save", Ctrl+S: the map's own native file, else as Save as
    QAction* SaveMapAsAction; // "Save &as...", Ctrl+Shift+S: always the save dialog
    QAction* LoadMapAction;   // Ctrl+L, also Ctrl+O
    QAction* AppendMapAction;
    QAction* ExportPictureAction;
    QAction* PropertyAction;     // the generator chooser
    QAction* MainPropertyAction; // the definitions editor
    QAction* ExitAction;         // "E&xit", no shortcut (Ctrl+Q is Actual size)
    QAction* UndoAction;
    QAction* RedoAction;
    QAction* CutAction; // Cut, Copy and Paste: the system clipboard (TClipboardActions)
    QAction* CopyAction;
    QAction* PasteAction;
    QAction* DeleteAction;
    QAction* SelectAllAction;
    QAction* FindAction;     // "&Find...", Ctrl+F
    QAction* FindNextAction; // "Find &next", F3
    QAction* InsertAction;
    QAction* ChangeAction;
    QAction* InsertMouseAction;
    QAction* RenumberAction; // "Renumber planets": numbers 1..count in table order
    QAction* OptionsAction;  // the game parameters
    QAction* ZoomInAction;
    QAction* ZoomOutAction;
    QAction* ActualSizeAction;
    QAction* ColourByRaceAction;       // checkable; remembered in the user's settings
    QAction* SmoothDrawingAction;      // checkable; remembered in the user's settings
    QAction* FairnessOverlayAction;    // checkable; remembered in the user's settings
    QAction* ColorActions[ColorCount]; // the colour menu's items, in the order of ColorSettings
    QAction* AboutAction;

    // The map commands are available only while a map is present; Undo and Redo also need a
    // step of History, and name it.
    void Update(bool MapPresent, const TEditHistory& History);

private:
    QAction* MakeAction(const char* Name, const char* Category, const QString& Caption,
                        const QString& Hint, const QKeySequence& Shortcut);

    QMainWindow& Window;
};
