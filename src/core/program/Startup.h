#pragma once
// Start-up and shutdown: what the program holds from its start to its end (the settings, the
// open map document and the generator host bound to it), made in start-up's order and
// released in shutdown's.
#include <optional>
#include <string>

#include "core/document/MapDocument.h"
#include "core/generation/GeneratorHost.h"
#include "core/rules/IniFile.h"
#include "core/settings/Settings.h"

class TProgramCore {
    // Made before the settings and released at the end of the start-up: the colours, the
    // first template and the retry limit read each file once.
    std::optional<TSettingsReadHold> StartUpHold;

public:
    // Runs the start-up sequence in WorkingFolder (empty: the current folder): the settings
    // (Orvandel.CFG, Define.lst, the colours), the retry limit into the document, and the
    // default generator loaded and bound to the document. Raises the error of the failing
    // step (a std::exception with its message); what was made is released again.
    // LoadDefaultGenerator false skips loading Internal.dll (tools and tests).
    explicit TProgramCore(const std::string& WorkingFolder = "", bool LoadDefaultGenerator = true);
    // The same where Place says, the per-user folder's settings laid over the installed ones.
    explicit TProgramCore(const TSettingsPlace& Place, bool LoadDefaultGenerator = true);
    // Shutdown: the plug-in is unloaded before the document and the settings go.
    ~TProgramCore();
    TProgramCore(const TProgramCore&) = delete;
    TProgramCore& operator=(const TProgramCore&) = delete;

    TSettings Settings;
    TMapDocument Document;
    TGeneratorHost Host;
};
