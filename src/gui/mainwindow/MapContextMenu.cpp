#include "gui/mainwindow/MapContextMenu.h"

#include "core/map/MapStore.h"

TMapContextMenu::TMapContextMenu(QWidget* Parent) : QMenu(Parent) {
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
    WorldX = X;
    WorldY = Y;
    const bool HavePlanets = MapLoaded && PlanetCount > 0;
    InsertHereAction->setEnabled(MapLoaded && PlanetCount < MaxPlanets);
    for (QAction* Action : {ChangeAction, SelectAction, DeleteAction})
        Action->setEnabled(HavePlanets);
    popup(Global);
}
