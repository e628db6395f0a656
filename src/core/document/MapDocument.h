#pragma once
// The map document: the one owner of a map. It holds the planet table (allocated once, at
// an address that never moves while the document lives, because a bound generator plug-in
// keeps it), the counters whose addresses the plug-in keeps, the game texts, the race list,
// the production names, the edit history and the file the map belongs to.
//
// Everyone reads it through const accessors. It changes only through a few calls: Commit
// (a map read whole replaces this one), Apply (an edit step makes its change and is
// recorded by the same call, so no change can skip the history), Undo/Redo, MarkSaved, and
// the generator host while a plug-in is bound to it. "Modified" is computed from the
// history's clean position, never assigned.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "OrvandelGenerator.h"
#include "core/editing/EditHistory.h"
#include "core/editing/PlanetGrid.h"
#include "core/map/MapStore.h"
#include "core/map/RaceList.h"
#include "core/rules/StringList.h"

class TGeneratorHost;
class TGalaxyConfig;
struct TMapImage;

// The file a document belongs to: where it was read from or last saved to, and with which
// load method of the Exchange section (1 native map, 2 exchange set). Empty for a new map.
struct TDocumentFile {
    std::string Path;
    int32_t Method = 0;
    bool Native() const { return Method == 1 && !Path.empty(); }
};

class TMapDocument;

// What a document tells the one who keeps the addresses of its table and counters (the
// generator host while its plug-in is bound to the document).
class TDocumentBinding {
public:
    // The table is another one now (a load or an adopted generation took its place).
    virtual void TableMoved(TMapDocument& Document) = 0;
    // The document is going away.
    virtual void DocumentGone(TMapDocument& Document) = 0;

protected:
    ~TDocumentBinding() = default;
};

class TMapDocument {
public:
    TMapDocument();
    ~TMapDocument();
    TMapDocument(const TMapDocument&) = delete;
    TMapDocument& operator=(const TMapDocument&) = delete;

    // --- reading -------------------------------------------------------------------------
    const TPlanetRecord& Planet(uint32_t Index) const { return State.Table[Index]; }
    // The whole table (MaxPlanets records); records 0 .. PlanetCount() - 1 are the map.
    const TPlanetRecord* Planets() const { return State.Table.get(); }
    uint32_t PlanetCount() const { return State.Counters.PlanetCount; }
    // PlanetCount() capped at the table's size: the records a loop may visit.
    uint32_t MapPlanetCount() const { return State.MapPlanetCount(); }
    uint32_t RaceCount() const { return State.Counters.RaceCount; }
    double GalaxySize() const { return State.Counters.GalaxySize; }
    double GalaxyHalfSize() const { return State.Counters.GalaxyHalfSize; }
    int32_t Retries() const { return State.Counters.Retries; }
    const TGalaxyCounters& Counters() const { return State.Counters; }
    const TGameTexts& Texts() const { return State.Texts; }
    const std::string& GameName() const { return State.Texts.GameName; }
    const TRaceList& RaceList() const { return State.RaceList; }
    const TStringList& ProductionNames() const { return State.ProductionNames; }
    // HomeProduction for type 0, DaughterProduction for 1, OtherProduction otherwise, and
    // its full name in ProductionNames (empty when absent).
    const std::string& ProductionItemId(int32_t PlanetType) const;
    std::string ProductionFullName(int32_t PlanetType) const;

    // A map is present: drawing, picking, editing and the map commands work only then.
    bool Loaded() const { return State.Loaded; }
    // The map differs from what was last loaded or saved natively.
    bool Modified() const;
    const TEditHistory& History() const { return EditHistory; }
    const TDocumentFile& File() const { return DocumentFile; }

    // The selection (the records' Selected bytes).
    uint32_t CountSelected() const;
    int32_t SingleSelected() const; // -1 when none or several are selected
    bool IsSelected(uint32_t Index) const { return State.Table[Index].Selected != 0; }
    TSelectionSnapshot TakeSelection() const;

    // The planet nearest to (X, Y) on the wrapped galaxy, -1 for an empty map (a grid that
    // follows the document's changes answers it).
    int32_t NearestPlanet(double X, double Y) const;

    // --- changing ------------------------------------------------------------------------
    // A map read whole replaces this one: Config (when given) selects the image's template
    // first, and when that raises, the error leaves with the document as it was. The
    // records' Selected and Reserved bytes keep what the table held. Loaded, not modified,
    // the history empty, File := the file it was read from.
    void Commit(TMapImage&& Image, TGalaxyConfig* Config, TDocumentFile FromFile);
    // A recovery copy of a map with unsaved changes replaces this one, as Commit does, and
    // belongs to ToFile (the file the changes were made to, or none): it differs from that
    // file, so it is modified, and a save writes it there.
    void CommitRecovered(TMapImage&& Image, TGalaxyConfig* Config, TDocumentFile ToFile);
    // A generated (or manual) map in Other replaces this one by swapping their contents:
    // loaded, modified, no file, the history empty. Other gets this document's old map.
    void AdoptGenerated(TMapDocument& Other);
    // Makes the change of Step and records it as one step of the history (merged into the
    // newest step when that step takes it, a drag's next move for example). Raises what the
    // step raises; then nothing changed.
    void Apply(std::unique_ptr<TEditStep> Step);
    // False when there was nothing to do.
    bool Undo();
    bool Redo();
    // The map was written to File natively: not modified any more, and it belongs there now.
    void MarkSaved(TDocumentFile ToFile);
    // Empties the document: no map, no planets, races or texts, no history, no file.
    void Clear();
    // Changing the selection is no edit of the map: no step, not modified.
    void SetSelected(uint32_t Index, bool Selected);
    void ClearSelection();
    void SelectAll();
    void RestoreSelection(const TSelectionSnapshot& Snapshot);
    // The retry limit handed to the plug-in (Define.lst's [GenerateParams] Retries).
    void SetRetries(int32_t Value) { State.Counters.Retries = Value; }
    // The production names the exchange export rebuilds from the definitions file.
    void SetProductionNames(TStringList Names);
    // A new map in the making in a document no one has open yet (a generation's fresh
    // document): the map is dropped as Clear drops it (the retry limit and production names
    // stay), and the galaxy size and counts a generation asks the plug-in for are set. Not
    // loaded until a window or command adopts it.
    void SetUpNew(double GalaxySize, uint32_t RaceCount, uint32_t PlanetCount);
    // The game texts of such a new map (the generation dialog's OK); no edit step.
    void SetNewGameTexts(TGameTexts Texts);

    // The grid moved planet Index from (OldX, OldY): a drag keeps the grid current cheaply.
    void PlanetMoved(uint32_t Index, double OldX, double OldY) const;

private:
    friend class TGeneratorHost; // hands the plug-in the table's and counters' addresses
    void TableMoved();

    TMapState State;
    TDocumentBinding* Binding = nullptr; // set by the host while it is bound here
    TEditHistory EditHistory;
    TDocumentFile DocumentFile;
    mutable TPlanetGrid Grid;
};
