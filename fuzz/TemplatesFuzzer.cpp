// The template store on any template file: every template selected in turn, every type
// of it selected and named. Conversion and list errors, and the error for a parent chain
// that leads back to itself, are the store's documented answers (all runtime errors);
// anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "FuzzSupport.h"
#include "core/rules/GalaxyConfig.h"
#include "core/rules/IniFile.h"
#include "core/rules/StringList.h"

namespace {

void Exercise(TGalaxyConfig& Config) {
    TStringList names;
    Config.GetTemplateNames(names);
    for (int i = 0; i < names.Count() && i < 16; ++i) {
        try {
            Config.SelectTemplate(names.Get(i));
        } catch (const std::runtime_error&) {
        }
        TStringList types;
        Config.GetTypeNames(types);
        if (types.Count() != Config.Types.Count())
            FuzzFailure("GetTypeNames does not give one name per type");
        for (int32_t t = -1; t <= Config.Types.Count() && t < 64; ++t) {
            Config.SelectType(t);
            if ((Config.TypeIndex == -1) != (t < 0 || t >= Config.Types.Count()))
                FuzzFailure("SelectType made the wrong type current");
        }
        Config.ReadValue(names.Get(i), "Generator", "Internal.dll");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string path = FuzzPath("Orvandel.CFG");
    WriteFuzzFile(path, {reinterpret_cast<const char*>(Data), Size});
    try {
        // As in the program's commands, one hold reads the file once for all the selections;
        // without it every selection and value would read and index the whole file again.
        const TSettingsReadHold hold;
        TGalaxyConfig config(path);
        Exercise(config);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
