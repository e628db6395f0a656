// orvandel-cli render: the whole galaxy painted into a PNG or SVG picture.
#include "Commands.h"

#include "MapRender.h"
#include "Session.h"
#include "core/fairness/Fairness.h"
#include "core/rules/Common.h"

namespace {

// A picture side: a whole number from 1 to MaxPictureSide.
int PictureSide(const TCommandLine& Line, const std::string& Name, int Default) {
    // An absent option returns Default without a range check. Given text must be a whole number
    // within the range: "0" and "abc" both end as usage errors.
    const auto Text = Line.Option(Name);
    if (!Text)
        return Default;
    const std::optional<int32_t> Value = CountValue(*Text);
    if (!Value || *Value < 1 || *Value > MaxPictureSide)
        throw EUsageError("--" + Name + " needs a number of pixels from 1 to " +
                          std::to_string(MaxPictureSide) + ", not \"" + *Text + "\"");
    return *Value;
}

// ".png" or ".svg": --format when given, else OUTPUT's extension (the painter's choice).
std::string PictureExtension(const TCommandLine& Line, const std::string& Output) {
    // Returns the extension with its dot when --format is given, in lower case, so PNG becomes
    // ".png". An empty result means that OUTPUT's own extension decides.
    if (const auto Format = Line.Option("format")) {
        const std::string Lower = LowerCase(*Format);
        if (Lower != "png" && Lower != "svg")
            throw EUsageError("--format needs png or svg, not \"" + *Format + "\"");
        return "." + Lower;
    }
    if (Output == "-")
        throw ECommandFailed("- (standard output) has no extension to choose PNG or SVG by; "
                             "name it with --format png or --format svg",
                             ExitUsage);
    // The lower-case copy serves the comparison only, so MAP.PNG passes while messages show the
    // name as typed.
    const std::string Lower = LowerCase(Output);
    if (!Lower.ends_with(".png") && !Lower.ends_with(".svg"))
        throw ECommandFailed(Output + ": no picture format matches its extension; "
                                      "name it .png or .svg, or give --format png or --format svg",
                             ExitUsage);
    return "";
}

// --overlay: true for "territories", false without the option.
bool TerritoryOverlay(const TCommandLine& Line) {
    // The value is compared without regard to case, and any value other than the one known kind is
    // a usage error.
    const auto Overlay = Line.Option("overlay");
    if (!Overlay)
        return false;
    if (LowerCase(*Overlay) != "territories")
        throw EUsageError("--overlay needs territories, not \"" + *Overlay + "\"");
    return true;
}

// The overlay, sides and format are checked before the session is opened, so a wrong option is
// reported without loading a map. The map is then loaded and handed to the painter, which is
// loaded at run time.
int Run(const TCommandLine& Line) {
    const bool Territories = TerritoryOverlay(Line);
    const bool HasWidth = Line.Option("width").has_value();
    const bool HasHeight = Line.Option("height").has_value();
    // One given side makes a square. --width 800 alone makes Height default to 800. --height 600
    // alone leaves Width at 1000, and FinalWidth then takes the 600. With both given each is kept,
    // and with neither the picture is 1000 x 1000.
    const int Width = PictureSide(Line, "width", 1000);
    const int Height = PictureSide(Line, "height", HasWidth ? Width : 1000);
    const int FinalWidth = !HasWidth && HasHeight ? Height : Width;
    const std::string Extension = PictureExtension(Line, Line.Files[1]);
    TSession Session(Line.AppDir, Line.Quiet);
    TFileArgument Input(Line.Files[0], false);
    // Extension is empty unless --format was given; standard output always arrives here with one,
    // as PictureExtension refuses "-" without it.
    TFileArgument Output(Line.Files[1], true, Extension);
    Session.LoadMap(Input, Session.LoadMethod(Input, MethodOption(Line, "from")), false);
#ifdef ORVANDEL_CLI_RENDER
    TPaintOptions Options;
    Options.ColourByRace = Line.Flag("colour-by-race");
    Options.Smooth = Line.Flag("smooth");
    // A file name with --format gets the picture its format names, whatever its extension,
    // in one safe write to that very name.
    TFairness Fairness;
    // The fairness data is computed from the loaded map and only when the overlay is asked for;
    // otherwise the painter gets a null pointer instead. Fairness is declared outside the
    // condition so that it outlives the call that receives its address.
    if (Territories)
        Fairness.Refresh(Session.Document());
    // The painter comes from a module that may fail to load, so the result is tested before it is
    // called through.
    const TResult<TRenderMapPicture> Render = LoadRenderModule();
    if (!Render)
        throw ECommandFailed(Render.Error());
    // The painter takes the format without its dot: ".svg" is passed as "svg". An empty Extension
    // is handled apart because substr(1) on an empty string throws.
    const TResult<void> Rendered =
        (*Render)(Session.Document(), Session.Settings(), Output.Path(),
                  Extension.empty() ? std::string() : Extension.substr(1), FinalWidth, Height,
                  Options, Territories ? &Fairness : nullptr);
    if (!Rendered)
        throw ECommandFailed(Output.Shown(Rendered.Error()));
    // Runs only after a successful painting; a failed one has thrown before this.
    Output.Finish();
    return ExitSuccess;
#else
    (void)FinalWidth;
    (void)Territories;
    // In a build without ORVANDEL_CLI_RENDER the command ends here each time, though wrong options
    // and an unreadable INPUT are still reported first.
    throw ECommandFailed("this orvandel-cli was built without Qt: it cannot render pictures");
#endif
}

} // namespace

// Run indexes Files[0] and Files[1] directly and so counts on the two files asked for here.
const TCommand RenderCommand = {
    "render",
    "paint the whole galaxy into a PNG or SVG picture",
    {FromOption,
     {"width", "W", "the picture's width in pixels (default 1000)"},
     {"height", "H", "the picture's height in pixels (default 1000)"},
     {"format", "F", "png or svg; without it OUTPUT's extension chooses", false, "png|svg"},
     {"colour-by-race", nullptr, "each race in its own colour, race names where they fit"},
     {"smooth", nullptr, "antialiasing"},
     {"overlay", "KIND",
      "territories: each race's territory tinted in its colour and its vicinity circled", false,
      "territories"}},
    "INPUT OUTPUT",
    2,
    false,
    "Paints the whole galaxy of INPUT as the map window does into OUTPUT, a PNG or SVG\n"
    "picture, W x H pixels (one side given: a square). \"-\" as OUTPUT writes standard\n"
    "output and needs --format. --colour-by-race and --smooth draw as the map window's View\n"
    "modes \"Colour by race\" and \"Smooth drawing\" do. --overlay territories draws the\n"
    "fairness overlay over the map: each race's territory (the part of the galaxy nearer to\n"
    "its home world than to any other) tinted in the race's colour of the colour-by-race\n"
    "view, and a circle of each race's vicinity, as \"orvandel-cli fairness\" measures them.",
    "0 the picture was written; 1 INPUT could not be read or the picture not written;\n"
    "2 usage error, or no format matches INPUT.",
    Run,
};
