/*
 * Builds the map's context menu and, each time it opens, remembers the world point and enables the
 * commands the document allows.
 */
#include "gui/mainwindow/MapContextMenu.h"

#include "core/document/MapDocument.h"

TMapContextMenu::TMapContextMenu(const TMapDocument& ADoc, QWidget* Parent)
    : QMenu(Parent), Doc(ADoc) {
    setObjectName("MapContextMenu");
    InsertHereAction = addAction("Insert planet here");
    InsertHereAction->setObjectName("InsertHereAction");
    ChangeAction = addAction("Change planet");
    ChangeAction->setObjectName("MenuChangeAction");
    SelectAction = addAction("Select");
    SelectAction->setObjectName("MenuSelectAction");
    addSeparator();
    DeleteAction = addAction("Delete selected");
    DeleteAction->setObjectName("MenuDeleteAction");
}

void TMapContextMenu::PopupAt(const QPoint& Global, double X, double Y) {
    // Stored before popup(), which returns at once: a command chosen later reads its point from
    // here.
    WorldX = X;
    WorldY = Y;
    const bool HavePlanets = Doc.Loaded() && Doc.PlanetCount() > 0;
    // Inserting works on an empty map too, but stops at MaxPlanets.
    InsertHereAction->setEnabled(Doc.Loaded() && Doc.PlanetCount() < MaxPlanets);
    for (QAction* Action : {ChangeAction, SelectAction, DeleteAction})
        Action->setEnabled(HavePlanets);
    popup(Global);
}
