/*
 * Tracks the drawing state so that a part of a document drawn ahead can be checked against the
 * state it really follows, then spliced in.
 */
#include "core/DrawingSurface.h"

namespace sn {

void DrawingSurface::SetState(const DrawingState& s)
{
    SetForeColor(s.foreColor);
    SetDrawWidth(s.drawWidth);
    SetDrawStyle(s.drawStyle);
    SetFillStyle(s.fillStyle);
    SetFillColor(s.fillColor);
}

void DrawingSurface::StartFrom(const DrawingState& start)
{
    // Clearing both masks makes any field read before its next write count as inherited.
    state_ = start_ = start;
    written_ = 0;
    inherited_ = 0;
}

bool DrawingSurface::DrawsAlikeFrom(const DrawingState& other) const
{
    // A field the part never inherited passes whatever its value: a part that set its own pen
    // width first may start from 1 or 2.
    const auto alike = [this](Field f, bool same) { return !(inherited_ & f) || same; };
    return alike(kForeColorField, start_.foreColor == other.foreColor) &&
           alike(kDrawWidthField, start_.drawWidth == other.drawWidth) &&
           alike(kDrawStyleField, start_.drawStyle == other.drawStyle) &&
           alike(kFillStyleField, start_.fillStyle == other.fillStyle) &&
           alike(kFillColorField, start_.fillColor == other.fillColor);
}

void DrawingSurface::SpliceLaterPart(DrawingSurface& part)
{
    // The state first: should a sheet's end refuse the job, the surface is dropped anyway.
    SetState(part.state_);
    labelsLeftOut_.insert(labelsLeftOut_.end(), part.labelsLeftOut_.begin(), part.labelsLeftOut_.end());
    SpliceSheets(part);
}

} // namespace sn
