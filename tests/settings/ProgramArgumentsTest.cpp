// The desktop program's command line.
#include "core/program/ProgramArguments.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramArguments, OptionsAndOneFile) {
    struct Case {
        std::vector<std::string> Arguments;
        bool Help, Version;
        const char *AppDir, *File;
    };
    // The value of --appdir is the next argument or the text after "=", and the file may stand
    // before or after it. After "--" everything is a file name, so "--help" there lands in File
    // and leaves Help false.
    const Case Cases[] = {
        {{}, false, false, "", ""},
        {{"map.mgn"}, false, false, "", "map.mgn"},
        {{"--appdir", "/g", "map.mgn"}, false, false, "/g", "map.mgn"},
        {{"map.mgn", "--appdir=/g"}, false, false, "/g", "map.mgn"},
        {{"--", "-odd.mgn"}, false, false, "", "-odd.mgn"},
        {{"--help"}, true, false, "", ""},
        {{"-h", "--version"}, true, true, "", ""},
        {{"--", "--help"}, false, false, "", "--help"},
    };
    for (const Case& C : Cases) {
        const TProgramArguments A = ParseProgramArguments(C.Arguments);
        EXPECT_EQ(A.Help, C.Help);
        EXPECT_EQ(A.Version, C.Version);
        EXPECT_EQ(A.AppDir, C.AppDir);
        EXPECT_EQ(A.File, C.File);
    }
}

TEST(ProgramArguments, MistakesAreRefusedWithTheirReason) {
    struct Case {
        std::vector<std::string> Arguments;
        const char* Message;
    };
    // An empty value after "=" counts as a missing one and gives the same message.
    const Case Cases[] = {
        {{"--appdir"}, "--appdir needs a value"},
        {{"--appdir="}, "--appdir needs a value"},
        {{"--appdir", "a", "--appdir", "b"}, "--appdir given twice"},
        {{"--verbose"}, "unknown option --verbose"},
        {{"-x"}, "unknown option -x"},
        {{"a.mgn", "b.mgn"}, "only one file can be opened"},
    };
    for (const Case& C : Cases) {
        try {
            ParseProgramArguments(C.Arguments);
            // Reached only when nothing was thrown. ADD_FAILURE records it and lets the loop go on
            // to the remaining cases, where FAIL would leave the test.
            ADD_FAILURE() << C.Message;
        } catch (const EProgramArgumentsError& Error) {
            // Both sides are C strings, so EXPECT_STREQ is needed to compare the characters;
            // EXPECT_EQ would compare the pointers.
            EXPECT_STREQ(Error.what(), C.Message);
        }
    }
}

} // namespace
