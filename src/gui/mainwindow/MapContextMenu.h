#pragma once
// The map's context menu (the Menu key, Shift+right click): the commands that act at the
// pointer, reachable under every window manager, where Alt+click may belong to the window
// manager. Further commands are added with addAction like any menu's.
#include <QMenu>

class TMapDocument;

class TMapContextMenu : public QMenu {
    Q_OBJECT
public:
    // The menu of the map of Doc.
    TMapContextMenu(const TMapDocument& Doc, QWidget* Parent);

    QAction* InsertHereAction; // "Insert planet here"
    QAction* ChangeAction;     // "Change planet": the planet nearest to the point
    QAction* SelectAction;     // "Select": the planet nearest to the point, alone
    QAction* DeleteAction;     // "Delete selected"

    // The world point the menu was opened for.
    double WorldX = 0;
    double WorldY = 0;

    // Opens at the screen position Global for the world point (X, Y). The commands that need
    // planets are enabled only when there are some.
    void PopupAt(const QPoint& Global, double X, double Y);

private:
    const TMapDocument& Doc;
};
