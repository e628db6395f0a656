#pragma once
// orvandel-cli render: a picture of the whole galaxy painted by the map window's painter,
// without a display.
#include <string>

#include "core/rules/Errors.h"
#include "core/view/PaintOptions.h"

class TFairness;
class TMapDocument;
class TSettings;

// The largest side of a rendered picture, in pixels.
constexpr int MaxPictureSide = 16384;

// Paints Doc's map, the whole galaxy, into a Width x Height PNG or SVG in the colours of
// Settings as Options say, with the fairness overlay of Fairness when given. The format is
// Format ("png" or "svg") when given, else the extension of Output; the picture is written
// to Output itself through the safe writer. Fails with the reason when the picture cannot be
// made or written.
TResult<void> RenderMapPicture(const TMapDocument& Doc, const TSettings& Settings,
                               const std::string& Output, const std::string& Format, int Width,
                               int Height, const TPaintOptions& Options,
                               const TFairness* Fairness = nullptr);
