#pragma once
// The properties panel's rules: what the selected planets have in common, and an edit of one
// field on all of them at once, checked by the planet editor's rules (a text that is no
// number, then core/check/PlanetRules.h) and made as one step "Change planets".
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/check/PlanetRules.h"

class TEditStep;
class TGalaxyConfig;
class TMapDocument;

// The fields of the panel, indexed by TPlanetField (None is not used).
constexpr size_t PlanetFieldCount = static_cast<size_t>(TPlanetField::Mat) + 1;

struct TSharedProperties {
    uint32_t Count = 0; // selected planets
    // Per field the text every selected planet has (as the planet editor writes it; the
    // type as its index), none where they differ or when nothing is selected.
    std::array<std::optional<std::string>, PlanetFieldCount> Text;
    // The number of the only selected planet, none for several.
    std::optional<int32_t> Number;
    const std::optional<std::string>& operator[](TPlanetField Field) const {
        return Text[static_cast<size_t>(Field)];
    }
};
TSharedProperties SharedProperties(const TMapDocument& Doc);

// Checks Text (trimmed in place) as the new value of Field of every selected planet: the
// problem the change brings (a rule a planet broke already does not count), with the
// planet's number when several are selected; Field None when all pass. Config gives the
// types' ranges; its current type is kept.
TFieldProblem CheckPropertyEdit(const TMapDocument& Doc, TPlanetField Field, std::string& Text,
                                TGalaxyConfig& Config);

// The step "Change planets": Field := Text (checked) on every selected planet; a race number
// above the race count raises it, as the planet editor's change does.
std::unique_ptr<TEditStep> MakePropertyEditStep(const TMapDocument& Doc, TPlanetField Field,
                                                const std::string& Text);
