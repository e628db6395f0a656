#pragma once
// Whole-file reading and safe replacing, shared by the settings files and the map files.
#include <string>
#include <string_view>
#include <system_error>

// Reads the whole file into Data. False when it cannot be opened or read (a folder
// included); Data is then empty, and Error (when given) holds the system's reason.
bool ReadWholeFile(const std::string& FileName, std::string& Data,
                   std::error_code* Error = nullptr);

// Writes Data to FileName through a temporary file in the same folder, renamed over
// FileName only when everything was written, so a refused or interrupted write leaves the
// old file byte for byte and no temporary file behind. The replaced file keeps its
// permissions; a file through a symbolic link is replaced where the link points. A folder
// in the target's place and a file without write permission are refused. False on failure;
// Error (when given) then holds the system's reason ("No space left on device").
bool SaveFileSafely(const std::string& FileName, std::string_view Data,
                    std::error_code* Error = nullptr);
