#pragma once
// Cut, Copy and Paste of planets. The clipboard holds the selected planets as text: our own
// form (ClipboardMimeType) with the galaxy they came from, the point they lie around and the
// names of their races, and beside it the bare planet lines of the native map file for a
// text editor. Paste reads either, places the planets around a point of the open map,
// numbers them after its highest number and keeps an owner only where the race is there.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "OrvandelGenerator.h"
#include "core/rules/Errors.h"

class TEditStep;
class TMapDocument;

// The clipboard type of our own form.
inline constexpr const char* ClipboardMimeType = "application/x-orvandel-planets";

// Planets on their way through the clipboard.
struct TPlanetClip {
    std::vector<TPlanetRecord> Planets;
    // The point the planets lie around (on the torus of GalaxySize); the planets keep their
    // offsets from it when pasted.
    double CenterX = 0, CenterY = 0;
    double GalaxySize = 0; // 0: not known (bare planet lines)
    // The name of each race number the planets carry, when the map named it ("" when not);
    // empty for bare planet lines.
    std::vector<std::pair<int32_t, std::string>> RaceNames;
};

// The selected planets of Doc, in table order, with their centre and their races' names.
TPlanetClip CopySelectedPlanets(const TMapDocument& Doc);

// Our own form: "Orvandel planets 1", the galaxy size and centre, the race count and one line
// per race ("<number> <name>"), then the planet lines. CR LF line ends.
std::string EncodePlanetClip(const TPlanetClip& Clip);
// The bare planet lines of the native map file.
std::string PlanetLinesText(const TPlanetClip& Clip);
// Reads our own form or bare planet lines; the reason when the text is neither (no planet
// at all counts as neither). Bare lines lie around their own centre in a galaxy of
// GalaxyIfBare.
TResult<TPlanetClip> DecodePlanetClip(std::string_view Text, double GalaxyIfBare);

// The planets a paste puts into Doc, made ready: placed around (X, Y), numbered after the
// highest number of the map, owners kept only for races Doc has (by name where both maps
// name the race, else by number), selected.
struct TPastePlan {
    std::vector<TPlanetRecord> Planets;
    uint32_t Unowned = 0; // planets whose race is not in the map and that lost their owner
};
// The plan, or why nothing can be pasted (the table cannot hold them all).
TResult<TPastePlan> PlanPaste(const TMapDocument& Doc, const TPlanetClip& Clip, double X, double Y);
// The step "Paste": the planned planets go after the map's planets and become the only
// selected ones. Raises EOrvandelError when the table has no room.
std::unique_ptr<TEditStep> MakePasteStep(std::vector<TPlanetRecord> Planets);
// The step "Cut": removes the selected planets as Delete does.
std::unique_ptr<TEditStep> MakeCutStep();
// The status text after a paste: how many planets came and how many lost their owner.
std::string PasteReport(const TPastePlan& Plan);
