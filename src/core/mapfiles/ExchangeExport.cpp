// The exchange file set: the main file (game header and race blocks), the planet file
// B.map and the type file B.map.defs.
#include "core/mapfiles/ExchangeExport.h"
#include "core/map/MapStore.h"
#include "core/mapfiles/MapTextWriter.h"
#include "core/mapfiles/PlanetOrder.h"
#include "core/rules/Common.h"
#include "core/settings/ProductionItems.h"
#include "core/settings/Settings.h"

namespace {

// ProductionNames from [Production] Count and Prod<n> of the definitions file: an empty full
// name removes the ID's entry, a later item of the same ID replaces an earlier one.
void RebuildProductionNames() {
    ProductionNames.Clear();
    if (!Definitions)
        return;
    for (const TProductionItem& Item : ReadProductionItems(*Definitions))
        ProductionNames.SetValue(Item.Id, Item.FullName);
}

std::string MainFileText() {
    std::string Out;
    Out.reserve(256 + size_t(RaceList.Count()) * 96);
    Out += GameName;
    Out += LineEnd;
    AppendInteger(Out, RaceCount);
    Out += LineEnd;
    AppendReal(Out, GalaxySize);
    Out += LineEnd;
    AppendInteger(Out, PlanetCount);
    Out += LineEnd;
    Out += '+';
    Out += GameFeatures;
    Out += LineEnd;
    for (int I = 0; I < RaceList.Count(); ++I) {
        Out += LineEnd;
        AppendInteger(Out, I + 1);
        Out += LineEnd;
        for (const std::string& Field :
             {RaceList.GetRaceName(I), RaceList.GetRacePassword(I), RaceList.GetRaceAddress(I),
              RaceList.GetRaceCodeTable(I), RaceList.GetRacePackMode(I)}) {
            Out += Field;
            Out += LineEnd;
        }
    }
    return Out;
}

int TypeCode(int32_t PType) {
    return PType == 0 ? 1 : PType == 1 ? 2 : 0;
}

std::string PlanetFileText(const std::vector<uint32_t>& Order) {
    // The full production name depends only on the planet's class: look the three up once.
    const std::string FullNames[3] = {ProductionFullName(0), ProductionFullName(1),
                                      ProductionFullName(2)};
    std::string Out;
    Out.reserve(Order.size() * 160);
    for (const uint32_t Index : Order) {
        const TPlanetRecord& P = Planets[Index];
        for (const double Value : {P.X, P.Y, P.Res, P.Size}) {
            AppendReal(Out, Value);
            Out += ' ';
        }
        Out += PlanetNameView(P);
        Out += ' ';
        AppendReal(Out, P.Pop);
        Out += ' ';
        AppendReal(Out, P.Ind);
        Out += ' ';
        AppendReal(Out, 0.75 * P.Ind + 0.25 * P.Pop);
        Out += ' ';
        Out += FullNames[P.PType == 0 ? 0 : P.PType == 1 ? 1 : 2];
        Out += ' ';
        AppendInteger(Out, TypeCode(P.PType));
        Out += ' ';
        AppendInteger(Out, int64_t(P.Race) - 1);
        Out += LineEnd;
    }
    return Out;
}

std::string TypeFileText(const std::vector<uint32_t>& Order) {
    std::string Out;
    Out.reserve(Order.size() * 3 + 64);
    Out += GalaxyConfig ? GalaxyConfig->TemplateName : std::string();
    Out += LineEnd;
    for (const uint32_t Index : Order) {
        AppendInteger(Out, Planets[Index].PType);
        Out += ' '; // the line has no end: the file ends after the last blank
    }
    return Out;
}

} // namespace

std::string ExchangePlanetFileName(const std::string& FileName) {
    std::string Base = FileName;
    if (Base.size() >= 4 && LowerCase(Base.substr(Base.size() - 4)) == ".mkg")
        Base.resize(Base.size() - 4);
    return Base + ".map";
}

TMapSaveResult SaveExchangeMap(const std::string& FileName, TMapFileError* Error) {
    // All three files are written and synced before any of them replaces its old version,
    // and the renames replace the set all or nothing, under a lock on the folder so that a
    // second save of the set waits for this one. The set can't hold the whole map (colours,
    // capital, materials and more), so the map does not count as saved after it.
    const std::string PlanetFile = ExchangePlanetFileName(FileName);
    const std::string Names[3] = {FileName, PlanetFile, PlanetFile + ".defs"};
    try {
        RebuildProductionNames();
        const std::vector<uint32_t> Order = PlanetsByNumber();
        const std::string Texts[3] = {MainFileText(), PlanetFileText(Order), TypeFileText(Order)};
        std::error_code Reason;
        TFolderLock Lock;
        if (!Lock.Acquire(FileName, ExchangeLockWait, &Reason)) {
            SetMapFileError(Error, FileName, Reason.message());
            return TMapSaveResult::Failed;
        }
        TFileReplacement Files[3];
        for (int I = 0; I < 3; ++I) {
            if (!Files[I].Prepare(Names[I], Texts[I], &Reason)) {
                SetMapFileError(Error, Names[I], Reason.message());
                return TMapSaveResult::Failed;
            }
        }
        size_t Failed = 0;
        if (!CommitFileSet(Files, 3, &Reason, &Failed)) {
            SetMapFileError(Error, Names[Failed], Reason.message());
            return TMapSaveResult::Failed;
        }
        return TMapSaveResult::Written;
    } catch (const std::exception& Problem) {
        SetMapFileError(Error, FileName, Problem.what());
        return TMapSaveResult::Failed;
    }
}
