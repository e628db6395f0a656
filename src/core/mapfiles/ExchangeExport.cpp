// The exchange file set: the main file (game header and race blocks), the planet file
// B.map and the type file B.map.defs.
#include "core/mapfiles/ExchangeExport.h"
#include "core/map/MapStore.h"
#include "core/mapfiles/MapTextWriter.h"
#include "core/mapfiles/PlanetOrder.h"
#include "core/rules/Common.h"
#include "core/settings/Settings.h"

namespace {

// ProductionNames from [Production] Count and Prod<n> of the definitions file.
void RebuildProductionNames() {
    ProductionNames.Clear();
    if (!Definitions)
        return;
    // One read of the definitions file for all items.
    const TIniSnapshot File = Definitions->Snapshot();
    const int32_t count = ReadListCount(File, "Production", "Count");
    for (int32_t n = 1; n <= count; ++n) {
        std::string item = File.ReadString("Production", "Prod" + std::to_string(n), "");
        const std::string id = NextField(item);
        const std::string fullName = NextField(item);
        ProductionNames.SetValue(id, fullName);
    }
}

std::string MainFileText() {
    std::string out;
    out.reserve(256 + size_t(RaceList.Count()) * 96);
    out += GameName;
    out += LineEnd;
    AppendInteger(out, RaceCount);
    out += LineEnd;
    AppendReal(out, GalaxySize);
    out += LineEnd;
    AppendInteger(out, PlanetCount);
    out += LineEnd;
    out += '+';
    out += GameFeatures;
    out += LineEnd;
    for (int i = 0; i < RaceList.Count(); ++i) {
        out += LineEnd;
        AppendInteger(out, i + 1);
        out += LineEnd;
        for (const std::string& field :
             {RaceList.GetRaceName(i), RaceList.GetRacePassword(i), RaceList.GetRaceAddress(i),
              RaceList.GetRaceCodeTable(i), RaceList.GetRacePackMode(i)}) {
            out += field;
            out += LineEnd;
        }
    }
    return out;
}

int TypeCode(int32_t PType) {
    return PType == 0 ? 1 : PType == 1 ? 2 : 0;
}

std::string PlanetFileText(const std::vector<uint32_t>& Order) {
    // The full production name depends only on the planet's class: look the three up once.
    const std::string fullNames[3] = {ProductionFullName(0), ProductionFullName(1),
                                      ProductionFullName(2)};
    std::string out;
    out.reserve(Order.size() * 160);
    for (const uint32_t index : Order) {
        const TPlanetRecord& p = Planets[index];
        for (const double value : {p.X, p.Y, p.Res, p.Size}) {
            AppendReal(out, value);
            out += ' ';
        }
        out += PlanetNameView(p);
        out += ' ';
        AppendReal(out, p.Pop);
        out += ' ';
        AppendReal(out, p.Ind);
        out += ' ';
        AppendReal(out, 0.75 * p.Ind + 0.25 * p.Pop);
        out += ' ';
        out += fullNames[p.PType == 0 ? 0 : p.PType == 1 ? 1 : 2];
        out += ' ';
        AppendInteger(out, TypeCode(p.PType));
        out += ' ';
        AppendInteger(out, int64_t(p.Race) - 1);
        out += LineEnd;
    }
    return out;
}

std::string TypeFileText(const std::vector<uint32_t>& Order) {
    std::string out;
    out.reserve(Order.size() * 3 + 64);
    out += GalaxyConfig ? GalaxyConfig->TemplateName : std::string();
    out += LineEnd;
    for (const uint32_t index : Order) {
        AppendInteger(out, Planets[index].PType);
        out += ' '; // the line has no end: the file ends after the last blank
    }
    return out;
}

} // namespace

std::string ExchangePlanetFileName(const std::string& FileName) {
    std::string base = FileName;
    if (base.size() >= 4 && LowerCase(base.substr(base.size() - 4)) == ".mkg")
        base.resize(base.size() - 4);
    return base + ".map";
}

TMapSaveResult SaveExchangeMap(const std::string& FileName, TMapFileError* Error) {
    // All three files are written and synced before any of them replaces its old version,
    // and the renames replace the set all or nothing, under a lock on the folder so that a
    // second save of the set waits for this one. The map counts as saved once the whole
    // set is in place.
    const std::string planetFile = ExchangePlanetFileName(FileName);
    const std::string names[3] = {FileName, planetFile, planetFile + ".defs"};
    try {
        RebuildProductionNames();
        const std::vector<uint32_t> order = PlanetsByNumber();
        const std::string texts[3] = {MainFileText(), PlanetFileText(order), TypeFileText(order)};
        std::error_code reason;
        TFolderLock lock;
        if (!lock.Acquire(FileName, ExchangeLockWait, &reason)) {
            SetMapFileError(Error, FileName, reason.message());
            return TMapSaveResult::Failed;
        }
        TFileReplacement files[3];
        for (int i = 0; i < 3; ++i) {
            if (!files[i].Prepare(names[i], texts[i], &reason)) {
                SetMapFileError(Error, names[i], reason.message());
                return TMapSaveResult::Failed;
            }
        }
        size_t failed = 0;
        if (!CommitFileSet(files, 3, &reason, &failed)) {
            SetMapFileError(Error, names[failed], reason.message());
            return TMapSaveResult::Failed;
        }
        MapModified = false;
        return TMapSaveResult::Written;
    } catch (const std::exception& Problem) {
        SetMapFileError(Error, FileName, Problem.what());
        return TMapSaveResult::Failed;
    }
}
