// Loading render's painter module (see MapRender.h).
#include <dlfcn.h>

#include <filesystem>

#include "MapRender.h"
#include "core/program/WorkingFolder.h"
#include "core/rules/FileAccess.h"

#ifndef ORVANDEL_RENDER_MODULE_FROM_BIN
#define ORVANDEL_RENDER_MODULE_FROM_BIN "../lib/orvandel/cli"
#endif

namespace fs = std::filesystem;

namespace {

// The module beside the program (the build's working folder), else in the installed folder.
fs::path RenderModulePath() {
    const fs::path Bin = ExecutableFolder();
    const fs::path Beside = Bin / RenderModuleName;
    std::error_code Ignored;
    if (fs::exists(Beside, Ignored))
        return Beside;
    return Bin / ORVANDEL_RENDER_MODULE_FROM_BIN / RenderModuleName;
}

TResult<TRenderMapPicture> LoadModule() {
    const std::string Path = RenderModulePath().string();
    // Code the program runs: refused like a plug-in when others may have changed it.
    if (const std::optional<std::string> Reason = UntrustedPluginReason(Path))
        return Failure("cannot render pictures: " + *Reason);
    // Never closed: Qt's exit handlers live in it.
    void* Module = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!Module) {
        const char* Reason = dlerror();
        return Failure(std::string("cannot render pictures: ") + (Reason ? Reason : Path));
    }
    const auto Entry = reinterpret_cast<TRenderEntry>(dlsym(Module, RenderEntryName));
    if (!Entry)
        return Failure("cannot render pictures: " + Path + " has no " + RenderEntryName);
    return Entry();
}

} // namespace

TResult<TRenderMapPicture> LoadRenderModule() {
    // Once per process: a second render of the in-process tests finds it loaded.
    static const TResult<TRenderMapPicture> Loaded = LoadModule();
    return Loaded;
}
