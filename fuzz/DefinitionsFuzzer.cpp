// The definitions file reader and writer on any file content: reads never fail, and a
// written key reads back as written while the file's other keys keep their values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/map/MapStore.h"
#include "core/rules/Common.h"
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

    // The input's first half as an installed file and its second half as a user's file laid
    // over it: key by key, each key reads as the user's file has it, else as the installed
    // one has it; section by section, a section the user's file names reads as it reads
    // there, any other as it reads in the installed file.
    const std::string Text(reinterpret_cast<const char*>(Data), Size);
    const std::string Installed = Text.substr(0, Size / 2), Own = Text.substr(Size / 2);
    const TIniSnapshot Alone(Own, "own"), Under(Installed, "installed");
    const TIniSnapshot ByKey(TIniFile::LaidOver(Installed, Own, TIniLayering::Keys), "keys");
    const TIniSnapshot BySection(TIniFile::LaidOver(Installed, Own, TIniLayering::Sections),
                                 "sections");
    std::vector<std::string> Named = TIniFile::SectionNames(Own);
    std::vector<std::string> Sections = Named;
    for (const std::string& Name : TIniFile::SectionNames(Installed))
        Sections.push_back(Name);
    static const char* const Keys[] = {"Count",  "BackGround", "Prod1", "Retries",
                                       "Coding", "Item0",      "A"};
    for (size_t I = 0; I < Sections.size() && I < 32; ++I) {
        const std::string& Section = Sections[I];
        bool IsNamed = false;
        for (const std::string& Name : Named)
            IsNamed = IsNamed || LowerCase(Name) == LowerCase(Section);
        for (const char* Key : Keys) {
            std::string Mine, Theirs, Keyed, Sectioned;
            const bool HasMine = Alone.FindValue(Section, Key, Mine);
            const bool HasTheirs = Under.FindValue(Section, Key, Theirs);
            const bool HasKeyed = ByKey.FindValue(Section, Key, Keyed);
            const bool HasSectioned = BySection.FindValue(Section, Key, Sectioned);
            const bool KeyedRight = HasMine     ? HasKeyed && Keyed == Mine
                                    : HasTheirs ? HasKeyed && Keyed == Theirs
                                                : !HasKeyed;
            if (!KeyedRight)
                FuzzFailure("a key laid over reads otherwise than the file it comes from");
            const bool HasExpected = IsNamed ? HasMine : HasTheirs;
            const std::string& Expected = IsNamed ? Mine : Theirs;
            if (HasSectioned != HasExpected || (HasSectioned && Sectioned != Expected))
                FuzzFailure("a section laid over reads otherwise than the file it comes from");
        }
    }
    return 0;
}
