#pragma once
// Finding planets for the Find command and the rectangle selection of the map view.
#include <cstdint>
#include <string>
#include <vector>

class TMapDocument;
class TMapView;

// What a query names: a query of digits alone is a planet number, which must match
// exactly; any other query is a part of the planet's name or of the name of the race that
// owns it, compared without regard to case (ASCII and the Windows-1252 letters). Blanks
// around the query don't count; an empty query names nothing.

// The first planet of Doc after index After (wrapping round to the start, After itself
// last) that the query names. -1 when none matches. After = -1 searches from the first
// planet.
int32_t FindPlanet(const TMapDocument& Doc, const std::string& Query, int32_t After = -1);

// Every planet of Doc the query names, as record indexes in table order.
std::vector<uint32_t> FindPlanets(const TMapDocument& Doc, const std::string& Query);

// Whether the world point (X, Y) lies in the rectangle that starts at (Left, Bottom) and
// reaches Width to the right and Height upwards, folded across the edges of the galaxy of
// side GalaxySize: a rectangle that runs past an edge goes on at the opposite one.
bool InWorldRectangle(double X, double Y, double Left, double Bottom, double Width, double Height,
                      double GalaxySize);

// Selects the planets of Doc inside the screen rectangle between the pixels (Px1, Py1) and
// (Px2, Py2) of View, corners included. Without Add the selection is replaced, with it the
// planets are added. The number of planets inside.
uint32_t SelectInScreenRectangle(TMapDocument& Doc, const TMapView& View, int32_t Px1, int32_t Py1,
                                 int32_t Px2, int32_t Py2, bool Add);
