#include "core/document/MapDocument.h"

#include <cstring>
#include <utility>

#include "core/map/MapImage.h"
#include "core/rules/GalaxyConfig.h"

namespace {

// Selects the image's template; on an error puts the old selection back and raises it.
void SelectImageTemplate(const TMapImage& Image, TGalaxyConfig* Config) {
    if (!Config || !Image.HasTemplate)
        return;
    const std::string OldName = Config->TemplateName;
    const int32_t OldType = Config->TypeIndex;
    try {
        Config->SelectTemplate(Image.TemplateName);
    } catch (const std::exception&) {
        try {
            // The template file was read the same way a moment ago, so reading it again
            // gives back the same template.
            Config->SelectTemplate(OldName);
            Config->SelectType(OldType);
        } catch (const std::exception&) {
            // The first error is the one to report; the selection stays as far as it got.
        }
        throw;
    }
}

} // namespace

TMapDocument::TMapDocument() = default;
TMapDocument::~TMapDocument() {
    if (Binding)
        Binding->DocumentGone(*this);
}

void TMapDocument::TableMoved() {
    Grid.Invalidate();
    if (Binding)
        Binding->TableMoved(*this);
}

const std::string& TMapDocument::ProductionItemId(int32_t PlanetType) const {
    return ::ProductionItemId(State.Texts, PlanetType);
}

std::string TMapDocument::ProductionFullName(int32_t PlanetType) const {
    return State.ProductionNames.Value(ProductionItemId(PlanetType));
}

bool TMapDocument::Modified() const {
    return State.Loaded && !EditHistory.AtCleanState();
}

uint32_t TMapDocument::CountSelected() const {
    return ::CountSelected(State);
}

int32_t TMapDocument::SingleSelected() const {
    return SingleSelectedPlanet(State);
}

TSelectionSnapshot TMapDocument::TakeSelection() const {
    return ::TakeSelection(State);
}

int32_t TMapDocument::NearestPlanet(double X, double Y) const {
    return Grid.Nearest(State, X, Y);
}

void TMapDocument::PlanetMoved(uint32_t Index, double OldX, double OldY) const {
    Grid.Moved(State, Index, OldX, OldY);
}

void TMapDocument::Commit(TMapImage&& Image, TGalaxyConfig* Config, TDocumentFile FromFile) {
    SelectImageTemplate(Image, Config);
    // The records' Selected and Reserved bytes keep what the table held. While a plug-in
    // keeps the table's address, the records are copied into it; otherwise the reader's
    // table simply becomes the map's, with no copy.
    const auto Count = static_cast<uint32_t>(Image.Planets.size());
    const bool Adopted = Count > 0 && Binding == nullptr;
    if (Adopted) {
        TPlanetTable Old = std::exchange(State.Table, Image.Planets.Release());
        for (uint32_t I = 0; I < Count; ++I) {
            State.Table[I].Reserved = Old[I].Reserved;
            State.Table[I].Selected = Old[I].Selected;
        }
    } else {
        for (uint32_t I = 0; I < Count; ++I) {
            TPlanetRecord& Record = State.Table[I];
            const unsigned char Reserved = Record.Reserved;
            const unsigned char Selected = Record.Selected;
            Record = Image.Planets[I];
            Record.Reserved = Reserved;
            Record.Selected = Selected;
        }
    }
    State.Counters.PlanetCount = Count;
    State.Counters.RaceCount = Image.RaceCount;
    State.SetGalaxySize(Image.GalaxySize);
    State.Texts.GameName = std::move(Image.GameName);
    State.Texts.GameFeatures = std::move(Image.GameFeatures);
    State.Texts.HomeProduction = std::move(Image.HomeProduction);
    State.Texts.DaughterProduction = std::move(Image.DaughterProduction);
    State.Texts.OtherProduction = std::move(Image.OtherProduction);
    State.RaceList.Lines = std::move(Image.RaceLines);
    State.Loaded = true;
    EditHistory.Clear(true);
    DocumentFile = std::move(FromFile);
    // Only an adopted table is another one; the bound plug-in keeps its addresses otherwise.
    if (Adopted)
        TableMoved();
    else
        Grid.Invalidate();
}

void TMapDocument::CommitRecovered(TMapImage&& Image, TGalaxyConfig* Config, TDocumentFile ToFile) {
    Commit(std::move(Image), Config, std::move(ToFile));
    EditHistory.Clear(false); // no state of this history is the file's
}

void TMapDocument::AdoptGenerated(TMapDocument& Other) {
    std::swap(State, Other.State);
    // The retry limit and the production names belong to the program's settings, not to
    // the map the plug-in made.
    std::swap(State.Counters.Retries, Other.State.Counters.Retries);
    std::swap(State.ProductionNames, Other.State.ProductionNames);
    State.Loaded = true;
    EditHistory.Clear(false);
    DocumentFile = {};
    TableMoved();
    Other.TableMoved();
}

void TMapDocument::Apply(std::unique_ptr<TEditStep> Step) {
    Step->Redo(State);
    // A drag reports its moves itself (PlanetMoved), so its pointer moves cost no rebuild.
    if (!Step->MovesPlanetsOnly())
        Grid.Invalidate();
    EditHistory.Push(std::move(Step));
}

bool TMapDocument::Undo() {
    TEditStep* Step = EditHistory.StepBack();
    if (!Step)
        return false;
    try {
        Step->Undo(State);
    } catch (const std::exception&) {
        EditHistory.UndoStepBack();
        Grid.Invalidate();
        throw;
    }
    Grid.Invalidate();
    return true;
}

bool TMapDocument::Redo() {
    TEditStep* Step = EditHistory.StepForward();
    if (!Step)
        return false;
    try {
        Step->Redo(State);
    } catch (const std::exception&) {
        EditHistory.UndoStepForward();
        Grid.Invalidate();
        throw;
    }
    Grid.Invalidate();
    return true;
}

void TMapDocument::MarkSaved(TDocumentFile ToFile) {
    EditHistory.MarkClean();
    DocumentFile = std::move(ToFile);
}

void TMapDocument::Clear() {
    const int32_t Retries = State.Counters.Retries;
    TStringList Names = std::move(State.ProductionNames);
    State.Counters = {};
    State.Counters.Retries = Retries;
    State.Texts = {};
    State.RaceList.Clear();
    State.ProductionNames = std::move(Names);
    State.Loaded = false;
    EditHistory.Clear(true);
    DocumentFile = {};
    Grid.Invalidate();
}

void TMapDocument::SetUpNew(double Size, uint32_t Races, uint32_t Planets) {
    Clear();
    State.SetGalaxySize(Size);
    State.Counters.RaceCount = Races;
    State.Counters.PlanetCount = Planets;
}

void TMapDocument::SetNewGameTexts(TGameTexts Texts) {
    State.Texts = std::move(Texts);
}

void TMapDocument::SetProductionNames(TStringList Names) {
    State.ProductionNames = std::move(Names);
}

void TMapDocument::SetSelected(uint32_t Index, bool Selected) {
    if (Index < State.MapPlanetCount())
        State.Table[Index].Selected = Selected ? SelectedMark : 0;
}

void TMapDocument::ClearSelection() {
    ::ClearSelection(State);
}

void TMapDocument::SelectAll() {
    SelectAllPlanets(State);
}

void TMapDocument::RestoreSelection(const TSelectionSnapshot& Snapshot) {
    ::RestoreSelection(State, Snapshot);
}
