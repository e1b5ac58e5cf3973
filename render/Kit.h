// A printed kit: the print command's sheets laid out on paper. Each sheet is centred
// on the paper with at least 5 mm of white on every side and inside the printable
// area; with the assembly guide ticked the job starts with the guide page, and each
// sheet's page also carries the sheet's name, the place and year, the dashed cut
// lines (the cover's window with the bridge to its pivot), a pivot cross and a 10 cm
// check bar. A sheet that does not fit is refused before anything is drawn.
#pragma once

#include "core/DrawingSurface.h"
#include "core/PageArea.h"
#include "core/PanelModel.h"
#include "core/RenderContext.h"
#include "core/RenderSettings.h"
#include "cover/Guide.h"
#include "data/Places.h"
#include "render/RenderSheets.h"

#include <functional>
#include <optional>
#include <string>

namespace sn {

// White kept on every side of the paper, whatever the printer could reach.
inline constexpr double kPaperWhiteMm = 5;

// Draws on `inner` what is drawn on it, moved by (dx, dy): the sheet's layers draw in
// the sheet's own coordinates, as on the true-size square, and land centred on the
// paper. Its drawing state is its own, so marks drawn on `inner` around a sheet leave
// the state the layers hand on untouched.
class OffsetSurface : public DrawingSurface {
public:
    OffsetSurface(DrawingSurface& inner, double dx, double dy) : inner_(inner), dx_(dx), dy_(dy) {}

    void Circle(double x, double y, double r, std::optional<Color> c = std::nullopt,
                std::optional<ArcAngles> arc = std::nullopt, std::optional<double> aspect = std::nullopt) override;
    void Line(double x1, double y1, double x2, double y2, std::optional<Color> c = std::nullopt) override;
    void FilledBox(double x1, double y1, double dx, double dy, Color c) override;
    void PSet(double x, double y, std::optional<Color> c = std::nullopt) override;
    void TextOut(const TextRun& run) override;
    // Ink and left-out labels are the inner surface's: a rigid move changes neither.
    std::vector<InkGlyph> TextInk(const TextRun& run) const override { return inner_.TextInk(run); }
    std::vector<InkGlyph> TextInkBoxes(const TextRun& run) const override { return inner_.TextInkBoxes(run); }
    void LeaveOutLabel(const std::string& text) override
    {
        DrawingSurface::LeaveOutLabel(text);
        inner_.LeaveOutLabel(text);
    }
    void Cls() override { inner_.Cls(); }
    void EndDoc() override;
    void AbortDoc() override { inner_.AbortDoc(); }
    void NameDocument(const std::string& name) override { inner_.NameDocument(name); }
    double TwipsPerPixelX() const override { return inner_.TwipsPerPixelX(); }
    double TwipsPerPixelY() const override { return inner_.TwipsPerPixelY(); }

    // Called before each EndDoc reaches `inner`: the sheet's marks go in here.
    void OnEndOfSheet(std::function<void()> f) { endOfSheet_ = std::move(f); }

private:
    void Sync();
    DrawingSurface& inner_;
    double dx_, dy_;
    std::function<void()> endOfSheet_;
};

// Where the sheets of a render sit on `page` (pixels at `twipsPerPixel`), or why not.
struct KitLayout {
    double centerX = 0, centerY = 0; // the sheets' centre in the surface's pixels
    double offsetX = 0, offsetY = 0; // added to the sheet's own coordinates
    double cutRadius = 0;            // the disc's cut circle, the largest
    GuideArea area;
    std::optional<std::string> refusal;
};
KitLayout LayOutKit(const RenderSettings& s, const PageArea& page, double twipsPerPixel);

// Whether a sheet of `radiusCm` fits a page given in millimetres, and the message
// that says what fits when it does not.
bool SheetFits(int radiusCm, bool guide, const PageArea& pageMm);
std::string DoesNotFitMessage(int radiusCm, bool guide, const PageArea& pageMm);

// The sheet names on paper and in the print queue.
// The texts a child reads carry their readings (cover/Ruby.h).
std::string SheetName(bool isAllSky, bool cover);         // 星の{盤|ばん}（全天用）
std::string PlaceAndYear(const RenderSettings& s, const Places& places); // 北海道{稚内市|わっかないし}　2026年
std::string MarkedMunicipality(const RenderSettings& s, const Places& places); // {稚内市|わっかないし}
std::string JobName(const RenderSettings& s, const Places& places, const std::string& what); // ソラノワ舎 … 稚内市 2026年

// The print command on paper: as PrintCommand, every sheet laid out by LayOutKit and,
// with s.assemblyGuide, the guide page first and the marks on every sheet. A sheet
// that does not fit returns its message with nothing drawn.
// With `sky` it draws from it instead of reading the files.
std::optional<std::string> PrintOnPaper(const PanelModel& panel, const RenderSettings& s, const Places& places,
                                        DrawingSurface* printer, const PageArea& page, RenderContext& ctx,
                                        const SkyData* sky = nullptr);

// One version's cover alone on its page of the kit, as PrintOnPaper lays it out and
// marks it, ended. Only the cover depends on the place (its window on the latitude,
// its hour ring on the longitude): a walk over every place draws this alone.
std::optional<std::string> PrintCoverOnPaper(const RenderSettings& s, const Places& places, bool isAllSky,
                                             DrawingSurface& printer, const PageArea& page);

} // namespace sn
