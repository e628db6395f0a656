#pragma once
// Changes the window tests make to a document beside the windows' own commands, and maps
// they put into it. Every change goes through the document as one edit step, as every change
// of a map does, so its history and modified state stay true to what happened.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/document/MapDocument.h"
#include "core/editing/EditHistory.h"
#include "core/editing/MapEdits.h"
#include "core/map/MapImage.h"
#include "core/map/MapStore.h"
#include "core/map/RaceList.h"

// A change made from outside the commands (a test setting counts or records to prove that a
// command replaces or keeps them): one step "Outside change", whose undo puts back the
// counters, texts, race lines and the map's records as they were.
class TOutsideChange : public TEditStep {
public:
    explicit TOutsideChange(std::function<void(TMapState&)> AChange)
        : TEditStep("Outside change"), Change(std::move(AChange)) {}

protected:
    void RedoChange(TMapState& Map) override {
        if (!Made) {
            Before = Take(Map);
            Change(Map);
            After = Take(Map);
            Made = true;
        } else {
            Put(Map, After);
        }
    }
    void UndoChange(TMapState& Map) override { Put(Map, Before); }
    size_t ChangeBytes() const override {
        return (Before.Records.size() + After.Records.size()) * sizeof(TPlanetRecord);
    }

private:
    struct TSnapshot {
        TGalaxyCounters Counters;
        TGameTexts Texts;
        std::vector<std::string> RaceLines;
        std::vector<TPlanetRecord> Records;
    };
    static TSnapshot Take(const TMapState& Map) {
        return {
            Map.Counters, Map.Texts, Map.RaceList.Lines,
            std::vector<TPlanetRecord>(Map.Table.get(), Map.Table.get() + Map.MapPlanetCount())};
    }
    static void Put(TMapState& Map, const TSnapshot& Snapshot) {
        Map.Counters = Snapshot.Counters;
        Map.Texts = Snapshot.Texts;
        Map.RaceList.Lines = Snapshot.RaceLines;
        for (size_t I = 0; I < Snapshot.Records.size(); ++I)
            Map.Table[I] = Snapshot.Records[I];
    }

    std::function<void(TMapState&)> Change;
    TSnapshot Before;
    TSnapshot After;
    bool Made = false;
};

// Applies Change to Doc as one step.
inline void ChangeMap(TMapDocument& Doc, std::function<void(TMapState&)> Change) {
    Doc.Apply(std::make_unique<TOutsideChange>(std::move(Change)));
}

// The map as it is now counts as saved to the file it belongs to, as after a native save.
inline void CountAsSaved(TMapDocument& Doc) {
    Doc.MarkSaved(Doc.File());
}

// A race line as the race list writes it.
inline std::string RaceLine(const std::string& Name, const std::string& Password,
                            const std::string& Address, const std::string& CodeTable,
                            const std::string& PackMode) {
    TRaceList List;
    List.AddRace(Name, Password, Address, CodeTable, PackMode);
    return List.Lines.empty() ? std::string() : List.Lines.front();
}

// Adds Lines after Doc's race lines, as OK in the game parameters does: one step "Game
// parameters".
inline void AddRaces(TMapDocument& Doc, const std::vector<std::string>& Lines) {
    std::vector<std::string> All = Doc.RaceList().Lines;
    All.insert(All.end(), Lines.begin(), Lines.end());
    Doc.Apply(MakeGameSettingsStep(Doc.Texts(), std::move(All)));
}

// An empty map of the given galaxy: loaded, no planets, not modified.
inline void CommitEmptyMap(TMapDocument& Doc, double GalaxySize = 1000) {
    TMapImage Image;
    Image.GameName = "game";
    Image.GalaxySize = GalaxySize;
    Doc.Commit(std::move(Image), nullptr, {});
}
