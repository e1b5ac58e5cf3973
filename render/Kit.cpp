/*
 * Places the sheets of a planisphere on a paper page and prints them as one job or as a single
 * cover. LayOutKit first judges the fit in millimetres, then gives the pixel offset that centres a
 * sheet. OffsetSurface adds that offset to what the sheet layers draw, and its end-of-sheet hook
 * puts the cutting marks on the page before the page is ended. PrintOnPaper leads through the
 * refusals, the sky data, the guide page and the ticked versions; with both ticked, the southern
 * one is prepared by a LaterPart while the all-sky one is drawn. A standard exception on the way
 * aborts the job.
 */
#include "render/Kit.h"

#include "core/PaperSizes.h"
#include "core/ProgramInfo.h"
#include "core/RotatedText.h"
#include "core/Units.h"
#include "cover/CutLines.h"
#include "cover/HorizonWindow.h"
#include "cover/Ruby.h"
#include "data/Places.h"
#include "render/GuideStars.h"
#include "render/LaterPart.h"
#include "render/RenderSheets.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>
#include <vector>

namespace sn {

namespace {

constexpr double kMarginMm = kMarginTwips / kTwipsPerMm; // the disc's date-ring band
constexpr double kPenAllowanceMm = 0.5; // the outline pen and the rounding of R to pixels
// The radii the panel offers (ComboR).
constexpr int kSmallestRadiusCm = 5;
constexpr int kLargestRadiusCm = 50;

double AreaMm2(const PaperSize& p) { return p.widthMm * p.heightMm; }

// The everyday papers of the table, smallest first: the advice names the smallest that
// fits, never a poster paper a class would not have.
std::vector<PaperSize> PapersBySize()
{
    std::vector<PaperSize> papers;
    for (const PaperSize& p : PaperSizes())
        if (p.use == PaperUse::Everyday)
            papers.push_back(p);
    // Papers of equal area keep the table's order, so the earlier of them is the one advised.
    std::stable_sort(papers.begin(), papers.end(),
                     [](const PaperSize& a, const PaperSize& b) { return AreaMm2(a) < AreaMm2(b); });
    return papers;
}

struct Box {
    double left, top, right, bottom;
};

// The part of the paper a sheet may use: 5 mm in from its edges and inside what the
// printer reaches. Units as the page's.
Box UsableBox(const PageArea& page, double white)
{
    // On each side the stricter limit wins: with 5 mm of white, a printer margin of 3 mm gives 5
    // and one of 8 mm gives 8.
    return {std::max(white, page.left), std::max(white, page.top),
            std::min(page.paperWidth - white, page.left + page.width),
            std::min(page.paperHeight - white, page.top + page.height)};
}

// The disc's cut circle in millimetres: for 10 cm it is 100.5 plus the band. The cover is cut at a
// smaller radius, so a test with this one serves both sheets.
double CutRadiusMm(int radiusCm) { return radiusCm * 10.0 + kMarginMm + kPenAllowanceMm; }

std::string WholeNumber(int n) { return std::to_string(n); }


} // namespace

void OffsetSurface::Sync()
{
    // Marks may have been drawn straight on inner_ since the last call and have changed its state,
    // so this surface's own state is sent ahead of each drawing call.
    inner_.SetState(Shown());
}

void OffsetSurface::Circle(double x, double y, double r, std::optional<Color> c, std::optional<ArcAngles> arc,
                           std::optional<double> aspect)
{
    Sync();
    inner_.Circle(x + dx_, y + dy_, r, c, arc, aspect);
}

void OffsetSurface::Line(double x1, double y1, double x2, double y2, std::optional<Color> c)
{
    Sync();
    inner_.Line(x1 + dx_, y1 + dy_, x2 + dx_, y2 + dy_, c);
}

void OffsetSurface::FilledBox(double x1, double y1, double dx, double dy, Color c)
{
    Sync();
    // The corner moves; dx and dy, unlike dx_ and dy_, belong to the box and are passed on as they
    // are.
    inner_.FilledBox(x1 + dx_, y1 + dy_, dx, dy, c);
}

void OffsetSurface::PSet(double x, double y, std::optional<Color> c)
{
    Sync();
    inner_.PSet(x + dx_, y + dy_, c);
}

void OffsetSurface::TextOut(const TextRun& run)
{
    Sync();
    TextRun moved = run;
    moved.x += dx_;
    moved.y += dy_;
    inner_.TextOut(moved);
}

void OffsetSurface::EndDoc()
{
    // The hook has to run first, while the page is still open for the marks. An empty hook means a
    // sheet without marks.
    if (endOfSheet_)
        endOfSheet_();
    inner_.EndDoc();
}

bool SheetFits(int radiusCm, bool guide, const PageArea& page)
{
    const Box box = UsableBox(page, kPaperWhiteMm);
    // The sheet is centred on the paper, not on the printable area, so the side with the widest
    // margin decides. On paper 210 mm wide with 5 mm kept free, cx is 105 and e may be 100 at
    // most.
    const double cx = page.paperWidth / 2, cy = page.paperHeight / 2;
    const double e = CutRadiusMm(radiusCm);
    const double above = guide ? kGuideTopBandMm : 0;
    const double below = guide ? kGuideBottomBandMm : 0;
    const bool barFits = !guide || box.right - box.left >= kCheckBarMm;
    return barFits && cx - e >= box.left && cx + e <= box.right && cy - e - above >= box.top &&
           cy + e + below <= box.bottom;
}

std::string DoesNotFitMessage(int radiusCm, bool guide, const PageArea& page)
{
    std::string paper;
    for (const PaperSize& p : PapersBySize()) {
        // A paper with no printer margins, so the test leaves it just the white border. The list
        // runs from small to large, hence the first fit is the smallest paper, and papers no
        // larger than the present one are passed over.
        const PageArea whole{std::string(p.name), p.widthMm, p.heightMm, 0, 0, p.widthMm, p.heightMm};
        if (p.name != page.name && AreaMm2(p) > page.paperWidth * page.paperHeight &&
            SheetFits(radiusCm, guide, whole)) {
            paper = p.name;
            break;
        }
    }
    // Stays 0 when none of the offered radii fits, and the message then leaves out the advice on
    // the radius. Otherwise the last radius that fits is kept.
    int largest = 0;
    for (int r = kSmallestRadiusCm; r <= kLargestRadiusCm; ++r)
        if (SheetFits(r, guide, page))
            largest = r;

    std::string message = "星野半径 " + WholeNumber(radiusCm) + " cm の盤は " + page.name + " に入りません。";
    if (!paper.empty() && largest > 0)
        message += paper + " を選ぶか、星野半径を " + WholeNumber(largest) + " cm 以下にしてください。";
    else if (largest > 0)
        message += "星野半径を " + WholeNumber(largest) + " cm 以下にしてください。";
    else if (!paper.empty())
        message += paper + " を選んでください。";
    else
        message += "もっと大きな用紙を選んでください。";
    return message;
}

KitLayout LayOutKit(const RenderSettings& s, const PageArea& page, double twipsPerPixel)
{
    KitLayout kit;
    const double pxPerMm = PixelsPerMm(twipsPerPixel);
    // The page comes in pixels, while SheetFits and the message work in millimetres.
    const PageArea mm{page.name,          page.paperWidth / pxPerMm, page.paperHeight / pxPerMm,
                      page.left / pxPerMm, page.top / pxPerMm,        page.width / pxPerMm,
                      page.height / pxPerMm};
    if (!SheetFits(s.radiusCm, s.assemblyGuide, mm)) {
        // The other fields keep their zeros on this way out, so a caller must look at refusal
        // before using the layout.
        kit.refusal = DoesNotFitMessage(s.radiusCm, s.assemblyGuide, mm);
        return kit;
    }
    const Scale scale = PrinterScale(s.radiusCm, twipsPerPixel);
    // Whole pixels, so every sheet lands on the same grid as on its own square.
    kit.offsetX = std::round(page.paperWidth / 2 - page.left - scale.center);
    // Drawing coordinates start at the corner of the printable area, hence the subtraction of
    // page.top. With a paper height of 7016, a top of 100 and a sheet centre of 2000, the offset
    // is 1408; the centre then lies at 3408, which is 3508 from the paper's edge, its middle.
    kit.offsetY = std::round(page.paperHeight / 2 - page.top - scale.center);
    kit.centerX = scale.center + kit.offsetX;
    kit.centerY = scale.center + kit.offsetY;
    kit.cutRadius = scale.discRadius + scale.margin;
    const Box box = UsableBox(page, kPaperWhiteMm * pxPerMm);
    // Shifted from paper to printable-area coordinates, the same ones as centerX and centerY.
    kit.area = {box.left - page.left, box.top - page.top, box.right - page.left, box.bottom - page.top};
    return kit;
}

std::string SheetName(bool isAllSky, bool cover)
{
    return std::string(cover ? "星野{窓|まど}の{盤|ばん}" : "星の{盤|ばん}") + (isAllSky ? "（全天用）" : "（南天用）");
}

std::string MarkedMunicipality(const RenderSettings& s, const Places& places)
{
    const DrawnPlace place = PlaceOf(places, s);
    return MarkedName(place.name, place.reading); // the place file's reading
}

std::string PlaceAndYear(const RenderSettings& s, const Places& places)
{
    // Every prefecture's name is learned by the fourth grade; a municipality's may not be.
    return PlaceOf(places, s).prefecture + MarkedMunicipality(s, places) + "　" +
           WholeNumber(s.year) + "年";
}

std::string JobName(const RenderSettings& s, const Places& places, const std::string& what)
{
    // Takes the plain name, not MarkedMunicipality, whose braces and reading are markup for text
    // drawn on paper.
    return std::string(kProgramName) + " " + what + " " +
           PlaceOf(places, s).name + " " + WholeNumber(s.year) + "年";
}

namespace {

// The marks over one sheet laid out on the paper; `sheet` is the sheet's own context.
void MarkSheet(const RenderSettings& s, const Places& places, const KitLayout& kit, const RenderContext& sheet,
               bool isAllSky, bool cover, RenderContext& paper)
{
    // The cover is cut along its hour ring's outer circle, the disc outside its date ring.
    GuideSheet marks{SheetName(isAllSky, cover), PlaceAndYear(s, places), kit.centerX, kit.centerY,
                     cover ? sheet.discRadius : kit.cutRadius, kit.area, {}, false, s.windowTextColor, s.coverColor};
    if (cover) {
        marks.windowOutline = WindowOpening(sheet, isAllSky, WindowLatitude(s, places));
        // The outline was computed in the sheet's own coordinates, but the marks go straight to
        // the paper without an OffsetSurface, so the offset is added by hand.
        for (PagePoint& p : marks.windowOutline)
            p = {p.x + kit.offsetX, p.y + kit.offsetY};
        marks.bridged = isAllSky; // the southern pivot lies outside the window
    }
    DrawSheetGuide(paper, marks);
}

} // namespace

namespace {

// One version's sheets laid out on a paper: each offset onto the paper through
// `sheet`, marked (with the guide) and named as a print job on `paper`.
struct VersionOnPaper {
    // These are references, so an object of this type must not outlive what it was built from. In
    // PrintOnPaper it is declared before the LaterPart, whose thread uses it and is joined first.
    const RenderSettings& s;
    const Places& places;
    const KitLayout& kit;
    const Scale& scale;
    const SkyData& sky;

    void Draw(bool isAllSky, DrawingSurface& paper, OffsetSurface& sheet, RenderContext& ctx) const
    {
        RenderContext marks;
        marks.surface = &paper;
        marks.toPrinter = true;
        // The hook keeps its own count of sheets: the first end is taken as the star disc's, later
        // ones as the cover's. RenderSheets must therefore end the disc before the cover, or names
        // and cut lines change places. ctx is held by reference because it is filled in only
        // below, before the hook first runs.
        sheet.OnEndOfSheet([this, &paper, &ctx, isAllSky, marks, cover = false]() mutable {
            if (s.assemblyGuide)
                MarkSheet(s, places, kit, ctx, isAllSky, cover, marks);
            const std::string version = isAllSky ? "全天用" : "南天用";
            paper.NameDocument(JobName(s, places, std::string(cover ? "星野窓の盤 " : "星の盤 ") + version));
            cover = true;
        });
        ctx = SheetContext(sheet, scale, true, isAllSky);
        RenderSheets(s, places, sky, ctx);
        // The hook refers to ctx and paper, and the sheet surface lives on after this call, so it
        // is taken off again.
        sheet.OnEndOfSheet({});
    }
};

} // namespace

std::optional<std::string> PrintCoverOnPaper(const RenderSettings& s, const Places& places, bool isAllSky,
                                             DrawingSurface& printer, const PageArea& page)
{
    const double tpp = printer.TwipsPerPixelX();
    const KitLayout kit = LayOutKit(s, page, tpp);
    if (kit.refusal)
        return kit.refusal;
    RenderContext paper;
    paper.surface = &printer;
    paper.toPrinter = true;
    OffsetSurface sheet(printer, kit.offsetX, kit.offsetY);
    RenderContext ctx = SheetContext(sheet, PrinterScale(s.radiusCm, tpp), true, isAllSky);
    sheet.OnEndOfSheet([&] {
        if (s.assemblyGuide)
            MarkSheet(s, places, kit, ctx, isAllSky, true, paper);
    });
    sheet.SetDrawWidth(OutlinePenWidth(ctx));
    DrawCoverSheet(s, ctx, places);
    // Ended through the offset surface, not the printer, because that is what runs the hook with
    // the marks.
    sheet.EndDoc();
    return std::nullopt;
}

std::optional<std::string> PrintOnPaper(const PanelModel& panel, const RenderSettings& s, const Places& places,
                                        DrawingSurface* printer, const PageArea& page, RenderContext& ctx,
                                        const SkyData* given)
{
    if (!printer)
        return std::string(kNoPrinterMessage);
    // With no version ticked there is nothing to print; this returns without a message, just as a
    // finished job does.
    if (!AnyVersionTicked(panel))
        return std::nullopt;
    if (panel.combo4.selected < 0)
        return std::string(kNoMunicipalityMessage);
    const double tpp = printer->TwipsPerPixelX();
    const KitLayout kit = LayOutKit(s, page, tpp);
    if (kit.refusal)
        return kit.refusal;

    const Scale scale = PrinterScale(s.radiusCm, tpp);
    const std::string place = PlaceAndYear(s, places);
    RenderContext paper;
    paper.surface = printer;
    paper.toPrinter = true;

    OffsetSurface sheet(*printer, kit.offsetX, kit.offsetY);
    try {
        // When data is given, an empty SkyData stands here and no file is read. Reading inside the
        // try turns a failure into a returned message. The object must outlive version and later,
        // which refer to it.
        const SkyData read = given ? SkyData() : ReadSkyData(s); // once for both versions
        const SkyData& sky = given ? *given : read;
        if (s.assemblyGuide) {
            // The guide comes first: a class reads it before it cuts anything.
            const bool firstAllSky = panel.check8;
            // With both versions ticked, the worked example is the all-sky one's.
            GuidePage guide{place, MarkedMunicipality(s, places), panel.check8, panel.check9, s.makeCover, kit.area,
                            WorkedExample(s, places, firstAllSky, sky.stars)};
            DrawAssemblyGuide(paper, guide);
            printer->NameDocument(JobName(s, places, "組み立て案内"));
            printer->EndDoc();
        }
        const VersionOnPaper version{s, places, kit, scale, sky};
        if (panel.check8 && panel.check9) {
            // The southern version is drawn beside the all-sky one (see RunVersions).
            RenderContext southern;
            // Must be built before the all-sky version is drawn: it forks the printer surface and
            // copies the number sequence as they stand now. The count from AllSkyMilkyWayNumbers
            // is then skipped, so the southern Milky Way gets the same numbers as if drawn second.
            // Should the all-sky drawing throw, the destructor calls the part off and joins its
            // thread while southern still exists.
            LaterPart later(
                *printer,
                [&](PartTarget& on) {
                    // The part needs an offset surface of its own, since sheet is in use on the
                    // main thread at the same time.
                    auto onSheet = std::make_unique<OffsetSurface>(on.surface, kit.offsetX, kit.offsetY);
                    onSheet->StartFrom(on.wrapperStart);
                    // Taken before the move, which leaves onSheet empty; the surface itself stays
                    // where it is, now owned by the target until Finish has spliced it.
                    OffsetSurface& drawn = *onSheet;
                    on.wrapper = std::move(onSheet);
                    version.Draw(false, on.surface, drawn, southern);
                },
                [&] { return AllSkyMilkyWayNumbers(s, scale, true, sky); }, &sheet);
            version.Draw(true, *printer, sheet, ctx);
            try {
                // Waits for the thread, then splices the part in, or draws it anew if the
                // surfaces' states after the all-sky version call for it. A failure of the part is
                // thrown again here.
                later.Finish();
            } catch (...) {
                ctx = southern; // as drawn after, even should it fail
                throw;
            }
            ctx = southern;
        } else if (panel.check8 || panel.check9) {
            // Just one version is ticked here, so check8 alone tells which.
            version.Draw(panel.check8, *printer, sheet, ctx);
        }
        // The context still points at an offset surface local to this block; the caller gets one
        // that points at the printer. The handlers below do the same.
        ctx.surface = printer;
    } catch (const std::bad_alloc&) {
        // This handler has to precede the next: bad_alloc is a std::exception and would end as a
        // plain message there.
        ctx.surface = printer;
        printer->AbortDoc();
        throw; // the front end words it with the memory it has
    } catch (const std::exception& e) {
        ctx.surface = printer;
        printer->AbortDoc();
        return std::string(e.what());
    }
    return std::nullopt;
}

} // namespace sn
