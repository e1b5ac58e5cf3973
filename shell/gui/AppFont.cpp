/*
 * Substitutes the Gothic face first, then builds a font from its family name and sets it
 * application-wide.
 */
#include "shell/gui/AppFont.h"

#include "core/RenderSettings.h"
#include "platform/FontFaces.h"

#include <QApplication>
#include <QFont>

namespace sn {

namespace {
constexpr int kPanelPoints = 9;
} // namespace

void UsePanelFont()
{
    SubstituteFace(kGothicFace);
    QFont ui(FontFamilyFor(kGothicFace));
    ui.setPointSize(kPanelPoints);
    QApplication::setFont(ui);
}

} // namespace sn
