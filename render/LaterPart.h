// A later part of a document drawn at the same time as what comes before it: the
// southern version of a kit while the all-sky one is drawn, each placing its labels
// on a core of its own. The part is drawn on a surface forked from the document's
// (DrawingSurface::ForkLaterPart), on a thread of its own, and spliced in at Finish,
// after everything drawn before it; the Milky Way's numbers it takes are those it
// would take drawn after. Where the surface cannot fork, or the part read a state
// that what came before did not leave, the part is drawn at Finish, in its turn.
#pragma once

#include "core/DrawingSurface.h"
#include "disc/MilkyWayRandom.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace sn {

// What a later part is drawn on.
struct PartTarget {
    // The part's surface, or the document's own when the part is drawn in its turn.
    DrawingSurface& surface;
    // A surface the drawing makes over `surface` in the place of `wrapper` (one that
    // keeps a drawing state of its own, as a kit's sheets offset on the paper): it
    // starts from `wrapperStart`, and is checked and spliced into the wrapper with
    // the part.
    DrawingState wrapperStart;
    std::unique_ptr<DrawingSurface> wrapper;
};

class LaterPart {
public:
    using Draw = std::function<void(PartTarget&)>;
    // `numbersBefore`: the Milky Way's random numbers what comes before the part
    // takes (asked on the part's thread). `wrapper`: see PartTarget.
    LaterPart(DrawingSurface& surface, Draw draw, std::function<std::uint64_t()> numbersBefore,
              DrawingSurface* wrapper = nullptr);
    // Called off, when Finish was not reached: what comes before failed.
    ~LaterPart();
    LaterPart(const LaterPart&) = delete;
    LaterPart& operator=(const LaterPart&) = delete;

    // Once what comes before is drawn and ended: the part's sheets follow it. Throws
    // what the part's drawing threw (its sheets dropped), as drawn in its turn.
    void Finish();
    // Whether the part is being drawn at the same time (the surface forked).
    bool AtOnce() const { return part_ != nullptr; }

private:
    void DrawInTurn();
    void Drop();
    DrawingSurface& surface_;
    DrawingSurface* wrapper_;
    Draw draw_;
    std::unique_ptr<DrawingSurface> part_;
    std::optional<PartTarget> target_;
    std::optional<MilkyWaySequence> sequence_;
    std::exception_ptr failure_;
    std::thread thread_;
};

} // namespace sn
