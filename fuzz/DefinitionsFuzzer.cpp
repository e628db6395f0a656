// The definitions file reader and writer on any file content: reads never fail, and a
// written key reads back as written while the file's other keys keep their values.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/map/MapStore.h"
#include "core/rules/IniFile.h"
#include "core/rules/StringList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string path = FuzzPath("Define.lst");
    WriteFuzzFile(path, {reinterpret_cast<const char*>(Data), Size});
    TIniFile ini(path);
    const std::vector<std::string> sections = ini.ReadSections();
    for (size_t i = 0; i < sections.size() && i < 8; ++i) {
        ini.SectionHasKeys(sections[i]);
        ini.ReadString(sections[i], "Count", "");
        ini.ReadInteger(sections[i], "Count", 0);
    }
    const int32_t retries = ini.ReadInteger("GenerateParams", "Retries", DefaultRetries);
    const std::string coding = ini.ReadString("GameParams", "Coding", "ALT");

    ini.WriteInteger("Colors", "BackGround", 12345);
    ini.WriteString("Production", "Prod1", "Drive,\"Drive Research\"");
    if (ini.ReadInteger("colors", "Background", 0) != 12345)
        FuzzFailure("a written integer does not read back");
    if (ini.ReadString("PRODUCTION", "prod1", "") != "Drive,\"Drive Research\"")
        FuzzFailure("a written string does not read back");
    if (ini.ReadInteger("GenerateParams", "Retries", DefaultRetries) != retries ||
        ini.ReadString("GameParams", "Coding", "ALT") != coding)
        FuzzFailure("a write changed another key");
    return 0;
}
