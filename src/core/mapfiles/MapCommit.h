#pragma once
// The last step of every load: the image a reader read whole goes into the document.
#include <cstdint>
#include <string>

#include "core/map/MapImage.h"
#include "core/mapfiles/MapFileResult.h"

class TGalaxyConfig;
class TMapDocument;

// Appends Image to Doc as one undoable step, or replaces Doc's map with it (Config, when
// given, selects its template first; the document then belongs to FileName, read with
// load method Method). Read is the reader's outcome (Done, with the warnings it gave), given
// back as it is; a template that cannot be selected ends the load with Failure and its
// reason (at TemplateLine of FileName) beside the warnings, and so does an append the table
// has no room for (the reader has checked the counts, so only a broken check gets there);
// then nothing has changed.
TMapLoadOutcome CommitLoadedImage(TMapDocument& Doc, TGalaxyConfig* Config, TMapImage&& Image,
                                  bool Append, const std::string& FileName, int32_t Method,
                                  TMapLoadOutcome Read, TMapLoadResult Failure,
                                  uint32_t TemplateLine);
