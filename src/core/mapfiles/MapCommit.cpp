#include "core/mapfiles/MapCommit.h"

#include <exception>
#include <utility>

#include "core/settings/Settings.h"

TMapLoadResult CommitLoadedImage(TMapImage&& Image, bool Append, const std::string& FileName,
                                 TMapFileError* Error, TMapLoadResult TemplateFailure,
                                 uint32_t TemplateLine) {
    if (Append) {
        AppendMapImage(std::move(Image));
        return TMapLoadResult::Done;
    }
    try {
        CommitMapImage(std::move(Image), GalaxyConfig.get());
    } catch (const std::exception& Problem) {
        SetMapFileError(Error, FileName, Problem.what(), TemplateLine);
        return TemplateFailure;
    }
    return TMapLoadResult::Done;
}
