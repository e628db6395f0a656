#pragma once
// Pictures of the map in files: PNG or SVG, chosen by the file name's extension, painted
// by the map window's painter. Written through a temporary file, so a failed export never
// leaves half a picture in place of an older one.
#include <QString>

#include "core/rules/Errors.h"
#include "core/view/MapFrame.h"
#include "core/view/PaintOptions.h"
#include "gui/painting/MapPainter.h"

class TFairness;
class TMapDocument;
struct TColors;

enum class TPictureKind { Png, Svg, Unknown };

// By the extension, without regard to case: .png, .svg; anything else is unknown.
TPictureKind PictureKindOf(const QString& FileName);

// Paints Frame of Doc's map into FileName in Colors as Options say, with the distance line
// Line and, when Fairness is given (brought up to Doc's map), the fairness overlay. Fails
// with the reason when the name has no known picture extension, the frame has no pixels or
// the file cannot be written.
TResult<void, QString> SaveMapPicture(const TMapDocument& Doc, const QString& FileName,
                                      const TMapFrame& Frame, const TColors& Colors,
                                      const TPaintOptions& Options, const TDistanceLine& Line,
                                      const TFairness* Fairness = nullptr);
// The same in the format Kind, whatever FileName's extension: the picture goes to exactly
// the name asked for. Fails for the kind Unknown.
TResult<void, QString> SaveMapPictureAs(const TMapDocument& Doc, const QString& FileName,
                                        TPictureKind Kind, const TMapFrame& Frame,
                                        const TColors& Colors, const TPaintOptions& Options,
                                        const TDistanceLine& Line,
                                        const TFairness* Fairness = nullptr);
