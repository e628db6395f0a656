#pragma once
// The commands of the table, each defined in its own file under commands/.
#include "Command.h"

extern const TCommand GenerateCommand;
extern const TCommand ConvertCommand;
extern const TCommand AppendCommand;
extern const TCommand RacesCommand;
extern const TCommand InfoCommand;
extern const TCommand CheckCommand;
extern const TCommand FairnessCommand;
extern const TCommand RenderCommand;
extern const TCommand TemplatesCommand;
extern const TCommand HelpCommand;

// The help of --from and --to, shared by the commands that read or write maps.
inline constexpr const char* LoadMethodHelp =
    "read with load method N (1 native map, 2 exchange set); without it the mask of\n"
    "Define.lst's Exchange section that matches the file name chooses";
inline constexpr const char* SaveMethodHelp =
    "write with save method N (1 native map, 2 exchange set, 3 turn-zero report);\n"
    "without it the mask of Define.lst's Exchange section that matches the name chooses";
// The help of --strict, shared by the commands that write maps (see TSession::ExportMap).
inline constexpr const char* StrictHelp =
    "write no exchange set or report that would lose part of the map";
inline constexpr const char* LoadMethodValues = "1=native map|2=exchange set";
inline constexpr const char* SaveMethodValues = "1=native map|2=exchange set|3=turn-zero report";
// --from N and --to N as every command that reads or writes maps takes them.
inline const TOptionSpec FromOption = {"from", "N", LoadMethodHelp, false, LoadMethodValues};
inline const TOptionSpec ToOption = {"to", "N", SaveMethodHelp, false, SaveMethodValues};
