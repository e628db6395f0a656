#pragma once
// Maps for tests and benchmarks: the small sample map the map file fixtures were written
// from, and a full table as a generator leaves it. Each comes as an image a test may change
// before it puts the image into a document, and as a document already holding it.
#include <cstdint>
#include <string>

#include "core/document/MapDocument.h"
#include "core/map/MapImage.h"
#include "core/map/MapStore.h"

void SetPlanet(TPlanetRecord& P, int32_t Number, int32_t Race, int32_t PType, double X, double Y,
               double Size, double Res, double Pop, double Ind, double Col, double Cap, double Mat,
               const std::string& Name);

// Doc takes Image as a map made in memory, the way a generation leaves it: loaded,
// modified (it was never saved), no file, an empty history. Unlike a reader's image, the
// records' Selected bytes count: the map starts with the selection the test gave it.
void AdoptImage(TMapDocument& Doc, TMapImage Image);
// Doc takes Image as a map read whole from a file: loaded, not modified, an empty history;
// the selection as the records' Selected bytes give it.
void CommitImage(TMapDocument& Doc, TMapImage Image, TDocumentFile FromFile = {});

// Six planets, two races, a galaxy of 100: numbers out of order and repeated, a planet of
// race 5 beyond the race count, a nameless planet; texts and two race lines.
TMapImage SmallMapImage();
// The small map in Doc as a map made in memory (AdoptImage): loaded and modified.
void BuildSmallMap(TMapDocument& Doc);

// MaxPlanets planets and MaxRaces races: reals with all their digits, each race owning one
// home and two daughter worlds, the rest unowned, numbered backwards.
TMapImage FullMapImage();
// The full map in Doc, as read from a file (CommitImage): loaded, not modified.
void BuildFullMap(TMapDocument& Doc);
