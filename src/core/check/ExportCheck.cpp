/*
 * Picks the map check's findings that an export would suffer from and turns them into one
 * sentence. ExportFindings filters the given problems by target and, for the exchange set, adds a
 * finding for each planet whose values would come back reset. ExportWarning then groups such a
 * list by kind and joins one clause per kind. Nothing is kept between calls, so both must be given
 * the same, unchanged document: findings hold record indexes, and the planets are looked up again
 * through them.
 */
#include "core/check/ExportCheck.h"

#include <algorithm>

#include "core/document/MapDocument.h"
#include "core/map/MapStore.h"
#include "core/rules/Common.h"

namespace {

// An unreadable name spoils either target; numbers, reset values and production names count for
// the exchange set alone. Race list, count and planet value findings fall to the default and never
// enter an export's findings.
bool Matters(TProblemKind Kind, TExportTarget Target) {
    switch (Kind) {
    case TProblemKind::Unreadable:
        return true;
    case TProblemKind::LostInExchange:
    case TProblemKind::Renumbered:
    case TProblemKind::ChangedInExchange:
    case TProblemKind::Production:
        return Target == TExportTarget::ExchangeSet;
    default:
        return false;
    }
}

// "a, b, c and 5 more": long lists are cut so the question stays readable.
std::string ShortList(const std::vector<std::string>& Items, const char* Separator = ", ") {
    // Exactly five items are shown whole; seven give the first five and " and 2 more".
    constexpr size_t Shown = 5;
    std::string Text;
    for (size_t I = 0; I < Items.size() && I < Shown; ++I)
        Text += (I > 0 ? Separator : "") + Items[I];
    if (Items.size() > Shown)
        Text += " and " + std::to_string(Items.size() - Shown) + " more";
    return Text;
}

std::string Counted(size_t Count, const char* One, const char* Many) {
    return std::to_string(Count) + " " + (Count == 1 ? One : Many);
}

// A finding without a planet has record -1, so the range is tested while the index is still
// signed: cast first, -1 would become a huge record. Such a finding reads "?".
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

std::vector<TMapProblem> ExportFindings(const TMapDocument& Doc,
                                        const std::vector<TMapProblem>& Problems,
                                        TExportTarget Target) {
    std::vector<TMapProblem> Found;
    for (const TMapProblem& Problem : Problems)
        if (Matters(Problem.Kind, Target))
            Found.push_back(Problem);
    if (Target != TExportTarget::ExchangeSet)
        return Found;
    // Remembers how many findings came from the check, so that the sort below runs only when some
    // were appended.
    const size_t Checked = Found.size();
    const uint32_t Count = Doc.MapPlanetCount();
    for (uint32_t Record = 0; Record < Count; ++Record) {
        const std::vector<TExchangeLoss> Lost = ExchangeLosses(Doc.Planet(Record));
        if (Lost.empty())
            continue;
        // One finding per planet, however many fields it loses: Col and Mat both set give a single
        // text with two entries, each showing the value after a load and then the planet's own.
        std::string Text = "the exchange files bring back ";
        for (size_t K = 0; K < Lost.size(); ++K)
            Text += (K == 0 ? "" : ", ") + std::string(Lost[K].Field) + " " +
                    RealToText(Lost[K].Back) + " (not " + RealToText(Lost[K].Value) + ")";
        Found.push_back(PlanetProblem(Doc, TProblemKind::ChangedInExchange, Record, Text));
    }
    // Into the check's order: the map's findings (no record) first, then by record.
    if (Found.size() > Checked)
        std::stable_sort(
            Found.begin(), Found.end(),
            [](const TMapProblem& A, const TMapProblem& B) { return A.Record < B.Record; });
    return Found;
}

bool RenumberingHelps(const std::vector<TMapProblem>& Findings) {
    // One finding of either kind is enough, and an empty list gives false. Both kinds stem from
    // planet numbers; blanks in names, reset values and production items stay as they are under
    // new numbers.
    return std::any_of(Findings.begin(), Findings.end(), [](const TMapProblem& Problem) {
        return Problem.Kind == TProblemKind::LostInExchange ||
               Problem.Kind == TProblemKind::Renumbered;
    });
}

// Gathers each kind in its own list first, so the clauses have a fixed order whatever the order of
// Findings. Kinds without a list here add nothing to the sentence.
std::string ExportWarning(const TMapDocument& Doc, const std::vector<TMapProblem>& Findings,
                          TExportTarget Target) {
    std::vector<std::string> Lost, Renumbered, Changed, Unreadable, Production;
    for (const TMapProblem& Problem : Findings) {
        if (Problem.Kind == TProblemKind::LostInExchange) {
            Lost.push_back(PlanetNumber(Doc, Problem.Record));
        } else if (Problem.Kind == TProblemKind::Renumbered) {
            Renumbered.push_back(PlanetNumber(Doc, Problem.Record));
        } else if (Problem.Kind == TProblemKind::ChangedInExchange) {
            if (Problem.Record < 0 || Problem.Record >= int64_t(Doc.MapPlanetCount()))
                continue;
            // The finding holds its losses only as finished text with values, so they are worked
            // out again to name just the fields, e.g. "planet 7: Col, Mat".
            std::string Fields;
            for (const TExchangeLoss& Loss :
                 ExchangeLosses(Doc.Planet(static_cast<uint32_t>(Problem.Record))))
                Fields += (Fields.empty() ? "" : ", ") + std::string(Loss.Field);
            Changed.push_back("planet " + PlanetNumber(Doc, Problem.Record) + ": " + Fields);
        } else if (Problem.Kind == TProblemKind::Unreadable) {
            // Blanks and control characters are reported under the same kind, so the name itself
            // is searched again to tell which wording applies.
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
    if (!Renumbered.empty())
        Parts.push_back("will bring back " + Counted(Renumbered.size(), "planet", "planets") +
                        " with another number (" +
                        (Renumbered.size() == 1 ? "number " : "numbers ") + ShortList(Renumbered) +
                        ")");
    // Entries are parted by "; " because each may hold commas of its own, as in "planet 7: Col,
    // Mat; planet 9: Race".
    if (!Changed.empty())
        Parts.push_back("will bring back " + Counted(Changed.size(), "planet", "planets") +
                        " with values reset (" + ShortList(Changed, "; ") + ")");
    if (!Unreadable.empty())
        Parts.push_back("can't be read back (" + ShortList(Unreadable) + ")");
    if (!Production.empty())
        Parts.push_back("will write empty production names (" + ShortList(Production) + ")");
    if (Parts.empty())
        return {};
    std::string Text =
        Target == TExportTarget::ExchangeSet ? "The exchange files " : "The turn-zero report ";
    // Three parts join as "A, B and C". The test for the first part comes before the one for the
    // last, since a lone part is both and must not start with " and ".
    for (size_t I = 0; I < Parts.size(); ++I)
        Text += (I == 0 ? "" : I + 1 == Parts.size() ? " and " : ", ") + Parts[I];
    return Text + ".";
}
