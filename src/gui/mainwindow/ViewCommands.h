#pragma once
// The View menu's commands beside the zoom steps: Zoom to selection, Fit galaxy, the
// overview dock and the filters (hide the planets without an owner, show one race).
#include <QObject>

class QAction;
class QMainWindow;
class QMenu;
class TMapCanvas;
class TOverviewDock;
class TSettings;

class TViewCommands : public QObject {
    Q_OBJECT
public:
    // Adds the commands to Menu and the overview dock to Window.
    TViewCommands(QMainWindow& Window, TMapCanvas& Canvas, const TSettings& Settings, QMenu& Menu);

    QAction* ZoomToSelectionAction; // "Zoom to &selection", Ctrl+Shift+0
    QAction* FitGalaxyAction;       // "&Fit galaxy", Ctrl+0
    QMenu* FilterMenu;              // "F&ilter"
    QAction* HideUnownedAction;     // "Hide &unowned planets", checkable
    QAction* OneRaceAction;         // "Show only the race of the picked planet", checkable
    QAction* AllRacesAction;        // "Show &all races"
    TOverviewDock* Overview;

    // The commands need a map; the overview draws the map anew after a change.
    void Update(bool MapPresent);

    void OnZoomToSelection();
    void OnFitGalaxy();
    void OnHideUnowned();
    void OnOneRace();
    void OnAllRaces();

private:
    // The filters' check marks and captions from the canvas's options; repaints.
    void FiltersChanged();

    TMapCanvas& Canvas;
};
