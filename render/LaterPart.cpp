#include "render/LaterPart.h"

#include <system_error>

namespace sn {

LaterPart::LaterPart(DrawingSurface& surface, Draw draw, std::function<std::uint64_t()> numbersBefore,
                     DrawingSurface* wrapper)
    : surface_(surface), wrapper_(wrapper), draw_(std::move(draw))
{
    part_ = surface.ForkLaterPart();
    if (!part_)
        return;
    target_.emplace(PartTarget{*part_, wrapper ? wrapper->State() : DrawingState{}, nullptr});
    sequence_.emplace(); // the program's sequence as it stands, before anything takes from it
    try {
        thread_ = std::thread([this, numbersBefore = std::move(numbersBefore)] {
            try {
                sequence_->Skip(numbersBefore());
                const DrawingFromSequence from(*sequence_);
                draw_(*target_);
            } catch (...) {
                failure_ = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        Drop(); // no thread to be had: the part is drawn in its turn
    }
}

LaterPart::~LaterPart()
{
    if (thread_.joinable()) {
        part_->CallOff();
        thread_.join();
    }
    Drop();
}

void LaterPart::Drop()
{
    target_.reset(); // its wrapper draws on the part
    part_.reset();
}

void LaterPart::DrawInTurn()
{
    PartTarget target{surface_, wrapper_ ? wrapper_->State() : DrawingState{}, nullptr};
    draw_(target);
    if (wrapper_ && target.wrapper)
        wrapper_->SpliceLaterPart(*target.wrapper);
}

void LaterPart::Finish()
{
    if (!part_) {
        DrawInTurn();
        return;
    }
    thread_.join();
    // The sequence goes on as after the part, whether it was drawn whole or failed
    // half way, as it would one after the other.
    if (failure_) {
        ContinueMilkyWayFrom(*sequence_);
        Drop();
        std::rethrow_exception(failure_);
    }
    const bool alike = part_->DrawsAlikeFrom(surface_.State()) &&
                       (!wrapper_ || !target_->wrapper || target_->wrapper->DrawsAlikeFrom(wrapper_->State()));
    if (!alike) {
        // The sequence stands where what came before left it, as the part needs.
        Drop();
        DrawInTurn();
        return;
    }
    ContinueMilkyWayFrom(*sequence_);
    surface_.SpliceLaterPart(*part_);
    if (wrapper_ && target_->wrapper)
        wrapper_->SpliceLaterPart(*target_->wrapper);
    Drop();
}

} // namespace sn
