#include "core/check/MapCheck.h"

#include <algorithm>

#include "core/check/PlanetRules.h"
#include "core/document/MapDocument.h"
#include "core/gameparams/RaceChecks.h"
#include "core/map/MapStore.h"
#include "core/mapfiles/PlanetOrder.h"
#include "core/rules/Common.h"
#include "core/rules/GalaxyConfig.h"
#include "core/rules/IniFile.h"

namespace {

class TFindings {
public:
    TFindings(const TMapDocument& ADoc, std::vector<TMapProblem>& AFound)
        : Doc(ADoc), Found(AFound) {}
    void Planet(TProblemKind Kind, uint32_t Record, const std::string& Text) {
        Found.push_back(PlanetProblem(Doc, Kind, Record, Text));
    }
    void Add(TProblemKind Kind, const std::string& Text) { Found.push_back({Kind, -1, Text}); }

private:
    const TMapDocument& Doc;
    std::vector<TMapProblem>& Found;
};

// "race 3 "Name"", or "race 3" alone when its line is not sound: the name a getter takes
// from such a line may run on into the password.
std::string RaceLabel(const TRaceList& RaceList, int Index) {
    const std::string Number = "race " + std::to_string(Index + 1);
    if (!TRaceList::IsSoundRaceLine(RaceList.Get(Index)))
        return Number;
    return Number + " \"" + RaceList.GetRaceName(Index) + "\"";
}

// The race records as the game parameters dialog would take them: lines of five fields in
// double quotes, no forbidden character, no name or password twice. Passwords are never
// shown. A line is judged as it is stored, not by the fields a getter splits from it.
void CheckRaceRecords(TFindings& Findings, const TRaceList& RaceList) {
    for (int I = 0; I < RaceList.Count(); ++I) {
        if (!TRaceList::IsSoundRaceLine(RaceList.Get(I))) {
            Findings.Add(TProblemKind::Races, UnsoundRaceLineText(I));
            continue;
        }
        const int Bad = InvalidRaceField({RaceList.GetRaceName(I), RaceList.GetRacePassword(I),
                                          RaceList.GetRaceAddress(I), RaceList.GetRaceCodeTable(I),
                                          RaceList.GetRacePackMode(I)});
        if (Bad >= 0)
            Findings.Add(TProblemKind::Races, RaceLabel(RaceList, I) + ": its " +
                                                  RaceFieldName(Bad) + " holds one of " +
                                                  ForbiddenRaceCharacters);
    }
    for (const TRaceDuplicate& Duplicate : RepeatedRaces(RaceList))
        Findings.Add(TProblemKind::Races,
                     RaceLabel(RaceList, Duplicate.Second) + ": same " +
                         (Duplicate.Kind == TRaceClash::SameName ? "name" : "password") + " as " +
                         RaceLabel(RaceList, Duplicate.First));
}

// The races of the race list that have lost every planet or their home world (a delete takes
// them with it): the exchange files and the report still carry such a race. Races without a
// race line are the race list's finding; no table is kept for them.
void CheckRaceHoldings(TFindings& Findings, const TMapDocument& Doc, uint32_t Count) {
    const uint32_t Listed =
        std::min<uint32_t>(Doc.RaceCount(), static_cast<uint32_t>(Doc.RaceList().Count()));
    constexpr uint8_t Owns = 1, Home = 2;
    std::vector<uint8_t> Holds(static_cast<size_t>(Listed) + 1, 0);
    for (uint32_t Record = 0; Record < Count; ++Record) {
        const int32_t Race = Doc.Planet(Record).Race;
        if (Race > 0 && static_cast<uint32_t>(Race) <= Listed)
            Holds[static_cast<size_t>(Race)] |= Doc.Planet(Record).PType == 0 ? Owns | Home : Owns;
    }
    for (uint32_t Race = 1; Race <= Listed; ++Race) {
        if (Holds[Race] & Home)
            continue;
        Findings.Add(TProblemKind::Races,
                     RaceLabel(Doc.RaceList(), static_cast<int>(Race - 1)) +
                         (Holds[Race] & Owns ? ": no home world" : ": no planets"));
    }
}

// What the files can carry of a name; an empty name is a planet rule.
void CheckName(TFindings& Findings, const TPlanetRecord& Planet, uint32_t Record) {
    const std::string Name = PlanetName(Planet);
    if (Trim(Name).empty())
        return;
    if (Name.find(' ') != std::string::npos)
        Findings.Planet(TProblemKind::Unreadable, Record,
                        "name \"" + Name +
                            "\" holds a blank, which the exchange planet file cannot carry");
    if (std::any_of(Name.begin(), Name.end(),
                    [](char C) { return static_cast<unsigned char>(C) < 0x20; }))
        Findings.Planet(TProblemKind::Unreadable, Record,
                        "name holds a control character, which the map files cannot carry");
}

// The report lists a planet's race and type first and its name last, an order scripts that
// read "orvandel-cli check" already know.
std::vector<TFieldProblem> InReportOrder(std::vector<TFieldProblem> Problems) {
    const auto Rank = [](TPlanetField Field) {
        switch (Field) {
        case TPlanetField::RaceNo:
            return 0;
        case TPlanetField::Type:
            return 1;
        case TPlanetField::Name:
            return 100;
        default:
            return 2 + static_cast<int>(Field);
        }
    };
    std::stable_sort(Problems.begin(), Problems.end(),
                     [&Rank](const TFieldProblem& A, const TFieldProblem& B) {
                         return Rank(A.Field) < Rank(B.Field);
                     });
    return Problems;
}

// Home worlds, daughter worlds and the other planets each produce one item the definitions
// must know: the exchange main file writes its full name from there.
void CheckProduction(TFindings& Findings, const TGameTexts& Texts,
                     const std::vector<std::string>& Items) {
    const std::pair<const char*, const std::string*> Fields[] = {
        {"HomeProduction", &Texts.HomeProduction},
        {"DaughterProduction", &Texts.DaughterProduction},
        {"OtherProduction", &Texts.OtherProduction}};
    for (const auto& [Name, Value] : Fields) {
        const std::string& Item = *Value; // a lambda may not capture a structured binding
        const bool Known = std::any_of(Items.begin(), Items.end(), [&Item](const std::string& Id) {
            return SameText(Id, Item);
        });
        if (Known)
            continue;
        Findings.Add(TProblemKind::Production,
                     Value->empty() ? std::string(Name) + " is empty"
                                    : std::string(Name) + " \"" + *Value +
                                          "\" is not a production item of the definitions");
    }
}

} // namespace

TMapProblem PlanetProblem(const TMapDocument& Doc, TProblemKind Kind, uint32_t Record,
                          const std::string& Text) {
    return {Kind, Record,
            "planet " + std::to_string(Doc.Planet(Record).Number) + " (record " +
                std::to_string(Record) + "): " + Text};
}

std::vector<TExchangeLoss> ExchangeLosses(const TPlanetRecord& P) {
    std::vector<TExchangeLoss> Lost;
    // Only a home or daughter world's line names its owner.
    if (P.Race != 0 && P.PType != 0 && P.PType != 1)
        Lost.push_back({"Race", double(P.Race), 0});
    const double Col = P.Col, Cap = P.Cap, Mat = P.Mat;
    if (Col != 0)
        Lost.push_back({"Col", Col, 0});
    if (Cap != 0)
        Lost.push_back({"Cap", Cap, 0});
    if (Mat != 0)
        Lost.push_back({"Mat", Mat, 0});
    return Lost;
}

const char* ProblemKindName(TProblemKind Kind) {
    switch (Kind) {
    case TProblemKind::LostInExchange:
        return "will be lost in the exchange files";
    case TProblemKind::Renumbered:
        return "renumbered by the exchange files";
    case TProblemKind::ChangedInExchange:
        return "changed by the exchange files";
    case TProblemKind::Unreadable:
        return "can't be read back";
    case TProblemKind::Races:
        return "race list";
    case TProblemKind::Production:
        return "production";
    case TProblemKind::Counts:
        return "counts";
    case TProblemKind::Values:
        return "planet values";
    }
    return "";
}

std::vector<TMapProblem> CheckMap(const TMapDocument& Doc, TGalaxyConfig& Config,
                                  const std::vector<std::string>* ProductionItems) {
    std::vector<TMapProblem> Found;
    TFindings Findings(Doc, Found);

    const uint32_t RaceCount = Doc.RaceCount();
    const uint32_t RaceLines = static_cast<uint32_t>(Doc.RaceList().Count());
    if (RaceLines != RaceCount)
        Findings.Add(TProblemKind::Races,
                     "race list: " + std::to_string(RaceLines) + " race lines for RaceCount " +
                         std::to_string(RaceCount) + " (" +
                         (RaceLines < RaceCount ? "fewer" : "more") + " lines than races)");
    CheckRaceRecords(Findings, Doc.RaceList());

    const bool HaveTemplate = !Config.TemplateName.empty();
    if (!HaveTemplate)
        Findings.Add(TProblemKind::Values,
                     "template: the map's template is not in Orvandel.CFG; planet types, sizes "
                     "and resources are not checked");
    if (ProductionItems)
        CheckProduction(Findings, Doc.Texts(), *ProductionItems);
    const std::vector<TTypeRanges> Types = ReadTypeRanges(Config);
    const TPlanetLimits Limits{Doc.GalaxySize(), int64_t{RaceCount},
                               HaveTemplate ? &Types : nullptr};

    uint32_t Count = Doc.PlanetCount();
    if (Count > MaxPlanets) {
        Findings.Add(TProblemKind::Counts, "PlanetCount " + std::to_string(Count) +
                                               " above the table's " + std::to_string(MaxPlanets) +
                                               " records");
        Count = MaxPlanets;
    }
    // Listed with the race list, before the planets.
    CheckRaceHoldings(Findings, Doc, std::min(Count, Doc.MapPlanetCount()));

    // The exchange planet file lists the planets by ascending number and has no number of
    // its own: a load numbers them by line. Line[r] is record r's line from 1, 0 when it is
    // left out; FirstWithNumber the first record holding each number 1..Count. While a
    // planet is left out the set can't be read back at all (it holds fewer lines than its
    // count), and only repeated numbers are named.
    constexpr uint32_t Unused = UINT32_MAX;
    std::vector<uint32_t> FirstWithNumber(static_cast<size_t>(Count) + 1, Unused);
    std::vector<uint32_t> Line(Count, 0);
    const std::vector<uint32_t> Order = PlanetsByNumber(Doc);
    for (size_t K = 0; K < Order.size(); ++K)
        if (Order[K] < Count)
            Line[Order[K]] = static_cast<uint32_t>(K + 1);
    const bool LeftOut = Order.size() < Count;

    for (uint32_t Record = 0; Record < Count; ++Record) {
        const TPlanetRecord& P = Doc.Planet(Record);
        if (P.Number < 1 || static_cast<uint32_t>(P.Number) > Count) {
            Findings.Planet(TProblemKind::LostInExchange, Record,
                            "number outside 1.." + std::to_string(Count) +
                                ", the exchange files leave the planet out");
        } else {
            const uint32_t Number = static_cast<uint32_t>(P.Number);
            const bool Repeated = FirstWithNumber[Number] != Unused;
            if (!Repeated)
                FirstWithNumber[Number] = Record;
            std::string Text;
            if (Repeated)
                Text = "number also used by record " + std::to_string(FirstWithNumber[Number]);
            if (!LeftOut && Line[Record] != Number)
                Text += (Text.empty() ? "" : "; ") +
                        std::string("the exchange files bring it back as number ") +
                        std::to_string(Line[Record]);
            if (!Text.empty())
                Findings.Planet(TProblemKind::Renumbered, Record, Text);
        }
        for (const TFieldProblem& Problem : InReportOrder(PlanetProblems(P, Limits)))
            Findings.Planet(TProblemKind::Values, Record, Problem.Text);
        CheckName(Findings, P, Record);
    }
    return Found;
}
