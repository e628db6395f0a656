/*
 * Builds the View menu's extra actions and keeps the planet filters in step with the canvas. The
 * filter state lives in Canvas.PaintOptions, not in the actions: the filter handlers write the
 * options and then call FiltersChanged, which sets the check marks and the caption from them and
 * repaints. The two zoom handlers change the canvas's view instead, and repaint when the view
 * function returns true. Update switches the commands on and off as a map comes or goes.
 */
#include "gui/mainwindow/ViewCommands.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

#include "core/document/MapDocument.h"
#include "core/view/MapLabels.h"
#include "core/view/ViewNavigation.h"
#include "gui/mainwindow/MapCanvas.h"
#include "gui/mainwindow/OverviewDock.h"
#include "gui/painting/AnsiText.h"

TViewCommands::TViewCommands(QMainWindow& Window, TMapCanvas& ACanvas, const TSettings& Settings,
                             QMenu& Menu)
    : QObject(&Window), Canvas(ACanvas) {
    // The window owns the action, and adding it there as well as to a menu lets its shortcut work
    // while the menu is closed. A null Key means no shortcut.
    auto Make = [&Window](const char* Name, const QString& Caption, const QString& Hint,
                          const char* Key) {
        auto* Action = new QAction(Caption, &Window);
        Action->setObjectName(Name);
        Action->setProperty("Category", QString("View"));
        Action->setProperty("Hint", Hint);
        Action->setToolTip(Hint);
        Action->setStatusTip(Hint);
        if (Key)
            Action->setShortcut(QKeySequence(Key));
        Window.addAction(Action);
        return Action;
    };
    ZoomToSelectionAction = Make("ZoomToSelectionAction", "Zoom to &selection",
                                 "Show the selected planets as large as they fit", "Ctrl+Shift+0");
    FitGalaxyAction =
        Make("FitGalaxyAction", "&Fit galaxy", "Show the whole galaxy, centred", "Ctrl+0");
    HideUnownedAction = Make("HideUnownedAction", "Hide &unowned planets",
                             "Leave out the planets without an owner", nullptr);
    HideUnownedAction->setCheckable(true);
    OneRaceAction = Make("OneRaceAction", "Show only the &race of the picked planet",
                         "Leave out the planets of the other races", nullptr);
    OneRaceAction->setCheckable(true);
    AllRacesAction =
        Make("AllRacesAction", "Show &all races", "Show the planets of every race", nullptr);

    // Beside the zoom commands: before the separator that ends them.
    QAction* After = nullptr;
    for (QAction* Item : Menu.actions())
        if (Item->objectName() == "ActualSizeAction")
            After = Item;
    const QList<QAction*> Items = Menu.actions();
    // With ActualSizeAction at index 2 of 5, At is 3 and Before is Items[3]. If it is missing or
    // the last entry, At equals the size and Before is null, which Qt takes as "append".
    const qsizetype At = After ? Items.indexOf(After) + 1 : Items.size();
    QAction* Before = At < Items.size() ? Items[At] : nullptr;
    Menu.insertActions(Before, {ZoomToSelectionAction, FitGalaxyAction});
    FilterMenu = new QMenu("F&ilter", &Menu);
    FilterMenu->setObjectName("FilterMenu");
    FilterMenu->setToolTipsVisible(true);
    FilterMenu->addAction(HideUnownedAction);
    FilterMenu->addSeparator();
    FilterMenu->addActions({OneRaceAction, AllRacesAction});
    // Before is still the same item, so the filter menu lands behind the two zoom commands just
    // inserted.
    Menu.insertMenu(Before, FilterMenu);

    Overview = new TOverviewDock(Canvas, Settings, &Window);
    Window.addDockWidget(Qt::LeftDockWidgetArea, Overview);
    // A small square beside the map: the map keeps most of the window.
    Window.resizeDocks({Overview}, {Overview->Overview->sizeHint().width()}, Qt::Horizontal);
    // The dock supplies this action and ties its check mark to its own visibility, so it needs no
    // handler here.
    QAction* Toggle = Overview->toggleViewAction();
    Toggle->setObjectName("OverviewAction");
    Toggle->setText("O&verview");
    Menu.addAction(Toggle);

    // Unlike toggled, triggered is not emitted by setChecked, so FiltersChanged can set the check
    // marks without calling these handlers again.
    connect(ZoomToSelectionAction, &QAction::triggered, this, &TViewCommands::OnZoomToSelection);
    connect(FitGalaxyAction, &QAction::triggered, this, &TViewCommands::OnFitGalaxy);
    connect(HideUnownedAction, &QAction::triggered, this, &TViewCommands::OnHideUnowned);
    connect(OneRaceAction, &QAction::triggered, this, &TViewCommands::OnOneRace);
    connect(AllRacesAction, &QAction::triggered, this, &TViewCommands::OnAllRaces);
    // Takes over the filters the canvas already holds, so marks and caption are right before the
    // first click.
    FiltersChanged();
}

void TViewCommands::Update(bool MapPresent) {
    for (QAction* Action :
         {ZoomToSelectionAction, FitGalaxyAction, HideUnownedAction, OneRaceAction, AllRacesAction})
        Action->setEnabled(MapPresent);
    Overview->Overview->MapChanged();
}

void TViewCommands::OnZoomToSelection() {
    // The gesture is tested first, so the view stays untouched while one is under way.
    if (!Canvas.GestureActive() && ZoomToSelection(Canvas.View()))
        Canvas.update();
}

void TViewCommands::OnFitGalaxy() {
    if (!Canvas.GestureActive() && FitGalaxy(Canvas.View()))
        Canvas.update();
}

void TViewCommands::OnHideUnowned() {
    // Qt flips the check mark before it emits triggered, so this is already the new state.
    Canvas.PaintOptions.HideUnowned = HideUnownedAction->isChecked();
    FiltersChanged();
}

void TViewCommands::OnOneRace() {
    const TMapDocument& Doc = Canvas.View().Document();
    const int32_t Picked = Canvas.View().PickedPlanet;
    // Stays 0, meaning no race filter, when the action was just unchecked, no map is loaded or the
    // picked index is outside the table. FiltersChanged then clears the check mark Qt has just
    // set. With a planet of race 3 picked, OnlyRace becomes 3.
    int32_t Race = 0;
    if (OneRaceAction->isChecked() && Doc.Loaded() && Picked >= 0 &&
        static_cast<uint32_t>(Picked) < Doc.MapPlanetCount())
        Race = Doc.Planet(static_cast<uint32_t>(Picked)).Race;
    Canvas.PaintOptions.OnlyRace = Race;
    FiltersChanged();
}

void TViewCommands::OnAllRaces() {
    Canvas.PaintOptions.OnlyRace = 0;
    FiltersChanged();
}

void TViewCommands::FiltersChanged() {
    const TPaintOptions& Options = Canvas.PaintOptions;
    HideUnownedAction->setChecked(Options.HideUnowned);
    OneRaceAction->setChecked(Options.OnlyRace > 0);
    // The race shown says its name while it is the only one.
    const TMapDocument& Doc = Canvas.View().Document();
    OneRaceAction->setText(Options.OnlyRace > 0
                               ? "Showing only &race " +
                                     FromAnsi(RaceLabel(Doc.RaceList(), Options.OnlyRace))
                               : QStringLiteral("Show only the &race of the picked planet"));
    Canvas.update();
}
