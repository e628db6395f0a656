#include "Session.h"

#include "TextOut.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <system_error>
#include <vector>

#include "core/check/ExportCheck.h"
#include "core/generation/GeneratorHost.h"
#include "core/generation/ProgressCallback.h"
#include "core/mapfiles/FormatSelection.h"
#include "core/mapfiles/MapFileResult.h"
#include "core/mapfiles/MapFormats.h"
#include "core/program/Startup.h"
#include "core/program/WorkingFolder.h"
#include "core/rules/Common.h"
#include "core/settings/ProductionItems.h"

#include "core/rules/FileAccess.h"

#ifndef _WIN32
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/syscall.h>
#endif

namespace fs = std::filesystem;

namespace {

constexpr int32_t ExchangeMethod = 2; // the one method whose files are three

const char* const ProgramName = "orvandel-cli";

// A new empty folder of this process's own under the temporary folder.
fs::path MakeTemporaryFolder() {
    std::error_code Error;
    const fs::path Base = fs::temp_directory_path(Error);
    std::string Pattern = ((Error ? fs::path("/tmp") : Base) / "orvandel-cli.XXXXXX").string();
#ifndef _WIN32
    if (!mkdtemp(Pattern.data()))
        throw ECommandFailed("cannot make a temporary folder in " + Base.string() + ": " +
                             std::generic_category().message(errno));
    return Pattern;
#else
    throw ECommandFailed("standard input and output are not supported on this system");
#endif
}

// Copies From to To, at most Limit bytes when given.
void CopyStream(std::FILE* From, std::FILE* To, const std::string& What,
                std::optional<std::uintmax_t> Limit = std::nullopt) {
    std::vector<char> Buffer(1 << 16);
    std::uintmax_t Copied = 0;
    for (;;) {
        size_t Wanted = Buffer.size();
        if (Limit && *Limit - Copied < Wanted)
            Wanted = static_cast<size_t>(*Limit - Copied);
        if (Wanted == 0)
            return;
        const size_t Read = std::fread(Buffer.data(), 1, Wanted, From);
        if (Read == 0)
            break;
        if (std::fwrite(Buffer.data(), 1, Read, To) != Read)
            throw ECommandFailed("cannot write " + What);
        Copied += Read;
    }
    if (std::ferror(From))
        throw ECommandFailed("cannot read " + What);
}

#ifndef _WIN32
// The temporary folders of the standard streams that live in this process, kept where a
// signal handler can read them without allocating: a signal that ends the tool removes
// them too, so an interrupted pipe leaves nothing in the temporary folder.
constexpr size_t StreamFolderSlots = 8;
constexpr size_t StreamFolderPathSize = 4096;
char StreamFolders[StreamFolderSlots][StreamFolderPathSize];
volatile std::sig_atomic_t StreamFolderUsed[StreamFolderSlots];

// Removes the files in Folder and the folder, with async-signal-safe calls only. The
// folder holds files only: the copy, or the output and a writer's temporary file beside it.
void RemoveFolderFromHandler(const char* Folder) {
#ifdef __linux__
    const int Dir = open(Folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Dir >= 0) {
        alignas(8) char Entries[4096];
        long Got = 0;
        while ((Got = syscall(SYS_getdents64, Dir, Entries, sizeof Entries)) > 0) {
            for (long At = 0; At < Got;) {
                // struct linux_dirent64: inode (8), offset (8), record length (2), type (1),
                // name.
                unsigned short Length = 0;
                std::memcpy(&Length, Entries + At + 16, sizeof Length);
                const char* Name = Entries + At + 19;
                if (std::strcmp(Name, ".") != 0 && std::strcmp(Name, "..") != 0)
                    unlinkat(Dir, Name, 0);
                At += Length;
            }
        }
        close(Dir);
    }
#endif
    rmdir(Folder);
}

void RemoveStreamFoldersOnSignal(int Signal) {
    RemoveStandardStreamFiles();
    std::signal(Signal, SIG_DFL);
    std::raise(Signal);
}

// The handlers go in once, for the signals that end the tool by default and that a user
// or a closed pipe sends; a signal the tool was started to ignore stays ignored.
void InstallSignalCleanup() {
    static bool Installed = false;
    if (Installed)
        return;
    Installed = true;
    for (const int Signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
        struct sigaction Old {};
        if (sigaction(Signal, nullptr, &Old) != 0 || Old.sa_handler != SIG_DFL)
            continue;
        struct sigaction Action {};
        Action.sa_handler = RemoveStreamFoldersOnSignal;
        sigemptyset(&Action.sa_mask);
        sigaction(Signal, &Action, nullptr);
    }
}

int RegisterStreamFolder(const std::string& Folder) {
    InstallSignalCleanup();
    if (Folder.size() >= StreamFolderPathSize)
        return -1;
    for (size_t Slot = 0; Slot < StreamFolderSlots; ++Slot)
        if (!StreamFolderUsed[Slot]) {
            std::memcpy(StreamFolders[Slot], Folder.c_str(), Folder.size() + 1);
            StreamFolderUsed[Slot] = 1;
            return static_cast<int>(Slot);
        }
    return -1;
}

void UnregisterStreamFolder(int Slot) {
    if (Slot >= 0)
        StreamFolderUsed[Slot] = 0;
}
#else
int RegisterStreamFolder(const std::string&) {
    return -1;
}
void UnregisterStreamFolder(int) {}
#endif

} // namespace

void RemoveStandardStreamFiles() {
#ifndef _WIN32
    for (size_t Slot = 0; Slot < StreamFolderSlots; ++Slot)
        if (StreamFolderUsed[Slot]) {
            RemoveFolderFromHandler(StreamFolders[Slot]);
            StreamFolderUsed[Slot] = 0;
        }
#endif
}

void PrintError(const std::string& Raw) {
    const std::string Message = EscapeControls(Raw);
    size_t Start = 0;
    while (Start <= Message.size()) {
        size_t End = Message.find('\n', Start);
        if (End == std::string::npos)
            End = Message.size();
        std::fprintf(stderr, "%s: %s\n", ProgramName, Message.substr(Start, End - Start).c_str());
        Start = End + 1;
    }
}

std::vector<std::string> ListedMessages(const std::vector<std::string>& Messages,
                                        const std::string& Noun) {
    if (Messages.size() <= MaxListedMessages)
        return Messages;
    std::vector<std::string> Listed(Messages.begin(), Messages.begin() + MaxListedMessages);
    Listed.push_back("(" + std::to_string(Messages.size() - MaxListedMessages) + " more " + Noun +
                     " not shown)");
    return Listed;
}

void PrintOut(const std::string& Raw) {
    const std::string Text = EscapeControls(Raw);
    std::fwrite(Text.data(), 1, Text.size(), stdout);
}

std::optional<int32_t> MethodOption(const TCommandLine& Line, const std::string& Name) {
    const auto Text = Line.Option(Name);
    if (!Text)
        return std::nullopt;
    try {
        return TextToIntOrZero(Trim(*Text));
    } catch (const EConvertError&) {
        // no number: the usage error below says what is expected
    }
    throw EUsageError("--" + Name + " needs a method number, not \"" + *Text + "\"");
}

std::optional<int32_t> CountValue(const std::string& Text) {
    const std::string Trimmed = Trim(Text);
    if (Trimmed.empty())
        return std::nullopt;
    try {
        return TextToIntOrZero(Trimmed);
    } catch (const EConvertError&) {
        return std::nullopt; // no count
    }
}

TFileArgument::TFileArgument(std::string AArgument, bool AOutput, const std::string& Extension)
    : Argument(std::move(AArgument)), Output(AOutput), Standard_(Argument == "-") {
    if (!Standard_) {
        File = Argument;
        return;
    }
    Folder = MakeTemporaryFolder();
    FolderSlot = RegisterStreamFolder(Folder.string());
    File = (Folder / ((Output ? "standard-output" : "standard-input") + Extension)).string();
}

TFileArgument::~TFileArgument() {
    if (!Folder.empty()) {
        UnregisterStreamFolder(FolderSlot);
        std::error_code Ignored;
        fs::remove_all(Folder, Ignored);
    }
}

const std::string& TFileArgument::Path() {
    if (Standard_ && !Output && !Copied) {
        Copied = true;
        std::FILE* Copy = std::fopen(File.c_str(), "wb");
        if (!Copy)
            throw ECommandFailed("cannot keep standard input in " + File + ": " +
                                 std::generic_category().message(errno));
        // A readable input is at most MaxReadFileSize bytes: the copy stops one byte past
        // it, and the reader refuses the copy as it refuses any file of that size.
        try {
            CopyStream(stdin, Copy, "standard input into " + File, MaxReadFileSize + 1);
        } catch (...) {
            std::fclose(Copy);
            throw;
        }
        if (std::fclose(Copy) != 0)
            throw ECommandFailed("cannot keep standard input in " + File);
    }
    return File;
}

std::string TFileArgument::Shown(const std::string& Text) const {
    if (!Standard_)
        return Text;
    const std::string Name = Output ? "standard output" : "standard input";
    std::string Result = Text;
    for (size_t At = Result.find(File); At != std::string::npos;
         At = Result.find(File, At + Name.size()))
        Result.replace(At, File.size(), Name);
    return Result;
}

void TFileArgument::Finish() {
    if (!Standard_ || !Output)
        return;
    std::FILE* Written = std::fopen(File.c_str(), "rb");
    if (!Written)
        throw ECommandFailed("cannot read back the output: " +
                             std::generic_category().message(errno));
    try {
        CopyStream(Written, stdout, "to standard output");
    } catch (...) {
        std::fclose(Written);
        throw;
    }
    std::fclose(Written);
}

namespace {

// The working folder for --appdir Folder; without it, found as the program finds it.
TSettingsPlace CheckedWorkingFolder(const std::string& Folder) {
    TSettingsPlace Place = Folder.empty() ? PrepareWorkingFolder(WorkingFolderInputs(""))
                                          : TSettingsPlace{Folder, {}, {}};
    const fs::path Dir(Place.Folder);
    std::error_code Error;
    if (!fs::is_directory(Dir, Error))
        throw ECommandFailed("working folder \"" + Dir.string() + "\" " +
                             (fs::exists(Dir, Error) ? "is not a folder" : "does not exist"));
    Place.Folder = fs::absolute(Dir).lexically_normal().string();
    return Place;
}

} // namespace

TSession::TSession(const std::string& Folder, bool Quiet)
    : Core(CheckedWorkingFolder(Folder), false), QuietRun(Quiet) {}

TSession::~TSession() {
    // The plug-in may have been given the text display; it goes before the plug-in does.
    SetProgressSink(nullptr);
}

void TSession::Warn(const std::string& Message) const {
    if (!QuietRun)
        PrintError(Message);
}

namespace {

int32_t Method(const TIniFile& Definitions, TFormatDirection Direction, const TFileArgument& File,
               std::optional<int32_t> Override) {
    const bool Load = Direction == TFormatDirection::Load;
    const char* Option = Load ? "--from" : "--to";
    const char* Stream = Load ? "standard input" : "standard output";
    if (File.Standard() && !Override)
        throw ECommandFailed(std::string("- (") + Stream +
                                 ") has no file name to choose a format by; name the method "
                                 "with " +
                                 Option + " N (" + FormatMethodNames(Direction) + ")",
                             ExitUsage);
    int32_t Chosen = 0;
    try {
        Chosen = SelectMethod(Override ? std::vector<TFormatEntry>()
                                       : ReadFormatEntries(Definitions, Direction),
                              Direction, File.Name(), Override);
    } catch (const EFormatSelectionError& Error) {
        // The core gives the data; the advice on the options is the command line's own.
        if (Error.Reason == EFormatSelectionError::TReason::UnknownMethod)
            throw ECommandFailed(std::string(Option) + " " + std::to_string(Error.Method) +
                                     ": the methods are " + FormatMethodNames(Direction),
                                 ExitUsage);
        throw ECommandFailed(NoMatchingFormatText(Error) + "\nName the method with " + Option +
                                 " N (" + FormatMethodNames(Direction) + ").",
                             ExitUsage);
    }
    if (File.Standard() && Chosen == ExchangeMethod)
        throw ECommandFailed(std::string("an exchange set is three files (NAME.mkg, NAME.map, "
                                         "NAME.map.defs): it cannot be ") +
                                 (Load ? "read from " : "written to ") + Stream +
                                 "; give the name of its main file",
                             ExitUsage);
    return Chosen;
}

// The reader's or writer's detail (file, reason, line) on a line of its own before the
// message, when it gave one.
std::string DetailLine(const TMapFileError& Error) {
    return Error.Empty() ? "" : Error.Text() + "\n";
}

} // namespace

int32_t TSession::LoadMethod(const TFileArgument& File, std::optional<int32_t> Override) const {
    return Method(Core.Settings.Definitions(), TFormatDirection::Load, File, Override);
}

int32_t TSession::SaveMethod(const TFileArgument& File, std::optional<int32_t> Override) const {
    return Method(Core.Settings.Definitions(), TFormatDirection::Save, File, Override);
}

void TSession::LoadMap(TFileArgument& File, int32_t Method, bool Append) {
    // The method was checked when it was selected.
    const TMapLoadOutcome Outcome =
        LoadMapWithMethod(Core.Document, Core.Settings, Method, File.Path(), Append)
            .value_or(TMapLoadOutcome{TMapLoadResult::Failed, {}});
    // The warnings' details speak of the program's windows; the error detail of the reader
    // says what the command line needs.
    for (const TMapWarning& Warning : Outcome.Error.Warnings)
        Warn(File.Shown(Warning.Text));
    if (!Outcome.Done())
        throw ECommandFailed(File.Shown(DetailLine(Outcome.Error)) + File.Name() +
                             ": Error encounter while loading map !");
}

void TSession::SaveMap(TFileArgument& File, int32_t Method) {
    const TMapSaveOutcome Outcome =
        SaveMapWithMethod(Core.Document, Core.Settings, Method, File.Path())
            .value_or(TMapSaveOutcome{TMapSaveResult::Failed, {}});
    if (!Outcome.Written())
        throw ECommandFailed(File.Shown(DetailLine(Outcome.Error)) + File.Name() +
                             ": Error encounter while saving map !");
    File.Finish();
}

void TSession::ExportMap(TFileArgument& File, int32_t Method, bool Strict) {
    const std::optional<TExportTarget> Target = ExportTargetOfMethod(Method);
    if (Target) {
        const std::vector<TMapProblem> Findings =
            ExportFindings(Core.Document, CheckMap(), *Target);
        for (size_t I = 0; I < Findings.size() && I < MaxListedMessages; ++I)
            Warn(std::string("warning: ") + ProblemKindName(Findings[I].Kind) + ": " +
                 Findings[I].Text);
        if (Findings.size() > MaxListedMessages)
            Warn("warning: (" + std::to_string(Findings.size() - MaxListedMessages) +
                 " more warnings not shown)");
        if (Strict && !Findings.empty())
            throw ECommandFailed(File.Name() + ": not written (--strict): " +
                                 ExportWarning(Core.Document, Findings, *Target));
    }
    SaveMap(File, Method);
}

std::vector<TMapProblem> TSession::CheckMap() {
    const std::vector<std::string> Items = ReadProductionIds(Core.Settings.Definitions());
    return ::CheckMap(Core.Document, Core.Settings.GalaxyConfig(), &Items);
}
