#pragma once
// What orvandel-cli's commands share: their errors, the messages on standard error, the
// working folder's start-up and shutdown for one command, the choice of a reader or writer,
// and loading and saving the command's map document, with "-" standing for standard input or
// standard output.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Command.h"
#include "core/check/MapCheck.h"
#include "core/program/Startup.h"
#include "core/rules/Errors.h"

enum TExitCode : int { ExitSuccess = 0, ExitFailure = 1, ExitUsage = 2 };

// A command line that cannot be run: exit code 2 with the usage lines.
class EUsageError : public EOrvandelError {
public:
    using EOrvandelError::EOrvandelError;
};

// A failed operation: exit code 1 unless the command says otherwise. Each line of the
// message is printed with the program's name before it.
class ECommandFailed : public EOrvandelError {
public:
    explicit ECommandFailed(const std::string& Message, int ACode = ExitFailure)
        : EOrvandelError(Message), Code(ACode) {}
    int Code;
};

// Each line of Message on standard error after "orvandel-cli: ", its control characters
// escaped (EscapeControls).
void PrintError(const std::string& Message);

// The method number of --from / --to (Name), when given. Raises EUsageError for a value
// that is no number.
std::optional<int32_t> MethodOption(const TCommandLine& Line, const std::string& Name);

// Strict integer reading of a count: empty text is no number (the dialog refuses it too).
std::optional<int32_t> CountValue(const std::string& Text);

// A file argument: a file name, or "-" for standard input or output. Standard input is
// copied into a temporary file that the reader reads; standard output is written into a
// temporary file that is copied out once the writer succeeded, so a failed write sends
// nothing. Only formats of one file may use "-".
class TFileArgument {
public:
    // Extension: given to the temporary file, for writers that go by it (".png").
    TFileArgument(std::string Argument, bool Output, const std::string& Extension = "");
    ~TFileArgument();
    TFileArgument(const TFileArgument&) = delete;
    TFileArgument& operator=(const TFileArgument&) = delete;

    bool Standard() const { return Standard_; }
    // The name as given ("-" for a standard stream).
    const std::string& Name() const { return Argument; }
    // The file to read or write. For standard input, copies it first (once).
    const std::string& Path();
    // "standard input" / "standard output" in Text in place of the temporary file.
    std::string Shown(const std::string& Text) const;
    // Sends the written temporary file to standard output; nothing for a file name.
    void Finish();

private:
    std::string Argument;
    bool Output;
    bool Standard_;
    bool Copied = false;
    int FolderSlot = -1;          // where the signal handler finds Folder
    std::filesystem::path Folder; // the temporary folder, empty when not standard
    std::string File;
};

// What one command works with: the program's start-up in the working folder without the
// default plug-in (generate loads the one it needs), the map document, and --quiet. Shutdown
// at the end. Each command makes its own, so nothing of one command line reaches the next.
class TSession {
public:
    // Folder: --appdir, empty when not given. Raises ECommandFailed for a folder that is
    // missing or no folder, and what start-up raises.
    TSession(const std::string& Folder, bool Quiet);
    ~TSession();
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    TMapDocument& Document() { return Core.Document; }
    const TMapDocument& Document() const { return Core.Document; }
    TSettings& Settings() { return Core.Settings; }
    const TSettings& Settings() const { return Core.Settings; }
    TGeneratorHost& Host() { return Core.Host; }

    // --quiet: no progress and no warnings.
    bool Quiet() const { return QuietRun; }
    // As PrintError, unless --quiet was given: a warning or a note, never an error.
    void Warn(const std::string& Message) const;

    // The method for a file: Override when given, else the entry of Define.lst whose mask
    // matches. "-" needs a method given, and one of a single file. Raises EUsageError.
    int32_t LoadMethod(const TFileArgument& File, std::optional<int32_t> Override) const;
    int32_t SaveMethod(const TFileArgument& File, std::optional<int32_t> Override) const;

    // Loads File with Method into the document (replacing the map, or appending to it);
    // prints the reader's warnings unless quiet. Raises ECommandFailed with the reader's
    // detail when it fails; the document is then as it was.
    void LoadMap(TFileArgument& File, int32_t Method, bool Append);
    // Writes the document; raises ECommandFailed with the writer's detail. Sends a standard
    // output file out.
    void SaveMap(TFileArgument& File, int32_t Method);
    // SaveMap for every command that writes a map: an exchange set or a report can't carry
    // every map, so what it would lose or write unreadably is printed as warnings first;
    // with Strict (--strict) nothing is written then and ECommandFailed names it.
    void ExportMap(TFileArgument& File, int32_t Method, bool Strict);
    // The map check of the document, with the production items of the working folder's
    // definitions.
    std::vector<TMapProblem> CheckMap();

private:
    TProgramCore Core;
    bool QuietRun;
};

// Removes the temporary files of the standard streams of this process at once. Safe in a
// signal handler and an exit handler; the signals that end the tool call it themselves.
void RemoveStandardStreamFiles();

// Messages that a reader or a check gives per line of an input are listed up to this many;
// one more line counts the rest, so a damaged file of millions of lines gives a short
// report.
constexpr size_t MaxListedMessages = 100;
// The first MaxListedMessages of Messages, then "(N more NOUN not shown)" when there are
// more; Noun is the plural ("problems").
std::vector<std::string> ListedMessages(const std::vector<std::string>& Messages,
                                        const std::string& Noun);

// Writes Text to standard output, its control characters but the line feed escaped
// (EscapeControls).
void PrintOut(const std::string& Text);
