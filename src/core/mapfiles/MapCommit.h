#pragma once
// The last step of every load: the image a reader read whole goes into the map store.
#include <cstdint>
#include <string>

#include "core/map/MapImage.h"
#include "core/mapfiles/MapFileResult.h"

// Appends Image, or replaces the map with it (GalaxyConfig selects its template first).
// Done; a template that cannot be selected ends the load with TemplateFailure and its reason
// (at TemplateLine of FileName) in Error, and nothing has changed.
TMapLoadResult CommitLoadedImage(TMapImage&& Image, bool Append, const std::string& FileName,
                                 TMapFileError* Error, TMapLoadResult TemplateFailure,
                                 uint32_t TemplateLine);
