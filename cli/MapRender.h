#pragma once
// orvandel-cli render: a picture of the whole galaxy painted by the map window's painter,
// without a display. The painter needs Qt Gui, whose libraries cost every process that maps
// them several times the work of a small command: it lives in a module of its own
// (orvandel-cli-render.so) that only render loads, and the rest of the tool maps no Qt.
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
// made or written. In the module.
TResult<void> RenderMapPicture(const TMapDocument& Doc, const TSettings& Settings,
                               const std::string& Output, const std::string& Format, int Width,
                               int Height, const TPaintOptions& Options,
                               const TFairness* Fairness = nullptr);

// RenderMapPicture as the module hands it out; the module exports RenderEntryName, a
// function without arguments that returns it.
using TRenderMapPicture = TResult<void> (*)(const TMapDocument&, const TSettings&,
                                            const std::string&, const std::string&, int, int,
                                            const TPaintOptions&, const TFairness*);
using TRenderEntry = TRenderMapPicture (*)();
inline constexpr const char* RenderEntryName = "OrvandelCliRenderEntry";
inline constexpr const char* RenderModuleName = "orvandel-cli-render.so";

// In the tool: loads the module, once, from beside the program or from its installed
// folder; its RenderMapPicture, or why it cannot be had.
TResult<TRenderMapPicture> LoadRenderModule();
