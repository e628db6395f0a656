/*
 * Carries out edit commands on the open document and then brings the menus and the map picture
 * back in step with it. Undo, redo, delete and renumber call the document's own functions, while
 * insert and change open the window's shared planet editor, which makes the change itself when OK
 * is pressed. The context menu commands read the world point kept in the menu and join the same
 * paths. Find and Find next share the last query and the last planet found, so one search goes on
 * from the other.
 */
#include "gui/mainwindow/EditActions.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <exception>
#include <string>
#include <vector>

#include "core/document/MapDocument.h"
#include "core/editing/MapEdits.h"
#include "core/editing/PlanetEdits.h"
#include "core/editing/PlanetSearch.h"
#include "core/map/MapStore.h"
#include "core/settings/Settings.h"
#include "gui/mainwindow/FindPlanetFormModule.h"
#include "gui/mainwindow/MainActions.h"
#include "gui/mainwindow/MainWindowFormModule.h"
#include "gui/mainwindow/MapCanvas.h"
#include "gui/mainwindow/MapContextMenu.h"
#include "gui/painting/AnsiText.h"
#include "gui/planeteditor/EditPlanetFormModule.h"

// The window becomes the QObject parent and deletes this object with itself; Doc and Settings are
// held by reference and must outlive it.
TEditActions::TEditActions(TMapDocument& ADoc, TSettings& ASettings, TMainForm& AWindow)
    : QObject(&AWindow), Doc(ADoc), Settings(ASettings), Window(AWindow) {
    FindPlanetForm = new TFindPlanetForm(Doc, &Window);
}

namespace {

// The planet types of the map's template, for the planet editor.
std::vector<std::string> TemplateTypeNames(const TSettings& Settings) {
    TStringList Types;
    Settings.GalaxyConfig().GetTypeNames(Types);
    return Types.Lines;
}

} // namespace

void TEditActions::OnUndo() {
    StepHistory(true);
}

void TEditActions::OnRedo() {
    StepHistory(false);
}

// A failed step is shown, and the refresh below still runs, so the window matches whatever state
// the document was left in.
void TEditActions::StepHistory(bool Back) {
    if (!Doc.Loaded() || Window.MapCanvas->GestureActive())
        return; // not in the middle of a gesture
    try {
        if (Back)
            Doc.Undo();
        else
            Doc.Redo();
    } catch (const std::exception& Error) {
        Window.ShowError(Error);
    }
    // Picks are table indexes, and a step can change the table, so an old pick could name another
    // planet or none.
    Window.MapCanvas->ResetPicks();
    Window.UpdateMenus();
    Window.MapCanvas->update();
}

void TEditActions::OnDelete() {
    if (Doc.PlanetCount() == 0)
        return;
    if (Window.Message(QMessageBox::Question, "Orvandel - Attention",
                       "Are you sure to remove selected planet(s) ?",
                       QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    try {
        DeleteSelectedPlanets(Doc);
    } catch (const std::exception& Error) {
        Window.ShowError(Error);
    }
    // With fewer planets the old picks may be out of range: a pick of index 9 in a table of 10 has
    // no planet once one is gone.
    Window.MapCanvas->ResetPicks();
    Window.UpdateMenus();
    Window.MapCanvas->update();
}

void TEditActions::OnSelectAll() {
    Doc.SelectAll();
    Window.MapCanvas->update();
}

void TEditActions::OnChange() {
    if (!Doc.Loaded())
        return;
    const int32_t Index = Doc.SingleSelected();
    // A negative index covers both no selection and several planets selected, hence the one
    // message.
    if (Index < 0) {
        Window.SetStatusText(2, "Select exactly one planet to change it");
        return;
    }
    TEditPlanetForm& Editor = *Window.PlanetEditor;
    Editor.SetTypeNames(TemplateTypeNames(Settings));
    Editor.PlanetIndex = Index;
    if (Editor.exec() == QDialog::Accepted) { // OK made the change, one step
        Window.UpdateMenus();
        Window.MapCanvas->update();
    }
}

void TEditActions::OnInsert() {
    const TMapView& View = Window.MapCanvas->View();
    InsertPlanetAt(View.CenterX, View.CenterY);
}

QString TEditActions::FullTableText() {
    return "The planet table is full: a map holds " + QString::number(MaxPlanets) +
           " planets at most.";
}

void TEditActions::UpdateCommands() {
    QAction* Insert = Window.Actions->InsertAction;
    // Without a map the command is disabled too, but keeps its usual tip, since only a full table
    // needs explaining. That usual tip is kept in the action's "Hint" property, so it can be put
    // back once there is room again.
    const bool Full = Doc.Loaded() && Doc.PlanetCount() >= MaxPlanets;
    Insert->setEnabled(Doc.Loaded() && !Full);
    const QString Tip = Full ? FullTableText() : Insert->property("Hint").toString();
    Insert->setToolTip(Tip);
    Insert->setStatusTip(Tip);
}

void TEditActions::InsertPlanetAt(double X, double Y) {
    if (!Doc.Loaded())
        return;
    // Checked here as well as in UpdateCommands, because OnInsertHere comes straight to this
    // method without going through the Insert action.
    if (Doc.PlanetCount() >= MaxPlanets) {
        Window.SetStatusText(2, FullTableText());
        return;
    }
    TEditPlanetForm& Editor = *Window.PlanetEditor;
    Editor.SetTypeNames(TemplateTypeNames(Settings));
    // Index -1 opens the editor for a new planet; OnChange passes the index of an existing one.
    // The editor is shared, so each caller must set this before exec.
    Editor.PlanetIndex = -1;
    Editor.InsertX = X;
    Editor.InsertY = Y;
    if (Editor.exec() == QDialog::Accepted) { // OK added the planet, one step
        TMapView& View = Window.MapCanvas->View();
        // The new planet is taken to be the last in the table: with 12 planets after the insert,
        // index 11 is picked.
        View.PickedPlanet = static_cast<int32_t>(Doc.PlanetCount()) - 1;
        View.TargetPlanet = View.PickedPlanet;
        Window.UpdateMenus();
    }
    Window.MapCanvas->update();
}

// Lets exceptions through to its caller. OnRenumber catches them, as an exception must not leave a
// slot and enter Qt's event loop.
void TEditActions::Renumber() {
    if (!Doc.Loaded())
        return;
    RenumberPlanets(Doc);
    Window.UpdateMenus();
    Window.MapCanvas->update();
}

void TEditActions::OnRenumber() {
    try {
        Renumber();
    } catch (const std::exception& Error) {
        Window.ShowError(Error);
    }
}

void TEditActions::OnFind() {
    if (!Doc.Loaded())
        return;
    FindPlanetForm->FindEdit->setText(LastFindQuery);
    if (FindPlanetForm->exec() != QDialog::Accepted)
        return;
    LastFindQuery = FindPlanetForm->FindEdit->text();
    // The planet chosen in the results list; F3 goes on from it through the same results.
    const int32_t Chosen = FindPlanetForm->ChosenPlanet();
    // With no planet chosen, the query is searched from the start of the table. During a gesture
    // FindAndShowPlanet returns at once, but the query is already stored for Find next.
    if (Chosen < 0 || Window.MapCanvas->GestureActive()) {
        FindAndShowPlanet(LastFindQuery, -1);
        return;
    }
    LastFoundPlanet = Chosen;
    Window.SetStatusText(2, Window.MapCanvas->GoToPlanet(Chosen));
}

void TEditActions::OnFindNext() {
    if (!Doc.Loaded())
        return;
    if (LastFindQuery.trimmed().isEmpty()) {
        OnFind();
        return;
    }
    FindAndShowPlanet(LastFindQuery, LastFoundPlanet);
}

bool TEditActions::FindAndShowPlanet(const QString& Query, int32_t After) {
    if (!Doc.Loaded() || Window.MapCanvas->GestureActive())
        return false;
    // A character the map's code page lacks is in no planet's name.
    const TResult<std::string, QString> Text = TryToAnsi(Query);
    // A query that cannot be converted is treated like one without a match, so both end in the
    // same message and leave LastFoundPlanet as it was.
    const int32_t Index = Text ? FindPlanet(Doc, Text.Value(), After) : -1;
    if (Index < 0) {
        Window.Message(QMessageBox::Information, "Orvandel",
                       "No planet has the number or name \"" + Query.trimmed() + "\".",
                       QMessageBox::Ok);
        return false;
    }
    LastFoundPlanet = Index;
    Window.SetStatusText(2, Window.MapCanvas->GoToPlanet(Index));
    return true;
}

void TEditActions::OnProblemPlanet(qint64 Record) {
    const QString Text = Window.MapCanvas->GoToPlanet(Record);
    if (!Text.isEmpty())
        Window.SetStatusText(2, Text);
}

void TEditActions::OnInsertHere() {
    const TMapContextMenu& Menu = *Window.MapCanvas->ContextMenu;
    InsertPlanetAt(Menu.WorldX, Menu.WorldY);
}

void TEditActions::OnChangeHere() {
    const TMapContextMenu& Menu = *Window.MapCanvas->ContextMenu;
    // OnChange takes no index but edits the document's single selection, so the pick has to come
    // first.
    if (Window.MapCanvas->PickNearest(Menu.WorldX, Menu.WorldY) < 0)
        return;
    OnChange();
}

void TEditActions::OnSelectHere() {
    const TMapContextMenu& Menu = *Window.MapCanvas->ContextMenu;
    const int32_t Index = Window.MapCanvas->PickNearest(Menu.WorldX, Menu.WorldY);
    if (Index >= 0)
        Window.SetStatusText(2, Window.MapCanvas->GoToPlanet(Index));
}
