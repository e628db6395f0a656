#include "Session.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <system_error>
#include <vector>

#include "core/generation/GeneratorHost.h"
#include "core/generation/ProgressCallback.h"
#include "core/mapfiles/FormatSelection.h"
#include "core/mapfiles/MapFileResult.h"
#include "core/mapfiles/MapFormats.h"
#include "core/program/Startup.h"
#include "core/program/WorkingFolder.h"
#include "core/rules/Common.h"
#include "core/settings/ProductionItems.h"

#ifndef _WIN32
#include <unistd.h>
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

void CopyStream(std::FILE* From, std::FILE* To, const std::string& What) {
    std::vector<char> Buffer(1 << 16);
    size_t Read = 0;
    while ((Read = std::fread(Buffer.data(), 1, Buffer.size(), From)) > 0)
        if (std::fwrite(Buffer.data(), 1, Read, To) != Read)
            throw ECommandFailed("cannot write " + What);
    if (std::ferror(From))
        throw ECommandFailed("cannot read " + What);
}

} // namespace

void PrintError(const std::string& Message) {
    size_t Start = 0;
    while (Start <= Message.size()) {
        size_t End = Message.find('\n', Start);
        if (End == std::string::npos)
            End = Message.size();
        std::fprintf(stderr, "%s: %s\n", ProgramName, Message.substr(Start, End - Start).c_str());
        Start = End + 1;
    }
}

void PrintOut(const std::string& Text) {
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
    File = (Folder / ((Output ? "standard-output" : "standard-input") + Extension)).string();
}

TFileArgument::~TFileArgument() {
    if (!Folder.empty()) {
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
        try {
            CopyStream(stdin, Copy, "standard input into " + File);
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
std::string CheckedWorkingFolder(const std::string& Folder) {
    const fs::path Dir =
        Folder.empty() ? fs::path(PrepareWorkingFolder(WorkingFolderInputs(""))) : fs::path(Folder);
    std::error_code Error;
    if (!fs::is_directory(Dir, Error))
        throw ECommandFailed("working folder \"" + Dir.string() + "\" " +
                             (fs::exists(Dir, Error) ? "is not a folder" : "does not exist"));
    return fs::absolute(Dir).lexically_normal().string();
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

std::vector<TMapProblem> TSession::CheckMap() {
    const std::vector<std::string> Items = ReadProductionIds(Core.Settings.Definitions());
    return ::CheckMap(Core.Document, Core.Settings.GalaxyConfig(), &Items);
}
