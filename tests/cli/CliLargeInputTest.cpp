// orvandel-cli on large inputs: memory at most ten times the input plus a few megabytes,
// a short report however many lines are bad, and no temporary file left behind. Each run
// is a child process whose peak memory the kernel reports when it ends.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "CliTestSupport.h"
#include "PeakMemory.h"

namespace fs = std::filesystem;

namespace {

struct TMeasuredRun {
    int Code = -1;
    std::string Err;
    long PeakKilobytes = 0;
    unsigned long long Fed = 0; // bytes the tool took from its standard input
};

// Runs orvandel-cli with Arguments in Dir, standard output to /dev/null and TMPDIR inside
// Dir. Feed, when given, writes standard input through a pipe until it returns false or
// the tool stops reading (then the input ends); Between runs while the tool runs (to send it a
// signal).
TMeasuredRun RunMeasured(const std::vector<std::string>& Arguments, const fs::path& Dir,
                         const std::function<bool(std::string&)>& Feed = nullptr,
                         const std::function<void(pid_t)>& Between = nullptr) {
    int In[2], Err[2];
    if (pipe(In) != 0 || pipe(Err) != 0)
        throw std::runtime_error("pipe");
    std::vector<std::string> Storage = {ORVANDEL_CLI};
    Storage.insert(Storage.end(), Arguments.begin(), Arguments.end());
    std::vector<char*> Argv;
    for (std::string& Argument : Storage)
        Argv.push_back(Argument.data());
    Argv.push_back(nullptr);
    const std::string Tmp = (Dir / "tmp").string();
    fs::create_directories(Tmp);
    const pid_t Child = fork();
    if (Child == 0) {
        dup2(In[0], 0);
        dup2(Err[1], 2);
        const int Null = open("/dev/null", O_WRONLY);
        dup2(Null, 1);
        close(In[0]);
        close(In[1]);
        close(Err[0]);
        close(Err[1]);
        if (chdir(Dir.c_str()) != 0)
            _exit(126);
        setenv("TMPDIR", Tmp.c_str(), 1);
        signal(SIGPIPE, SIG_DFL);
        execv(Argv[0], Argv.data());
        _exit(127);
    }
    close(In[0]);
    close(Err[1]);
    TMeasuredRun Run;
    std::thread Reader([&] {
        char Buffer[65536];
        ssize_t Got = 0;
        while ((Got = read(Err[0], Buffer, sizeof Buffer)) > 0)
            Run.Err.append(Buffer, static_cast<size_t>(Got));
    });
    // The test runner may ignore SIGPIPE or not; a write to a closed pipe must fail here.
    struct sigaction Ignore {
    }, Old{};
    Ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &Ignore, &Old);
    std::atomic<bool> Ended = false;
    std::thread Writer([&] {
        std::string Chunk;
        while (Feed && !Ended && Feed(Chunk)) {
            size_t Done = 0;
            while (Done < Chunk.size()) {
                const ssize_t Wrote = write(In[1], Chunk.data() + Done, Chunk.size() - Done);
                if (Wrote <= 0) {
                    close(In[1]);
                    return;
                }
                Done += static_cast<size_t>(Wrote);
                Run.Fed += static_cast<unsigned long long>(Wrote);
            }
        }
        close(In[1]); // the end of the input
    });
    if (Between)
        Between(Child);
    int Status = 0;
    struct rusage Usage {};
    wait4(Child, &Status, 0, &Usage);
    Ended = true;
    Writer.join();
    Reader.join();
    close(Err[0]);
    sigaction(SIGPIPE, &Old, nullptr);
    Run.Code = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
    Run.PeakKilobytes = Usage.ru_maxrss;
    return Run;
}

class CliLargeInputTest : public ::testing::Test {
protected:
    void SetUp() override { Dir.MakeWorkingFolder(); }
    std::vector<std::string> Args(std::vector<std::string> Arguments) const {
        Arguments.insert(Arguments.begin(), {"--appdir", Dir.Root().string()});
        return Arguments;
    }
    // The bound of the rule: ten times the input and a few megabytes beside the tool's own
    // start-up, which a run on a small file measures.
    long BoundKilobytes(size_t InputBytes) const {
        const TMeasuredRun Small =
            RunMeasured(Args({"info", "--from", "1", "small.mgn"}), Dir.Root());
        return Small.PeakKilobytes + static_cast<long>(InputBytes * 10 / 1024) + 8 * 1024;
    }
    static size_t Lines(const std::string& Text) {
        size_t Count = 0;
        for (const char C : Text)
            Count += C == '\n';
        return Count;
    }
    std::vector<fs::path> LeftInTmp() const {
        std::vector<fs::path> Left;
        for (const auto& Entry : fs::recursive_directory_iterator(Dir.Root() / "tmp"))
            Left.push_back(Entry.path());
        return Left;
    }

    TCliFolder Dir;
};

const char* const SmallMap = "Orvandel Save File\r\n2\r\nStandard\r\nsmall\r\nK\r\n"
                             "1000 1 1 1 Drive Drive Capital\r\n"
                             "\"Solo\",\"pw\",\"s@example.org\",\"ALT\",\"ZIP\"\r\n"
                             "1 1 0 100 100 1000 10 500 100 0 0 0 Home\r\n";

// Standard input was copied whole into a temporary file before the size was looked at:
// gigabytes of disk for an endless stream. The copy stops just past the bound.
TEST_F(CliLargeInputTest, StandardInputIsCopiedOnlyUpToTheReadableSize) {
    Dir.Write("small.mgn", SmallMap);
    const unsigned long long Offered = 640ull << 20;
    unsigned long long Given = 0;
    const TMeasuredRun Run =
        RunMeasured(Args({"info", "--from", "1", "-"}), Dir.Root(), [&](std::string& Chunk) {
            Chunk.assign(size_t{1} << 20, 'y');
            Given += Chunk.size();
            return Given <= Offered;
        });
    EXPECT_EQ(Run.Code, 1) << Run.Err;
    EXPECT_NE(Run.Err.find("standard input: Is larger than 256 MB"), std::string::npos) << Run.Err;
    // What the pipe and the tool's buffers hold beyond the bound is at most a megabyte.
    EXPECT_LE(Run.Fed, (257ull << 20)) << Run.Fed;
    EXPECT_TRUE(LeftInTmp().empty());
}

// A signal ended the tool without its destructors: the copy of standard input stayed in
// the temporary folder.
TEST_F(CliLargeInputTest, ASignalLeavesNoCopyOfStandardInput) {
    for (const int Signal : {SIGTERM, SIGINT, SIGHUP}) {
        bool Fed = false;
        const TMeasuredRun Run = RunMeasured(
            Args({"info", "--from", "1", "-"}), Dir.Root(),
            [&](std::string& Chunk) {
                Chunk = Fed ? "" : "Orvandel Save File\r\n";
                if (Fed)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                Fed = true;
                return true; // the stream stays open: the tool waits in its copy
            },
            [&](pid_t Child) {
                // Until the copy has begun.
                for (int Try = 0; Try < 500; ++Try) {
                    bool Copying = false;
                    for (const auto& Entry : fs::recursive_directory_iterator(Dir.Root() / "tmp"))
                        Copying = Copying || Entry.path().filename() == "standard-input";
                    if (Copying)
                        break;
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                kill(Child, Signal);
            });
        EXPECT_EQ(Run.Code, 128 + Signal) << Signal;
        EXPECT_TRUE(LeftInTmp().empty()) << Signal << ": " << LeftInTmp().front();
    }
}

// A race file of empty lines made millions of races of one name: a gigabyte of memory for
// ten megabytes of file, and a "same name" message for each.
TEST_F(CliLargeInputTest, ARaceFileOfEmptyLinesIsRefusedInLittleMemory) {
    Dir.Write("small.mgn", SmallMap);
    const size_t Size = 10u << 20;
    Dir.Write("races.txt", std::string(Size, '\n'));
    const TMeasuredRun Run =
        RunMeasured(Args({"races", "races.txt", "small.mgn", "out.mgn"}), Dir.Root());
    EXPECT_EQ(Run.Code, 1);
    EXPECT_NE(Run.Err.find("10485760 lines, more than a file of 10485760 bytes may hold"),
              std::string::npos)
        << Run.Err;
    if (!AddressSanitizerBuild()) // resident memory measures the address checker there
        EXPECT_LE(Run.PeakKilobytes, BoundKilobytes(Size));
    EXPECT_FALSE(fs::exists(Dir.Root() / "out.mgn"));
}

// Repeated races are listed up to a hundred, then counted.
TEST_F(CliLargeInputTest, RepeatedRacesAreListedAHundredAndCounted) {
    Dir.Write("small.mgn", SmallMap);
    std::string Races;
    for (int Race = 0; Race < 5000; ++Race)
        Races += "Same\npw" + std::to_string(Race) + "\n\n\n\n";
    Dir.Write("races.txt", Races);
    const TMeasuredRun Run =
        RunMeasured(Args({"races", "races.txt", "small.mgn", "out.mgn"}), Dir.Root());
    EXPECT_EQ(Run.Code, 1);
    EXPECT_EQ(Lines(Run.Err), 102u) << Run.Err.substr(0, 2000);
    EXPECT_NE(Run.Err.find("(4899 more problems not shown)"), std::string::npos);
}

// A map announcing millions of empty race lines made info, check and convert hold a text
// for each: 775 MB for a 5 MB file. Race lines and race blocks beyond what the file's size
// allows are refused.
TEST_F(CliLargeInputTest, MillionsOfRaceLinesInAMapAreRefusedInLittleMemory) {
    Dir.Write("small.mgn", SmallMap);
    const size_t Lines = 5'000'000;
    const std::string Head = "Orvandel Save File\r\n2\r\nStandard\r\nlines\r\nK\r\n"
                             "1000 0 0 " +
                             std::to_string(Lines) + " Drive Drive Capital\r\n";
    Dir.Write("lines.mgn", Head + std::string(Lines, '\n'));
    const std::string TooMany = std::to_string(Lines) + " race lines, more than a file of " +
                                std::to_string(Head.size() + Lines) + " bytes may hold";
    std::string Blocks = "g\r\n0\r\n100\r\n0\r\n+\r\n";
    Blocks += std::string(Lines, '\n');
    Dir.Write("blocks.mkg", Blocks);
    Dir.Write("blocks.map", "");
    Dir.Write("blocks.map.defs", "Standard\r\n");
    struct TCase {
        std::vector<std::string> Arguments;
        std::string Message;
        int Code = 1;
    };
    const TCase Cases[] = {
        {{"info", "lines.mgn"}, TooMany},
        {{"check", "--from", "1", "lines.mgn"}, TooMany, 2},
        {{"convert", "lines.mgn", "out.mkg"}, TooMany},
        {{"info", "blocks.mkg"}, "more race blocks than a file of"},
        {{"convert", "blocks.mkg", "out.mgn"}, "more race blocks than a file of"},
    };
    const long Bound = BoundKilobytes(Lines + 100);
    for (const TCase& Case : Cases) {
        const TMeasuredRun Run = RunMeasured(Args(Case.Arguments), Dir.Root());
        EXPECT_EQ(Run.Code, Case.Code) << Case.Arguments[0] << Run.Err;
        EXPECT_NE(Run.Err.find(Case.Message), std::string::npos) << Run.Err;
        if (!AddressSanitizerBuild()) // resident memory measures the address checker there
            EXPECT_LE(Run.PeakKilobytes, Bound)
                << Case.Arguments[0] << " " << Case.Arguments.back();
        EXPECT_LE(Run.Err.size(), 1000u);
    }
}

} // namespace
