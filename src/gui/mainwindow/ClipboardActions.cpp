/*
 * Carries planets between the map and the system clipboard. CopySelection puts the selection there
 * in two forms, and Cut is that copy followed by a cut step. Both paste commands end in PasteAt,
 * which decodes the data, plans the places and only then applies a single step, so a refusal
 * before that leaves the map as it was. UpdateActions follows the clipboard and the opening of the
 * context menu to enable the commands.
 */
#include "gui/mainwindow/ClipboardActions.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <exception>

#include "core/document/MapDocument.h"
#include "core/editing/PlanetClipboard.h"
#include "gui/mainwindow/MainActions.h"
#include "gui/mainwindow/MainWindowFormModule.h"
#include "gui/mainwindow/MapCanvas.h"
#include "gui/mainwindow/MapContextMenu.h"
#include "gui/painting/AnsiText.h"

TClipboardActions::TClipboardActions(TMapDocument& ADoc, TMainForm& AWindow)
    : QObject(&AWindow), Doc(ADoc), Window(AWindow) {
    // The window's actions, its canvas and the canvas's context menu are used right here, so they
    // must exist before this object is made.
    const TMainActions& A = *Window.Actions;
    connect(A.CutAction, &QAction::triggered, this, &TClipboardActions::OnCut);
    connect(A.CopyAction, &QAction::triggered, this, &TClipboardActions::OnCopy);
    connect(A.PasteAction, &QAction::triggered, this, &TClipboardActions::OnPaste);
    TMapContextMenu* Menu = Window.MapCanvas->ContextMenu;
    PasteHereAction = new QAction("Paste here", Menu);
    PasteHereAction->setObjectName("PasteHereAction");
    Menu->insertAction(Menu->DeleteAction, PasteHereAction);
    connect(PasteHereAction, &QAction::triggered, this, &TClipboardActions::OnPasteHere);
    connect(Menu, &QMenu::aboutToShow, this, &TClipboardActions::UpdateActions);
    // Other programs can fill the clipboard at any time, so its own signal is needed to keep Paste
    // up to date.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &TClipboardActions::UpdateActions);
}

void TClipboardActions::UpdateActions() {
    const TMainActions& A = *Window.Actions;
    const bool Loaded = Doc.Loaded();
    A.CutAction->setEnabled(Loaded);
    A.CopyAction->setEnabled(Loaded);
    const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
    // Text that is not empty is enough to enable Paste; whether it holds planets is found out only
    // when PasteAt decodes it.
    const bool Planets = Data && (Data->hasFormat(ClipboardMimeType) ||
                                  (Data->hasText() && !Data->text().isEmpty()));
    A.PasteAction->setEnabled(Loaded && Planets);
    PasteHereAction->setEnabled(Loaded && Planets);
}

bool TClipboardActions::CopySelection() {
    if (!Doc.Loaded())
        return false;
    const TPlanetClip Clip = CopySelectedPlanets(Doc);
    // An empty selection returns before the clipboard is touched, so what was copied earlier stays
    // there.
    if (Clip.Planets.empty()) {
        Window.SetStatusText(2, "No planet is selected.");
        return false;
    }
    auto* Data = new QMimeData;
    Data->setData(ClipboardMimeType, QByteArray::fromStdString(EncodePlanetClip(Clip)));
    Data->setText(FromAnsi(PlanetLinesText(Clip)));
    // The clipboard takes ownership of Data, so it must not be deleted or used afterwards.
    QGuiApplication::clipboard()->setMimeData(Data);
    Window.SetStatusText(2, QString("Copied %1 planet(s).").arg(Clip.Planets.size()));
    return true;
}

void TClipboardActions::OnCopy() {
    CopySelection();
}

void TClipboardActions::OnCut() {
    // The gesture is tested first: a cut refused in the middle of a drag must not replace the
    // clipboard's content.
    if (Window.MapCanvas->GestureActive() || !CopySelection())
        return;
    // Counted before the step, since the cut planets are no longer there to count afterwards.
    const QString Copied = QString("Cut %1 planet(s).").arg(Doc.CountSelected());
    try {
        Doc.Apply(MakeCutStep());
    } catch (const std::exception& Error) {
        Window.ShowError(Error);
    }
    // The view's picks are indices of planets, and a cut can remove the planet behind one or shift
    // its number.
    Window.MapCanvas->ResetPicks();
    MapChanged();
    Window.SetStatusText(2, Copied);
}

void TClipboardActions::OnPaste() {
    const TMapView& View = Window.MapCanvas->View();
    PasteAt(QGuiApplication::clipboard()->mimeData(), View.CenterX, View.CenterY);
}

void TClipboardActions::OnPasteHere() {
    const TMapContextMenu& Menu = *Window.MapCanvas->ContextMenu;
    PasteAt(QGuiApplication::clipboard()->mimeData(), Menu.WorldX, Menu.WorldY);
}

void TClipboardActions::PasteAt(const QMimeData* Data, double X, double Y) {
    if (!Doc.Loaded() || Window.MapCanvas->GestureActive())
        return;
    std::string Text;
    // Our own form goes first; plain text is the fallback and has to pass the conversion to ANSI,
    // which can fail.
    if (Data && Data->hasFormat(ClipboardMimeType)) {
        Text = Data->data(ClipboardMimeType).toStdString();
    } else if (Data && Data->hasText()) {
        const TResult<std::string, QString> Ansi = TryToAnsi(Data->text());
        if (!Ansi) {
            Window.ShowError("The clipboard's text holds no planets: " + Ansi.Error());
            return;
        }
        Text = Ansi.Value();
    }
    // Both forms go through the same decoder, so typed planet lines meet the same checks as copied
    // planets.
    const TResult<TPlanetClip> Clip = DecodePlanetClip(Text, Doc.GalaxySize());
    if (!Clip) {
        Window.ShowError(FromAnsi(Clip.Error()));
        return;
    }
    // Works out the places without changing the map; when the planets do not fit, the reason is
    // shown and nothing is pasted.
    const TResult<TPastePlan> Plan = PlanPaste(Doc, Clip.Value(), X, Y);
    if (!Plan) {
        Window.ShowError(FromAnsi(Plan.Error()));
        return;
    }
    try {
        Doc.Apply(MakePasteStep(Plan->Planets));
    } catch (const std::exception& Error) {
        Window.ShowError(Error);
        return;
    }
    TMapView& View = Window.MapCanvas->View();
    // Pasted planets come at the end of the list, so the last one is picked: 40 planets and 3
    // pasted give a count of 43 and index 42.
    View.PickedPlanet = static_cast<int32_t>(Doc.PlanetCount()) - 1;
    View.TargetPlanet = View.PickedPlanet;
    MapChanged();
    Window.SetStatusText(2, FromAnsi(PasteReport(Plan.Value())));
}

void TClipboardActions::MapChanged() {
    Window.UpdateMenus();
    Window.MapCanvas->update();
}
