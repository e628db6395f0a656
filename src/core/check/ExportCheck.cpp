#include "core/check/ExportCheck.h"

#include <algorithm>

#include "core/document/MapDocument.h"
#include "core/map/MapStore.h"

namespace {

bool Matters(TProblemKind Kind, TExportTarget Target) {
    switch (Kind) {
    case TProblemKind::Unreadable:
        return true;
    case TProblemKind::LostInExchange:
    case TProblemKind::Production:
        return Target == TExportTarget::ExchangeSet;
    default:
        return false;
    }
}

// "a, b, c and 5 more": long lists are cut so the question stays readable.
std::string ShortList(const std::vector<std::string>& Items) {
    constexpr size_t Shown = 5;
    std::string Text;
    for (size_t I = 0; I < Items.size() && I < Shown; ++I)
        Text += (I > 0 ? ", " : "") + Items[I];
    if (Items.size() > Shown)
        Text += " and " + std::to_string(Items.size() - Shown) + " more";
    return Text;
}

std::string Counted(size_t Count, const char* One, const char* Many) {
    return std::to_string(Count) + " " + (Count == 1 ? One : Many);
}

std::string PlanetNumber(const TMapDocument& Doc, int64_t Record) {
    if (Record < 0 || Record >= static_cast<int64_t>(Doc.MapPlanetCount()))
        return "?";
    return std::to_string(Doc.Planet(static_cast<uint32_t>(Record)).Number);
}

} // namespace

std::optional<TExportTarget> ExportTargetOfMethod(int32_t Method) {
    if (Method == 2)
        return TExportTarget::ExchangeSet;
    if (Method == 3)
        return TExportTarget::Report;
    return std::nullopt;
}

std::vector<TMapProblem> ExportFindings(const std::vector<TMapProblem>& Problems,
                                        TExportTarget Target) {
    std::vector<TMapProblem> Found;
    for (const TMapProblem& Problem : Problems)
        if (Matters(Problem.Kind, Target))
            Found.push_back(Problem);
    return Found;
}

bool RenumberingHelps(const std::vector<TMapProblem>& Findings) {
    return std::any_of(Findings.begin(), Findings.end(), [](const TMapProblem& Problem) {
        return Problem.Kind == TProblemKind::LostInExchange;
    });
}

std::string ExportWarning(const TMapDocument& Doc, const std::vector<TMapProblem>& Findings,
                          TExportTarget Target) {
    std::vector<std::string> Lost, Unreadable, Production;
    for (const TMapProblem& Problem : Findings) {
        if (Problem.Kind == TProblemKind::LostInExchange) {
            Lost.push_back(PlanetNumber(Doc, Problem.Record));
        } else if (Problem.Kind == TProblemKind::Unreadable) {
            const bool Blank =
                Problem.Record >= 0 && Problem.Record < static_cast<int64_t>(Doc.PlanetCount()) &&
                PlanetName(Doc.Planet(static_cast<uint32_t>(Problem.Record))).find(' ') !=
                    std::string::npos;
            Unreadable.push_back("planet " + PlanetNumber(Doc, Problem.Record) + "'s name holds " +
                                 (Blank ? "a blank" : "a control character"));
        } else if (Problem.Kind == TProblemKind::Production) {
            Production.push_back(Problem.Text);
        }
    }
    std::vector<std::string> Parts;
    if (!Lost.empty())
        Parts.push_back("will leave out " + Counted(Lost.size(), "planet", "planets") + " (" +
                        (Lost.size() == 1 ? "number " : "numbers ") + ShortList(Lost) + ")");
    if (!Unreadable.empty())
        Parts.push_back("can't be read back (" + ShortList(Unreadable) + ")");
    if (!Production.empty())
        Parts.push_back("will write empty production names (" + ShortList(Production) + ")");
    if (Parts.empty())
        return {};
    std::string Text =
        Target == TExportTarget::ExchangeSet ? "The exchange files " : "The turn-zero report ";
    for (size_t I = 0; I < Parts.size(); ++I)
        Text += (I == 0 ? "" : I + 1 == Parts.size() ? " and " : ", ") + Parts[I];
    return Text + ".";
}
