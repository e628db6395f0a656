// The exchange file set: the main file (game header and race blocks), the planet file
// B.map and the type file B.map.defs.
#include "core/mapfiles/ExchangeExport.h"

#include <utility>

#include "core/document/MapDocument.h"
#include "core/map/MapStore.h"
#include "core/mapfiles/MapTextWriter.h"
#include "core/mapfiles/PlanetOrder.h"
#include "core/rules/Common.h"
#include "core/settings/ProductionItems.h"
#include "core/settings/Settings.h"

namespace {

// The production names from [Production] Count and Prod<n> of the definitions file: an empty
// full name removes the ID's entry, a later item of the same ID replaces an earlier one.
// They are cleared first, so a definitions file that cannot be read leaves none.
void RebuildProductionNames(TMapDocument& Doc, const TIniFile& Definitions) {
    Doc.SetProductionNames(TStringList());
    Doc.SetProductionNames(ProductionNameList(ReadProductionItems(Definitions)));
}

void WriteMainFile(const TMapDocument& Doc, TTextPieces& Pieces) {
    const TRaceList& RaceList = Doc.RaceList();
    std::string& Out = Pieces.Text();
    Out += Doc.GameName();
    Out += LineEnd;
    AppendInteger(Out, Doc.RaceCount());
    Out += LineEnd;
    AppendReal(Out, Doc.GalaxySize());
    Out += LineEnd;
    AppendInteger(Out, Doc.PlanetCount());
    Out += LineEnd;
    Out += '+';
    Out += Doc.Texts().GameFeatures;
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
        Pieces.Spill();
    }
}

int TypeCode(int32_t PType) {
    return PType == 0 ? 1 : PType == 1 ? 2 : 0;
}

void WritePlanetFile(const TMapDocument& Doc, const std::vector<uint32_t>& Order,
                     TTextPieces& Pieces) {
    // The full production name depends only on the planet's class: look the three up once.
    const std::string FullNames[3] = {Doc.ProductionFullName(0), Doc.ProductionFullName(1),
                                      Doc.ProductionFullName(2)};
    std::string& Out = Pieces.Text();
    for (const uint32_t Index : Order) {
        const TPlanetRecord& P = Doc.Planet(Index);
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
        Pieces.Spill();
    }
}

void WriteTypeFile(const TMapDocument& Doc, const std::string& TemplateName,
                   const std::vector<uint32_t>& Order, TTextPieces& Pieces) {
    std::string& Out = Pieces.Text();
    Out += TemplateName;
    Out += LineEnd;
    for (const uint32_t Index : Order) {
        AppendInteger(Out, Doc.Planet(Index).PType);
        Out += ' '; // the line has no end: the file ends after the last blank
        Pieces.Spill();
    }
}

} // namespace

std::string ExchangePlanetFileName(const std::string& FileName) {
    std::string Base = FileName;
    if (Base.size() >= 4 && LowerCase(Base.substr(Base.size() - 4)) == ".mkg")
        Base.resize(Base.size() - 4);
    return Base + ".map";
}

std::vector<std::string> ExchangeSetFileNames(const std::string& FileName) {
    const std::string PlanetFile = ExchangePlanetFileName(FileName);
    return {FileName, PlanetFile, PlanetFile + ".defs"};
}

TMapSaveOutcome SaveExchangeMap(TMapDocument& Doc, const TSettings& Settings,
                                const std::string& FileName) {
    // All three files are written (in pieces) and synced before any of them replaces its old
    // version, and the renames replace the set all or nothing, under a lock on the folder so
    // that a second save of the set waits for this one. The set can't hold the whole map (colours,
    // capital, materials and more), so the map does not count as saved after it.
    const std::vector<std::string> Names = ExchangeSetFileNames(FileName);
    // The race blocks carry the fields split from each race line: from a damaged line, the
    // name may hold the password.
    if (const int Unsound = Doc.RaceList().FirstUnsoundLine(); Unsound >= 0)
        return SaveFailure(FileName, UnsoundRaceLineText(Unsound));
    try {
        RebuildProductionNames(Doc, Settings.Definitions());
        const std::vector<uint32_t> Order = PlanetsByNumber(Doc);
        const std::string& TemplateName = Settings.GalaxyConfig().TemplateName;
        const TTextWriter Writers[3] = {
            [&Doc](TTextPieces& Out) { WriteMainFile(Doc, Out); },
            [&Doc, &Order](TTextPieces& Out) { WritePlanetFile(Doc, Order, Out); },
            [&Doc, &TemplateName, &Order](TTextPieces& Out) {
                WriteTypeFile(Doc, TemplateName, Order, Out);
            }};
        std::error_code Reason;
        TFolderLock Lock;
        if (!Lock.Acquire(FileName, ExchangeLockWait, &Reason))
            return SaveFailure(FileName, Reason.message());
        TFileReplacement Files[3];
        for (int I = 0; I < 3; ++I)
            if (!Files[I].Prepare(Names[I], TextDataWriter(Writers[I]), &Reason))
                return SaveFailure(Names[I], Reason.message());
        size_t Failed = 0;
        if (!CommitFileSet(Files, 3, &Reason, &Failed))
            return SaveFailure(Names[Failed], Reason.message());
        return {};
    } catch (const std::exception& Problem) {
        return SaveFailure(FileName, Problem.what());
    }
}
