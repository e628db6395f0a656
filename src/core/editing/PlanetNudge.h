#pragma once
// The arrow keys move the selected planets. Presses that follow one another closely on the
// same selection, with no other step of the history between them, make one step of the
// history ("Move planets"), as the pointer moves of one drag do.
#include <cstdint>
#include <memory>

class TEditStep;
class TMapDocument;
class TPlanetMove;

class TPlanetNudge {
public:
    // Presses at most this far apart (milliseconds) belong to one burst.
    static constexpr int64_t BurstGap = 1500;

    explicit TPlanetNudge(TMapDocument& Doc);
    ~TPlanetNudge();

    // Moves every selected planet by (Dx, Dy) world units, folded into the galaxy; Now is
    // the time of the press in milliseconds of a steady clock. False (and no step) when no
    // planet is selected.
    bool NudgeBy(double Dx, double Dy, int64_t Now);

private:
    // The burst goes on: the same selection, the history still ends with its step.
    bool BurstGoesOn(int64_t Now) const;

    TMapDocument& Doc;
    std::unique_ptr<TPlanetMove> Move;
    const TEditStep* Step = nullptr; // the history's step of the burst
    int64_t LastPress = 0;
};
