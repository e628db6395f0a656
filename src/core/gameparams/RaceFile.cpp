#include "core/gameparams/RaceFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/gameparams/RaceChecks.h"
#include "core/map/RaceList.h"
#include "core/rules/StringList.h"

std::vector<std::string> ReadRaceFileLines(const std::string& FileName) {
    errno = 0;
    std::FILE* File = std::fopen(FileName.c_str(), "rb");
    std::string Data;
    int Error = 0;
    if (File) {
        char Buffer[65536];
        size_t Got = 0;
        while ((Got = std::fread(Buffer, 1, sizeof Buffer, File)) > 0)
            Data.append(Buffer, Got);
        if (std::ferror(File))
            Error = errno != 0 ? errno : EIO;
        std::fclose(File);
    } else {
        Error = errno != 0 ? errno : ENOENT;
    }
    if (Error != 0)
        throw ERaceFileError("Cannot open file \"" + FileName + "\". " + std::strerror(Error));
    TStringList Lines;
    Lines.SetText(Data);
    return std::move(Lines.Lines);
}

TRaceGroups AddRaceGroups(TRaceList& Races, const std::vector<std::string>& Lines) {
    TRaceGroups Result;
    for (size_t First = 0; First + RaceFileGroupLines <= Lines.size();
         First += RaceFileGroupLines) {
        const TRaceFields Fields = {Lines[First], Lines[First + 1], Lines[First + 2],
                                    Lines[First + 3], Lines[First + 4]};
        const int Index = Races.AddRace(Fields[0], Fields[1], Fields[2], Fields[3], Fields[4]);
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
