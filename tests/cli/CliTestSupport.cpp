/*
 * Starts the built tool as a child process and hands back its exit code and what it printed.
 * RunCli sends the output to files and reads them after the child has ended; RunCliOnTerminal
 * gives the child a pseudo-terminal and reads that until it closes, then waits. Both prepare the
 * arguments before the fork, and the child changes folder and environment just before execv, so
 * the test process keeps its own. MakeWorkingFolder fills a folder with the two small settings
 * texts and the plug-in that such runs need.
 */
#include "CliTestSupport.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "FileSizeLimit.h"

namespace fs = std::filesystem;

// CliRacesTest finds the [GameParams] line and its Default line in this text and replaces them, so
// the two must stay together and unchanged. Its expected messages also rely on the order Drive,
// Capital.
const char* const TestDefineLst = "[Exchange]\r\n"
                                  "SaveCount=3\r\n"
                                  "Save1=1,\"*.mgn\",\"Native maps\"\r\n"
                                  "Save2=2,\"*.mkg\",\"Exchange maps\"\r\n"
                                  "Save3=3,\"*.rep;*.txt\",\"Turn zero report\"\r\n"
                                  "LoadCount=2\r\n"
                                  "Load1=1,\"*.mgn\",\"Native maps\"\r\n"
                                  "Load2=2,\"*.mkg\",\"Exchange maps\"\r\n"
                                  "[GameParams]\r\n"
                                  "Default=KUC\r\n"
                                  "[Production]\r\n"
                                  "Count=2\r\n"
                                  "Prod1=Drive,\"Drive Research\"\r\n"
                                  "Prod2=Capital,\"Capital\"\r\n"
                                  "DefaultHW=Drive\r\n"
                                  "DefaultDW=Drive\r\n"
                                  "DefaultOther=Capital\r\n";

// The generator of Standard is spelled in another case than the file DLLs/Internal.dll, so
// generating from it also needs a lookup that ignores case. Foreign names a plug-in that
// MakeWorkingFolder does not supply.
const char* const TestTemplates = "[Standard]\r\n"
                                  "Description1=Small test galaxy\r\n"
                                  "Generator=internal.DLL\r\n"
                                  "HW=1\r\n"
                                  "DW=2\r\n"
                                  "RaceHWRange=30\r\n"
                                  "RaceDWRange=5-10\r\n"
                                  "Item0=HW,1000,10,0,\"Home world\"\r\n"
                                  "Item1=DW,500,5,0,\"Daughter world\"\r\n"
                                  "Item2=A,10-200,0-5,10,\"Asteroid field\"\r\n"
                                  "Item3=G,100-800,1-10,5,\"Garden\"\r\n"
                                  "[Foreign]\r\n"
                                  "Generator=Other.dll\r\n"
                                  "Item0=HW,1000,10,0,\"Home world\"\r\n";

// Call it once per folder: copy_file throws if Internal.dll is already there. DLLs has to exist
// before the copy.
void TCliFolder::MakeWorkingFolder() const {
    Write("Define.lst", TestDefineLst);
    Write("Orvandel.CFG", TestTemplates);
    fs::create_directories(Root() / "DLLs");
    fs::copy_file(INTERNAL_PLUGIN, Root() / "DLLs" / "Internal.dll");
}

namespace {

// argv for execv: the tool, then Arguments. Pointers into Storage.
std::vector<char*> CommandLine(const std::vector<std::string>& Arguments,
                               std::vector<std::string>& Storage) {
    // Storage must be complete before the first pointer is taken, as a growing vector moves its
    // strings. It must then live unchanged until execv.
    Storage = {ORVANDEL_CLI};
    Storage.insert(Storage.end(), Arguments.begin(), Arguments.end());
    std::vector<char*> Pointers;
    for (std::string& Argument : Storage)
        Pointers.push_back(Argument.data());
    // execv finds the end of the arguments by this null pointer.
    Pointers.push_back(nullptr);
    return Pointers;
}

// Blocks until the child ends. A child killed by a signal gives 128 plus the signal number, as in
// a shell: signal 9 becomes 137, which cannot be taken for the tool's own 0, 1 or 2.
int ExitCode(pid_t Child) {
    int Status = 0;
    waitpid(Child, &Status, 0);
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
}

// A run without --appdir in a folder without Define.lst works in the per-user folder: the
// tests give it a throw-away one instead of the user's.
void KeepAwayFromTheUsersFolder(const std::string& DataHome) {
    // Called in the child after the fork, so the environment of the test process stays as it was.
    setenv("XDG_DATA_HOME", DataHome.c_str(), 1);
    unsetenv("ORVANDEL_HOME");
}

} // namespace

TCliRun RunCli(const std::vector<std::string>& Arguments, const fs::path& Cwd,
               unsigned long FileSizeLimit, const std::string& StandardOutput,
               const std::string& StandardInput) {
    // A folder apart from Cwd, so the captured files do not turn up among those the tool works on.
    // It has to last until both files are read.
    TCliFolder Capture;
    const std::string OutPath = StandardOutput.empty() ? Capture.Path("out") : StandardOutput;
    const std::string ErrPath = Capture.Path("err");
    const std::string DataHome = Capture.Path("data");
    std::vector<std::string> Storage;
    std::vector<char*> Pointers = CommandLine(Arguments, Storage);

    const pid_t Child = fork();
    if (Child < 0)
        throw std::runtime_error("fork failed");
    if (Child == 0) {
        // The files are opened before chdir, so relative paths for standard input and output count
        // from the folder of the test process, not from Cwd.
        const int In = open(StandardInput.empty() ? "/dev/null" : StandardInput.c_str(), O_RDONLY);
        // A path given by the caller is opened without O_CREAT and must exist already; otherwise
        // the run ends with code 127.
        const int Out = StandardOutput.empty()
                            ? open(OutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)
                            : open(OutPath.c_str(), O_WRONLY);
        const int Err = open(ErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (In < 0 || Out < 0 || Err < 0 || dup2(In, 0) < 0 || dup2(Out, 1) < 0 ||
            dup2(Err, 2) < 0 || chdir(Cwd.c_str()) != 0)
            _exit(127);
        KeepAwayFromTheUsersFolder(DataHome);
        // The captured output files are open already; only new writes hit the limit.
        if (FileSizeLimit > 0 && !LimitFileSize(FileSizeLimit))
            _exit(127);
        // execv returns only if it fails. _exit then ends the child without running the exit
        // handlers or flushing the buffers it inherited from the test process.
        execv(Pointers[0], Pointers.data());
        _exit(127);
    }
    TCliRun Run;
    // Wait first: the output files are complete only when the child has ended.
    Run.Code = ExitCode(Child);
    if (StandardOutput.empty())
        Run.Out = Capture.Read("out");
    Run.Err = Capture.Read("err");
    return Run;
}

TCliRun RunCliOnTerminal(const std::vector<std::string>& Arguments, const fs::path& Cwd) {
    std::vector<std::string> Storage;
    std::vector<char*> Pointers = CommandLine(Arguments, Storage);
    TCliFolder Data;
    const std::string DataHome = Data.Path("data");
    int Terminal = -1;
    // The terminal becomes the child's standard input, output and error at once, so the two
    // outputs arrive mixed. They go to Err, and Out stays empty.
    const pid_t Child = forkpty(&Terminal, nullptr, nullptr, nullptr);
    if (Child < 0)
        throw std::runtime_error("forkpty failed");
    if (Child == 0) {
        if (chdir(Cwd.c_str()) != 0)
            _exit(127);
        KeepAwayFromTheUsersFolder(DataHome);
        execv(Pointers[0], Pointers.data());
        _exit(127);
    }
    TCliRun Run;
    char Buffer[4096];
    // Read before waiting: a child that fills the terminal's buffer blocks until someone reads,
    // and waiting for it first would hang both.
    for (ssize_t Got; (Got = read(Terminal, Buffer, sizeof Buffer)) > 0;)
        Run.Err.append(Buffer, static_cast<size_t>(Got)); // ends with EIO once the child is gone
    close(Terminal);
    Run.Code = ExitCode(Child);
    return Run;
}

// Empty lines in the middle are kept, but a final line break adds none: "a\r\n\r\nb\r\n" gives
// "a", "" and "b". Empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& Text) {
    std::vector<std::string> Lines;
    std::string Line;
    for (size_t I = 0; I < Text.size(); ++I) {
        // A CR is dropped only right before an LF; a lone CR stays in the line, where a test can
        // see it.
        if (Text[I] == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n')
            continue;
        if (Text[I] == '\n') {
            Lines.push_back(Line);
            Line.clear();
        } else {
            Line += Text[I];
        }
    }
    // Keeps a last line that has no line break.
    if (!Line.empty())
        Lines.push_back(Line);
    return Lines;
}
