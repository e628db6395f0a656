/*
 * Makes preview galaxies on a worker thread and reduces each to planet positions and kinds.
 * Request puts the newest request in a single slot, Work takes it out, and RunPreview generates
 * into the scratch document before Done gets the result. Lock guards the slot and the Running and
 * Stopping flags, and Changed announces their changes.
 */
#include "core/generation/GenerationPreview.h"

#include <exception>
#include <utility>

#include "core/document/MapDocument.h"
#include "core/generation/GeneratorHost.h"
#include "core/generation/MapGeneration.h"
#include "core/map/MapStore.h"

TPreviewResult RunPreview(TGeneratorHost& Host, TMapDocument& Scratch,
                          const TPreviewRequest& Request) {
    TPreviewResult Result;
    Result.Request = Request;
    // Held through check, generation and rebinding, so no other thread finds the plug-in bound to
    // Scratch. The mutex is recursive, so the host's own calls can lock it again.
    const auto Exclusive = Host.Exclusive();
    TMapDocument* const Before = Host.BoundDocument();
    try {
        const TGenerationCheck Check = CheckGenerationRequest(
            Host, Request.Size, Request.Races, Request.Planets, Request.Template, true);
        if (Check != TGenerationCheck::Ok) {
            Result.Problem = GenerationCheckText(Host, Check, Request.Races, Request.Template);
            return Result;
        }
        Scratch.SetRetries(Request.Retries);
        Scratch.SetUpNew(Request.Size, Request.Races, Request.Planets);
        const bool Made = Host.Generate(Scratch, Request.Template);
        if (Before != nullptr && Before != &Scratch)
            Host.Bind(*Before);
        // Type count 0 leaves out the check of planet types, as no template configuration is at
        // hand here.
        if (!Made || CheckGeneratedMap(Scratch, 0)) {
            Result.Problem = "The generator could not make this galaxy";
            return Result;
        }
    } catch (const std::exception& Error) {
        if (Before != nullptr && Host.BoundDocument() != Before)
            Host.Bind(*Before);
        Result.Problem = Error.what();
        return Result;
    } catch (...) {
        // A plug-in may throw anything across its interface: no picture, and the reason.
        if (Before != nullptr && Host.BoundDocument() != Before)
            Host.Bind(*Before);
        Result.Problem = "The generator failed";
        return Result;
    }
    Result.GalaxySize = Scratch.GalaxySize();
    const uint32_t Count = Scratch.PlanetCount();
    Result.Planets.reserve(Count);
    for (uint32_t I = 0; I < Count; ++I) {
        const TPlanetRecord& P = Scratch.Planet(I);
        // Kind keeps PType 0 or 1 for owned planets; the rest become 2. Race 3 with PType 1 gives
        // 1, with PType 4 gives 2, and race 0 gives 2 whatever its type.
        const uint8_t Kind = P.Race > 0 && (P.PType == 0 || P.PType == 1) ? uint8_t(P.PType) : 2;
        Result.Planets.push_back({static_cast<float>(P.X), static_cast<float>(P.Y), Kind});
    }
    return Result;
}

// The thread starts inside the initializer list, so the members Work uses must be declared before
// Worker.
TGenerationPreview::TGenerationPreview(TGeneratorHost& AHost,
                                       std::function<void(TPreviewResult)> ADone)
    : Host(AHost), Done(std::move(ADone)), Scratch(std::make_unique<TMapDocument>()),
      Worker(&TGenerationPreview::Work, this) {}

// Drops a waiting request, but join lets a running preview finish, and Done is still called for
// it.
TGenerationPreview::~TGenerationPreview() {
    {
        const std::lock_guard Guard(Lock);
        Stopping = true;
        Waiting.reset();
    }
    Changed.notify_all();
    Worker.join();
}

void TGenerationPreview::Request(const TPreviewRequest& Request) {
    {
        const std::lock_guard Guard(Lock);
        // Overwrites a request not yet started, so quick changes produce only the latest picture.
        Waiting = Request;
    }
    Changed.notify_all();
}

// Must not be called from Done: Running is still true there, so the wait would never end.
void TGenerationPreview::Wait() {
    std::unique_lock Guard(Lock);
    Changed.wait(Guard, [this] { return !Running && !Waiting; });
}

void TGenerationPreview::Work() {
    std::unique_lock Guard(Lock);
    for (;;) {
        Changed.wait(Guard, [this] { return Stopping || Waiting.has_value(); });
        if (Stopping)
            return;
        const TPreviewRequest Next = *Waiting;
        Waiting.reset();
        Running = true;
        // Unlocked during the slow part, so Request can store the next one meanwhile. Running
        // stays true until Done has returned, which means Wait also covers delivery. Done runs on
        // this thread and must not throw.
        Guard.unlock();
        TPreviewResult Result = RunPreview(Host, *Scratch, Next);
        Done(std::move(Result));
        Guard.lock();
        Running = false;
        Changed.notify_all();
    }
}
