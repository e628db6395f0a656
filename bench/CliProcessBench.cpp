// Whole orvandel-cli processes in processor time (user + system of the child, as the
// system accounts a finished process), each beside "cp" of the same map, so a figure can be
// quoted as a multiple of it. Budgets: a convert of a 100,000-planet native map (to a native
// map and to the exchange set) within 5 to 10 times cp of the file; the start-up of a
// command that doesn't paint (--version) within 5 times /bin/true.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string Cli = ORVANDEL_CLI;
const std::string AppDir = fs::path(ORVANDEL_CLI).parent_path().string();

// The processor seconds of one run of Arguments, its output thrown away; -1 when it
// failed.
double ProcessSeconds(const std::vector<std::string>& Arguments) {
    std::vector<char*> Argv;
    for (const std::string& A : Arguments)
        Argv.push_back(const_cast<char*>(A.c_str()));
    Argv.push_back(nullptr);
    const pid_t Child = fork();
    if (Child == 0) {
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
            _exit(126);
        execv(Argv[0], Argv.data());
        _exit(127);
    }
    int Status = 0;
    rusage Use{};
    if (Child < 0 || wait4(Child, &Status, 0, &Use) != Child || !WIFEXITED(Status) ||
        WEXITSTATUS(Status) != 0)
        return -1;
    auto Seconds = [](const timeval& T) { return double(T.tv_sec) + double(T.tv_usec) / 1e6; };
    return Seconds(Use.ru_utime) + Seconds(Use.ru_stime);
}

// The generated map of 100,000 planets and 10,000 races, made once in a temporary folder.
const fs::path& Folder() {
    static const fs::path Made = [] {
        const fs::path Dir =
            fs::temp_directory_path() / ("orvandel-bench-cli-" + std::to_string(getpid()));
        fs::create_directories(Dir);
        if (ProcessSeconds({Cli, "--appdir", AppDir, "generate", "--template", "Standard", "--size",
                            "5000", "--races", "10000", "--planets", "100000", "--to", "1",
                            (Dir / "big.mgn").string()}) < 0) {
            std::fprintf(stderr, "orvandel-cli generate failed\n");
            std::exit(1);
        }
        std::atexit([] {
            fs::remove_all(fs::temp_directory_path() /
                           ("orvandel-bench-cli-" + std::to_string(getpid())));
        });
        return Dir;
    }();
    return Made;
}

void TimeProcess(benchmark::State& State, const std::vector<std::string>& Arguments) {
    for (auto _ : State) {
        const double Seconds = ProcessSeconds(Arguments);
        if (Seconds < 0) {
            State.SkipWithError("the process failed");
            break;
        }
        State.SetIterationTime(Seconds);
    }
}

void BM_CopyOfTheMap(benchmark::State& State) {
    TimeProcess(State,
                {"/bin/cp", (Folder() / "big.mgn").string(), (Folder() / "copy.mgn").string()});
}
BENCHMARK(BM_CopyOfTheMap)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ConvertToNative(benchmark::State& State) {
    TimeProcess(State, {Cli, "--appdir", AppDir, "convert", (Folder() / "big.mgn").string(),
                        (Folder() / "out.mgn").string()});
}
BENCHMARK(BM_ConvertToNative)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ConvertToExchange(benchmark::State& State) {
    TimeProcess(State, {Cli, "--appdir", AppDir, "convert", (Folder() / "big.mgn").string(),
                        (Folder() / "out.mkg").string()});
}
BENCHMARK(BM_ConvertToExchange)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_True(benchmark::State& State) {
    TimeProcess(State, {"/bin/true"});
}
BENCHMARK(BM_True)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CliVersion(benchmark::State& State) {
    TimeProcess(State, {Cli, "--version"});
}
BENCHMARK(BM_CliVersion)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
