#pragma once
// Edits of the whole map that can be undone: appending a map file, renumbering the planets
// and setting the game parameters. Each is a step the document applies and records in one
// call (TMapDocument::Apply).
#include <memory>
#include <string>
#include <vector>

#include "core/map/MapStore.h"

class TEditStep;
class TMapDocument;
struct TMapImage;

// The step "Append map": the map's own planets lose their selection, the image's planets
// (numbered, their races moved and selected by the reader) go after them, its race lines
// after the map's, RaceCount grows by Image.RaceCount, and a larger galaxy wins when
// Image.AppendWidensGalaxy. The image's template and texts are not used; the map counts
// as loaded. The caller has checked that the counts fit; the step raises
// EOrvandelError when the table has no room.
std::unique_ptr<TEditStep> MakeAppendStep(TMapImage&& Image);

// True when some planet's number lies outside 1..PlanetCount or repeats an earlier one:
// the exchange planet file, which lists the numbers 1..PlanetCount, would leave it out.
bool PlanetsNeedRenumbering(const TMapDocument& Doc);

// The step "Renumber planets": numbers 1..PlanetCount in table order.
std::unique_ptr<TEditStep> MakeRenumberStep();
// Applies MakeRenumberStep to Doc; nothing when every planet has its number already.
void RenumberPlanets(TMapDocument& Doc);

// The step "Game parameters": the game's texts become Texts and its race list RaceLines;
// undo puts the old ones back. The race count stays.
std::unique_ptr<TEditStep> MakeGameSettingsStep(TGameTexts Texts,
                                                std::vector<std::string> RaceLines);
