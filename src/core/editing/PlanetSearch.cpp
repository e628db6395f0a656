/*
 * Matches planets against a typed query or a rectangle by walking the table. FindPlanet and
 * FindPlanets build one TPlanetQuery, which prepares the lower-case text and the matching races
 * once, and then ask it about planet after planet; FindPlanet stops at the first hit.
 * SelectInScreenRectangle turns pixels into a world corner and an extent and leaves the test to
 * InWorldRectangle, where FoldedOffset deals with the galaxy's edges.
 */
#include "core/editing/PlanetSearch.h"

#include <algorithm>
#include <cmath>

#include "core/document/MapDocument.h"
#include "core/map/RaceList.h"
#include "core/view/MapView.h"

namespace {

// Lower case of a Windows-1252 byte: ASCII, the accented capitals 0xC0..0xDE (not the
// multiplication sign 0xD7) and the three capitals of the 0x80 block.
unsigned char LowerByte(unsigned char C) {
    if (C >= 'A' && C <= 'Z')
        return static_cast<unsigned char>(C + 32);
    if (C >= 0xC0 && C <= 0xDE && C != 0xD7)
        return static_cast<unsigned char>(C + 32);
    // Here the small letter lies 16 higher, as 0x8A to 0x9A, while 0x9F has its partner outside
    // the block, at 0xFF.
    if (C == 0x8A || C == 0x8C || C == 0x8E)
        return static_cast<unsigned char>(C + 16);
    if (C == 0x9F)
        return 0xFF;
    return C;
}

std::string Lower(std::string_view Text) {
    std::string Result(Text);
    for (char& C : Result)
        C = static_cast<char>(LowerByte(static_cast<unsigned char>(C)));
    return Result;
}

// Needle must already be in lower case; only Name is converted, byte by byte. An empty Needle is
// found in any name.
bool ContainsLower(std::string_view Name, const std::string& Needle) {
    // Also keeps the unsigned subtraction below from wrapping.
    if (Needle.size() > Name.size())
        return false;
    const size_t Last = Name.size() - Needle.size();
    for (size_t Start = 0; Start <= Last; ++Start) {
        size_t K = 0;
        while (K < Needle.size() && LowerByte(static_cast<unsigned char>(Name[Start + K])) ==
                                        static_cast<unsigned char>(Needle[K]))
            ++K;
        if (K == Needle.size())
            return true;
    }
    return false;
}

std::string Trimmed(const std::string& Text) {
    const size_t First = Text.find_first_not_of(" \t");
    if (First == std::string::npos)
        return {};
    return Text.substr(First, Text.find_last_not_of(" \t") - First + 1);
}

// The part of a coordinate difference past the rectangle's start, in [0, GalaxySize).
double FoldedOffset(double D, double GalaxySize) {
    // fmod by 0 would give NaN, so without a galaxy size the difference stays as it is.
    if (GalaxySize <= 0)
        return D;
    // fmod keeps the sign of D: with size 100, -85 stays -85 and is then lifted to 15.
    double R = std::fmod(D, GalaxySize);
    if (R < 0)
        R += GalaxySize;
    return R;
}

// A query made ready for matching planets: the number, or the lower-case text and the
// races whose names hold it.
class TPlanetQuery {
public:
    TPlanetQuery(const TMapDocument& Doc, const std::string& RawQuery) {
        const std::string Query = Trimmed(RawQuery);
        Empty = Query.empty();
        // Ten digits stay well inside int64_t, so stoll cannot overflow; a longer run of digits is
        // searched as text.
        ByNumber =
            !Empty && Query.size() <= 10 &&
            std::all_of(Query.begin(), Query.end(), [](char C) { return C >= '0' && C <= '9'; });
        Number = ByNumber ? std::stoll(Query) : 0;
        Needle = Lower(Query);
        if (Empty || ByNumber)
            return;
        const TRaceList& Races = Doc.RaceList();
        // Slot 0 stays unused, since race numbers start at 1 while the list counts from 0. The
        // race names are searched once here instead of again for each planet.
        RaceNamed.assign(static_cast<size_t>(Races.Count()) + 1, 0);
        for (int R = 0; R < Races.Count(); ++R)
            RaceNamed[static_cast<size_t>(R) + 1] = ContainsLower(Races.GetRaceName(R), Needle);
    }
    bool Empty = true;
    bool Matches(const TPlanetRecord& P) const {
        if (ByNumber)
            return P.Number == Number;
        // A race of 0 or less, or one past the list, is matched by planet name alone.
        const int32_t Race = P.Race;
        return ContainsLower(PlanetNameView(P), Needle) ||
               (Race > 0 && static_cast<size_t>(Race) < RaceNamed.size() && RaceNamed[Race]);
    }

private:
    bool ByNumber = false;
    int64_t Number = 0;
    std::string Needle;
    std::vector<char> RaceNamed; // by race number: its name holds the text
};

} // namespace

int32_t FindPlanet(const TMapDocument& Doc, const std::string& RawQuery, int32_t After) {
    const TPlanetQuery Query(Doc, RawQuery);
    if (Query.Empty || Doc.PlanetCount() == 0)
        return -1;
    const uint32_t Count = Doc.MapPlanetCount();
    // With 5 planets and After 3 the order is 4, 0, 1, 2, 3; After 4 gives Start 5, which the
    // modulo turns into 0.
    const uint32_t Start =
        After < 0 || static_cast<uint32_t>(After) >= Count ? 0 : static_cast<uint32_t>(After) + 1;
    for (uint32_t K = 0; K < Count; ++K) {
        const uint32_t I = (Start + K) % Count;
        if (Query.Matches(Doc.Planet(I)))
            return static_cast<int32_t>(I);
    }
    return -1;
}

std::vector<uint32_t> FindPlanets(const TMapDocument& Doc, const std::string& RawQuery) {
    std::vector<uint32_t> Found;
    const TPlanetQuery Query(Doc, RawQuery);
    if (Query.Empty)
        return Found;
    const uint32_t Count = Doc.MapPlanetCount();
    for (uint32_t I = 0; I < Count; ++I)
        if (Query.Matches(Doc.Planet(I)))
            Found.push_back(I);
    return Found;
}

bool InWorldRectangle(double X, double Y, double Left, double Bottom, double Width, double Height,
                      double GalaxySize) {
    // In a galaxy of 100, Left 90 and Width 20 reach round to 10: X 5 has offset 15 and lies
    // inside, X 50 has offset 60 and does not.
    const bool InX = Width >= GalaxySize || FoldedOffset(X - Left, GalaxySize) <= Width;
    const bool InY = Height >= GalaxySize || FoldedOffset(Y - Bottom, GalaxySize) <= Height;
    return InX && InY;
}

uint32_t SelectInScreenRectangle(TMapDocument& Doc, const TMapView& View, int32_t Px1, int32_t Py1,
                                 int32_t Px2, int32_t Py2, bool Add) {
    if (!Doc.Loaded())
        return 0;
    if (!Add)
        Doc.ClearSelection();
    const int32_t Left = std::min(Px1, Px2), Right = std::max(Px1, Px2);
    const int32_t Top = std::min(Py1, Py2), Bottom = std::max(Py1, Py2);
    // World coordinates of the lower left corner, and the rectangle's extent in world units
    // (not folded, so a band wider than the galaxy takes everything).
    const double WorldLeft =
        View.WrapCoordinate((Left - View.HalfWidth) * View.Scale + View.CenterX);
    // Bottom is the larger pixel row and so the lower world Y.
    const double WorldBottom =
        View.WrapCoordinate((View.HalfHeight - Bottom) * View.Scale + View.CenterY);
    const double Width = (Right - Left) * View.Scale;
    const double Height = (Bottom - Top) * View.Scale;
    const double GalaxySize = Doc.GalaxySize();
    const uint32_t Count = Doc.MapPlanetCount();
    uint32_t Inside = 0;
    for (uint32_t I = 0; I < Count; ++I) {
        const TPlanetRecord& P = Doc.Planet(I);
        if (InWorldRectangle(P.X, P.Y, WorldLeft, WorldBottom, Width, Height, GalaxySize)) {
            // Planets that were selected before are counted too.
            Doc.SetSelected(I, true);
            ++Inside;
        }
    }
    return Inside;
}
