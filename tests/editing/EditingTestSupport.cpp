/*
 * Builds the maps the editing tests work on and turns them into values that can be compared.
 * Planets are appended to a TMapImage, Load() commits that image to the document, and the helpers
 * read numbers or bytes back from a document or a raw TMapState, up to MapPlanetCount().
 */
#include "EditingTestSupport.h"

#include <cstring>

#include "SampleMap.h"

TPlanetRecord& AddPlanet(TMapImage& Image, int32_t Number, double X, double Y,
                         unsigned char Selected) {
    // The reference stays good until the next planet is added, when the vector may move its
    // records.
    TPlanetRecord& P = Image.Planets.emplace_back();
    std::memset(&P, 0, sizeof P);
    P.Number = Number;
    P.X = X;
    P.Y = Y;
    P.Size = Number;
    P.Res = 1;
    P.Selected = Selected;
    return P;
}

namespace {

std::vector<int32_t> NumbersOf(const TPlanetRecord* Planets, uint32_t Count) {
    std::vector<int32_t> Result;
    for (uint32_t I = 0; I < Count; ++I)
        Result.push_back(int32_t{Planets[I].Number}); // a copy: the record is packed
    return Result;
}

std::string RecordBytes(const TPlanetRecord* Planets, uint32_t Count) {
    // The length is given because the records hold zero bytes, which would end a plain C string.
    return std::string(reinterpret_cast<const char*>(Planets), Count * sizeof(TPlanetRecord));
}

} // namespace

std::vector<int32_t> Numbers(const TMapDocument& Doc) {
    return NumbersOf(Doc.Planets(), Doc.MapPlanetCount());
}

std::vector<int32_t> Numbers(const TMapState& Map) {
    return NumbersOf(Map.Table.get(), Map.MapPlanetCount());
}

TMapBytes MapBytes(const TMapDocument& Doc) {
    return {RecordBytes(Doc.Planets(), Doc.MapPlanetCount()), Doc.PlanetCount(), Doc.RaceCount(),
            Doc.Modified()};
}

// A raw state keeps no track of saving, so Modified is set to false.
TMapBytes MapBytes(const TMapState& Map) {
    return {RecordBytes(Map.Table.get(), Map.MapPlanetCount()), Map.Counters.PlanetCount,
            Map.Counters.RaceCount, false};
}

TMapState CopyOfMap(const TMapDocument& Doc) {
    TMapState Copy;
    Copy.Counters = Doc.Counters();
    std::memcpy(Copy.Table.get(), Doc.Planets(), Doc.MapPlanetCount() * sizeof(TPlanetRecord));
    Copy.Loaded = Doc.Loaded();
    return Copy;
}

void EditingTest::Load() {
    CommitImage(Doc, Map);
}

void EditingTest::StartMap(double Size) {
    Map = NewMap(Size);
}

TMapImage EditingTest::NewMap(double Size) {
    TMapImage Image;
    Image.GalaxySize = Size;
    return Image;
}
