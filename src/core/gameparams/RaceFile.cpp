/*
 * Turns the text of a race file into races in the race list. The content is split into lines, the
 * lines are converted from UTF-8 to Windows-1252, and every five lines become one AddRace call.
 * Conversion belongs before adding, because the length limit counts bytes and the map holds the
 * code page. An unreadable file or line raises ERaceFileError, while a refused race is only
 * recorded and the groups after it still go in.
 */
#include "core/gameparams/RaceFile.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "core/rules/Cp1252.h"

#include "core/gameparams/RaceChecks.h"
#include "core/map/MapStore.h"
#include "core/map/RaceList.h"
#include "core/rules/FileAccess.h"
#include "core/rules/StringList.h"

std::vector<std::string> ReadRaceFileLines(const std::string& FileName) {
    std::string Data;
    std::error_code Reason;
    if (!ReadWholeFile(FileName, Data, &Reason))
        throw ERaceFileError("Cannot open file \"" + FileName + "\". " + Reason.message());
    // Counted before the lines are made: an empty line is one byte of the file but a whole
    // text in memory.
    const size_t Lines = RaceFileLineCount(Data);
    if (Lines > MaxTextLinesFor(Data.size()))
        throw ERaceFileError(FileName + ": " + std::to_string(Lines) +
                             " lines, more than a file of " + std::to_string(Data.size()) +
                             " bytes may hold");
    return RaceFileLinesOf(Data);
}

// Has to agree with the line ends RaceFileLinesOf knows. CR LF counts once: "a", CR LF, CR LF, "b"
// gives 3, the empty line included.
size_t RaceFileLineCount(std::string_view Data) {
    size_t Lines = 0;
    for (size_t At = 0; At < Data.size(); ++At) {
        if (Data[At] == '\r') {
            ++Lines;
            if (At + 1 < Data.size() && Data[At + 1] == '\n')
                ++At;
        } else if (Data[At] == '\n') {
            ++Lines;
        }
    }
    // Empty data is treated as if it ended with a line end, so it counts 0 lines; "a" and "a" with
    // LF both count 1.
    const char Last = Data.empty() ? '\n' : Data.back();
    return Lines + (Last != '\n' && Last != '\r' ? 1 : 0);
}

std::vector<std::string> RaceFileLinesOf(const std::string& Data) {
    TStringList Lines;
    Lines.SetText(Data);
    return std::move(Lines.Lines);
}

std::string RefusalText(const TRefusedRace& Refused) {
    if (Refused.TooLong)
        return "is longer than " + std::to_string(MaxRaceFieldLength) + " characters";
    return std::string("holds one of ") + ForbiddenRaceCharacters;
}

TRaceGroups AddRaceGroups(TRaceList& Races, const std::vector<std::string>& Lines) {
    TRaceGroups Result;
    for (size_t First = 0; First + RaceFileGroupLines <= Lines.size();
         First += RaceFileGroupLines) {
        const TRaceFields Fields = {Lines[First], Lines[First + 1], Lines[First + 2],
                                    Lines[First + 3], Lines[First + 4]};
        int Long = -1;
        // Lengths are tested before AddRace, so an overlong field never gets into the map. 2047
        // bytes pass, 2048 do not, and the first such field is the one reported.
        for (int F = 0; F < RaceFileGroupLines && Long < 0; ++F)
            if (Fields[static_cast<size_t>(F)].size() > MaxRaceFieldLength)
                Long = F;
        if (Long >= 0) {
            // The name may itself be the overlong field, so at most 64 bytes of it are kept for
            // the message.
            Result.Refused.push_back({static_cast<int>(First) + 1, Long,
                                      Fields[0].substr(0, std::min<size_t>(Fields[0].size(), 64)),
                                      true});
            continue;
        }
        const int Index = Races.AddRace(Fields[0], Fields[1], Fields[2], Fields[3], Fields[4]);
        // A negative index is AddRace's refusal; only then is the offending field looked up.
        if (Index >= 0) {
            Result.Added.push_back(Index);
            Result.AddedLines.push_back(static_cast<int>(First) + 1);
        } else {
            Result.Refused.push_back(
                {static_cast<int>(First) + 1, InvalidRaceField(Fields), Fields[0]});
        }
    }
    return Result;
}

TResult<std::string> RaceFileLineToCp1252(std::string_view Line, size_t Index) {
    // Remainder 1 marks the password lines: indexes 1, 6, 11 and so on. They take the throwing
    // conversion, since its Position allows a message that leaves the character out.
    if (Index % RaceFileGroupLines != 1)
        return TryUtf8ToCp1252(Line);
    try {
        return Utf8ToCp1252(Line);
    } catch (const ECodePageError& Problem) {
        return Failure("The password holds a character at position " +
                       std::to_string(Problem.Position) +
                       " that is not UTF-8 text or has no Windows-1252 code (not shown)");
    }
}

void ConvertRaceFileLines(std::vector<std::string>& Lines, const std::string& FileName) {
    // Lines are replaced in place. When one fails, those before it are already converted, so the
    // list must not be converted again.
    for (size_t Line = 0; Line < Lines.size(); ++Line) {
        TResult<std::string> Text = RaceFileLineToCp1252(Lines[Line], Line);
        if (!Text)
            throw ERaceFileError(FileName + ": line " + std::to_string(Line + 1) + ": " +
                                 Text.Error());
        Lines[Line] = std::move(Text).Value();
    }
}
