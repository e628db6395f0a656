/*
 * Ring.dll: a small generator plug-in built against the installed Orvandel SDK only.
 *
 *   cc -shared -fPIC -o Ring.dll Ring.c $(pkg-config --cflags orvandel-generator)
 *   cp Ring.dll ~/.local/share/orvandel/DLLs/
 *   orvandel-cli generate --generator Ring.dll --template Ring --size 1000 --races 4 \
 *       --planets 40 ring.mgn
 *
 * Each race gets one home world (type 0) on an inner circle; the other planets (type 2)
 * lie evenly on an outer circle. It needs a template of Orvandel.CFG meant for it, e.g.
 *
 *   [Ring]
 *   Generator=Ring.dll
 *   HW=1
 *   Item0=HW,1000,10,0,"Home world"
 *   Item1=DW,500,10,0,"Daughter world"
 *   Item2=ST,200-800,0.5-5,1,Standard
 */
#include <math.h>
#include <orvandel/OrvandelGenerator.h>
#include <stdio.h>
#include <string.h>

static TPlanetRecord* Planets;
static uint32_t* RaceCount;
static uint32_t* PlanetCount;
static double* GalaxySize;
static double* GalaxyHalfSize;

static void SetName(TPlanetRecord* Planet, const char* Prefix, uint32_t Number) {
    char Text[ORV_NAME_LENGTH + 1];
    int Length = snprintf(Text, sizeof Text, "%s%u", Prefix, (unsigned)Number);
    if (Length < 0)
        Length = 0;
    if (Length > ORV_NAME_LENGTH)
        Length = ORV_NAME_LENGTH;
    Planet->Name[0] = (unsigned char)Length;
    memcpy(Planet->Name + 1, Text, (size_t)Length);
}

/* One planet at angle Angle on the circle of Radius around the galaxy's centre. */
static void Place(uint32_t Index, int32_t Race, int32_t Type, double Angle, double Radius) {
    TPlanetRecord* Planet = &Planets[Index];
    memset(Planet, 0, sizeof *Planet);
    Planet->Number = (int32_t)Index + 1;
    Planet->Race = Race;
    Planet->PType = Type;
    Planet->X = *GalaxyHalfSize + Radius * cos(Angle);
    Planet->Y = *GalaxyHalfSize + Radius * sin(Angle);
    Planet->Size = Type == 0 ? 1000 : 500;
    Planet->Res = Type == 0 ? 10 : 1;
    Planet->Pop = Type == 0 ? 1000 : 0;
    Planet->Ind = Type == 0 ? 1000 : 0;
    SetName(Planet, Type == 0 ? "Home" : "Ring", Index + 1);
}

ORV_EXPORT int32_t ORV_STDCALL Initialize(TPlanetRecord* APlanets, uint32_t* ARaceCount,
                                          uint32_t* APlanetCount, int32_t* Retries,
                                          double* AGalaxySize, double* AGalaxyHalfSize,
                                          const char* TemplateFile, const char* Reserved,
                                          TProgressCallback Progress) {
    (void)Retries;
    (void)TemplateFile;
    (void)Reserved;
    (void)Progress;
    Planets = APlanets;
    RaceCount = ARaceCount;
    PlanetCount = APlanetCount;
    GalaxySize = AGalaxySize;
    GalaxyHalfSize = AGalaxyHalfSize;
    return 1;
}

ORV_EXPORT uint32_t ORV_STDCALL StartPlanets(const char* TemplateName) {
    (void)TemplateName;
    return 1; /* one home world per race */
}

ORV_EXPORT int32_t ORV_STDCALL Generate(const char* TemplateName) {
    (void)TemplateName;
    const uint32_t Races = *RaceCount, Count = *PlanetCount;
    if (Races > Count || Count > ORV_MAX_PLANETS)
        return 0;
    const double Pi = 3.14159265358979323846;
    for (uint32_t R = 0; R < Races; ++R)
        Place(R, (int32_t)R + 1, 0, 2 * Pi * R / Races, 0.25 * *GalaxySize);
    for (uint32_t I = Races; I < Count; ++I)
        Place(I, 0, 2, 2 * Pi * (I - Races) / (Count - Races), 0.45 * *GalaxySize);
    return 1;
}

ORV_EXPORT int32_t ORV_STDCALL AddPlanets(const char* TemplateName, int32_t Mode, int32_t TypeIndex,
                                          double X, double Y) {
    (void)TemplateName;
    if (*PlanetCount >= ORV_MAX_PLANETS)
        return 0;
    const uint32_t Index = (*PlanetCount)++;
    Place(Index, 0, Mode == ORV_ADD_BY_POSITION ? 2 : TypeIndex, 0, 0);
    Planets[Index].X = X;
    Planets[Index].Y = Y;
    return 1;
}

ORV_EXPORT const char* ORV_STDCALL GeneratorUnit(void) {
    return "Ring: home worlds on an inner circle, the other planets on an outer one";
}
