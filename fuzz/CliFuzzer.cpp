// orvandel-cli's whole work on one input, in process: start-up in a working folder, every
// reader, info, check, every writer and append, each command as the tool runs it. The input
// holds up to five parts separated by "@@@\n": the map file (read as a native map, and as
// the main file of an exchange set), the planet file, the type file, then Define.lst and
// Orvandel.CFG (the fuzz folder's defaults when a part is missing). Every command must end
// with one of the tool's exit codes, without a crash and within the memory limit, however
// damaged the files are; a native map the tool wrote must load again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "CliApp.h"
#include "FuzzSupport.h"

namespace {

const char* const DefaultDefinitions =
    "[Exchange]\r\nSaveCount=3\r\n"
    "Save1=1,\"*.mgn\",\"Native maps\"\r\n"
    "Save2=2,\"*.mkg\",\"Exchange maps\"\r\n"
    "Save3=3,\"*.rep\",\"Turn zero report\"\r\n"
    "LoadCount=2\r\nLoad1=1,\"*.mgn\",\"Native maps\"\r\n"
    "Load2=2,\"*.mkg\",\"Exchange maps\"\r\n"
    "[Production]\r\nCount=2\r\nProd1=Drive,\"Drive Research\"\r\n"
    "Prod2=Capital,\"Capital Goods\"\r\n";
const char* const DefaultTemplates = "[Standard]\r\nHW=1\r\nItem0=HW,1000,10,1,Home\r\n"
                                     "Item1=DW,500,5,2,Colony\r\n"
                                     "[Fix]\r\nMode=CORRECTION\r\nParent=Standard\r\n"
                                     "Item1=REMOVE,0\r\n";

int Run(std::vector<std::string> Arguments) {
    Arguments.insert(Arguments.begin(), {"--appdir", FuzzFolder()});
    const int code = RunCli(Arguments);
    if (code < 0 || code > 2)
        FuzzFailure("exit code " + std::to_string(code));
    return code;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The summaries are of no interest here; the messages go to standard error, which
    // scripts/fuzz closes for this target (libFuzzer keeps its own copy).
    if (!std::freopen("/dev/null", "w", stdout))
        FuzzFailure("cannot send standard output to /dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    std::string_view input(reinterpret_cast<const char*>(Data), Size);
    std::string parts[5];
    bool present[5] = {};
    constexpr std::string_view Separator = "@@@\n";
    for (int part = 0; part < 5 && input.data(); ++part) {
        const size_t end = input.find(Separator);
        parts[part] = std::string(input.substr(0, end));
        present[part] = true;
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 4);
    }
    for (const char* name : {"out.mgn", "out2.mgn", "out.mkg", "out.map", "out.map.defs", "out.rep",
                             "both.mgn", "both.mkg", "both.map", "both.map.defs"}) {
        std::error_code ignored;
        std::filesystem::remove(FuzzPath(name), ignored);
    }
    WriteFuzzFile(FuzzPath("in.mgn"), parts[0]);
    WriteFuzzFile(FuzzPath("set.mkg"), parts[0]);
    WriteFuzzFile(FuzzPath("set.map"), parts[1]);
    WriteFuzzFile(FuzzPath("set.map.defs"), parts[2]);
    WriteFuzzFile(FuzzPath("Define.lst"), present[3] ? parts[3] : DefaultDefinitions);
    WriteFuzzFile(FuzzPath("Orvandel.CFG"), present[4] ? parts[4] : DefaultTemplates);

    const std::string native = FuzzPath("in.mgn"), set = FuzzPath("set.mkg");
    Run({"info", native});
    Run({"check", "--from", "1", native});
    if (Run({"convert", "--to", "1", native, FuzzPath("out.mgn")}) == 0 &&
        Run({"convert", "--from", "1", "--to", "1", FuzzPath("out.mgn"), FuzzPath("out2.mgn")}) !=
            0)
        FuzzFailure("a native map the tool wrote does not load again");
    Run({"convert", native, FuzzPath("out.mkg")});
    Run({"convert", "--from", "1", "--to", "3", native, FuzzPath("out.rep")});
    Run({"append", "--from", "1", native, native, FuzzPath("both.mgn")});

    Run({"info", set});
    Run({"check", "--from", "2", set});
    Run({"convert", "--from", "2", "--to", "1", set, FuzzPath("out.mgn")});
    Run({"append", set, set, FuzzPath("both.mkg")});
    return 0;
}
