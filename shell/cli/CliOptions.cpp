/*
 * Turns the argument list into an Options value or a single Japanese refusal, and builds the help
 * text. ParseOptions rewrites the old spelling of the sheet choice, lets QCommandLineParser split
 * the words, and then runs a chain of Read steps that ends with Settle. The steps share one
 * Reading: some write straight into Options, while an explicit target or format waits in the
 * Reading until the later steps can weigh the two together. The first step that returns a message
 * ends the parse, so one mistake is told at a time.
 */
#include "shell/cli/CliOptions.h"

#include "core/Utf8.h"
#include "data/FieldReader.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include <QCommandLineParser>
#include <QStringList>

namespace sn::cli {

namespace {
// A path in a message is shown whole up to this many characters (a value otherwise
// up to kShownChars).
constexpr std::size_t kShownPathChars = 1024;
} // namespace

namespace {

ParseResult Refuse(std::string message) { return {std::nullopt, std::move(message)}; }

// Added to refusals about the shape of the command line (unknown option, value missing or
// unwanted, stray argument). The Read steps leave it out, since their messages already name what
// is accepted.
constexpr const char* kSeeHelp = "（使い方は --help で見られます）";

// An option as it is written on the command line.
std::string Dashed(const QString& name) { return (name.size() == 1 ? "-" : "--") + name.toStdString(); }

// The parser's complaint in Japanese. Its own text is English (the command line is read
// before any toolkit catalogue could be loaded); but for an unknown option it names,
// between quotes, an option that lacks its value or has one it does not take.
std::string ParserError(const QCommandLineParser& p, const QList<QCommandLineOption>& options)
{
    // Unknown options are handled first because the parser lists them by name without dashes;
    // several are told in one message.
    const QStringList unknown = p.unknownOptionNames();
    if (!unknown.isEmpty()) {
        std::string names;
        for (const QString& n : unknown)
            names += (names.empty() ? "" : "、") + ShownText(Dashed(n));
        return "知らないオプションです: " + names;
    }
    const QString text = p.errorText();
    // The first and the last quote are taken, so a quote inside the quoted text stays part of it.
    const qsizetype open = text.indexOf(QLatin1Char('\'')), close = text.lastIndexOf(QLatin1Char('\''));
    if (open >= 0 && close > open) {
        QString name = text.mid(open + 1, close - open - 1);
        // The names an option holds have no dashes, so '--dpi' has to become dpi before the lookup
        // below can match it.
        while (name.startsWith(QLatin1Char('-')))
            name.remove(0, 1);
        // The value name tells the two complaints apart without reading the English. An option
        // without one can only have been given a value it does not take (--cover=1); one with a
        // value name, such as --dpi with its N, can only lack its value.
        for (const QCommandLineOption& o : options)
            if (o.names().contains(name))
                return Dashed(name) + (o.valueName().isEmpty() ? ": このオプションは値をとりません"
                                                               : ": 値を指定してください");
    }
    // Reached when no known option is found between quotes: the parser's own text is shown, with
    // the longer path limit because it may carry a whole argument.
    return "コマンドラインを読めません: " + ShownText(text.toStdString(), kShownPathChars);
}

} // namespace

namespace {

bool IsVector(const OutputFormat& f) { return f.kind == OutputKind::Vector; }
// Everything that is not vector counts here, the trace included, so a trace without --target is
// one of the preview.
bool IsPreviewFormat(const OutputFormat& f) { return !IsVector(f); }

// The format table as --help lists it: a name and its line each.
std::string FormatLines()
{
    constexpr std::size_t kNameColumn = 7; // "trace" and two spaces
    std::string lines;
    for (const OutputFormat& f : OutputFormats()) {
        std::string name(f.Name());
        // Pads to the column but keeps at least one space after a longer name: "trace" (5) is
        // filled to 7, a name of 8 letters would become 9.
        name.resize(std::max(kNameColumn, name.size() + 1), ' ');
        lines += "                " + name + std::string(f.help) + "\n";
    }
    return lines;
}

} // namespace

// The dpi limits, format names and paper names come from their constants and tables, so they
// follow a change there. The option descriptions are written by hand: an option added to OptionSet
// also needs its lines here. The --set fields are appended by the caller, which has the panel they
// are listed from.
std::string UsageText()
{
    return "使い方: soranowa-render [--sheets allsky|southern|both] [--cover] [--target preview|printer]\n"
           "                       [--dpi N] [--format " +
           OutputFormatNames("|") +
           "]\n"
           "                       [--page 用紙] [--guide|--no-guide]\n"
           "                       [--design 設計ファイル] [--set 項目=値]... [--at YYYY-MM-DDTHH:MM]\n"
           "                       -o ファイル\n"
           "       soranowa-render [--sheets …] [--cover] [--dpi N] [--page 用紙] [--set 項目=値]... --all-places フォルダー\n"
           "       soranowa-render --help | --version\n"
           "\n"
           "プログラムのプレビューと印刷の命令と同じように早見盤を描いて、ファイルに書きます。\n"
           "  --sheets    描く版（初期値は allsky。前の書き方 --version allsky|southern|both も\n"
           "              注意を出したうえで使えます）\n"
           "  --cover     星野窓の盤も描きます（--set makeCover=1 と同じ）\n"
           "  --target    preview: プレビューの画像（1 cm あたり 34 画素、1 画素 15 twip）を描き終えたときの\n"
           "              まま書きます（" +
           OutputFormatNames("、", IsPreviewFormat) +
           " の初期値）\n"
           "              printer: --dpi の解像度で印刷するときのように一枚ごとの文書にします（" +
           OutputFormatNames("、", IsVector) +
           " の\n"
           "              初期値）。一枚一ファイルの形式は ファイル-1.拡張子、ファイル-2.拡張子、…\n"
           "  --dpi       印刷の解像度、" +
           std::to_string(kMinDpi) + "〜" + std::to_string(kMaxDpi) + "（初期値 " + std::to_string(kDefaultDpi) +
           "。printer のときだけ）\n"
           "  --format    出力の形式（初期値は -o の拡張子から）\n" +
           FormatLines() +
           "  --page      pdf、svg、画像の用紙（初期値は盤の実寸の正方形）。盤は四辺に 5 mm 以上の余白を\n"
           "              とって中央に置き、入らない盤は描きません（--at の組み立てた姿も同じ）。\n"
           "              printer のときだけ使えます。trace では印刷するとおりのページ（印と組み立て案内\n"
           "              も）を一ページごとに enddoc の行で区切って書きます。B 判は JIS の大きさです:\n"
           "                " +
           PaperNames(" ") +
           "\n"
           "  --guide     --page のとき: 最初のページに組み立て案内、盤ごとに名前・観測地・年、点線の\n"
           "              切り取り線、軸の十字、10 cm の確認目盛り（初期値。パネルの 組み立て案内、\n"
           "              --set assemblyGuide=1 と同じ）\n"
           "  --no-guide  --page のとき: 盤だけ\n"
           "  --design    プログラムの ﾌｧｲﾙ → 名前を付けて保存 で保存した設計（*.soranowa）をパネルとして\n"
           "              読みます。--sheets と --set はその上に効きます\n"
           "  --set       パネルの項目を一つ設定します。くり返せます\n"
           "  --at        組み立てた早見盤: 星図盤を日本標準時のこの日時（2000〜2050年）に回し、\n"
           "              切り抜いた窓盤を重ねて描く（盤の年はこの日時の年）。版は allsky か southern\n"
           "              のどちらか一つ。trace では回した星図盤の図形、続いて窓の輪郭\n"
           "  -o, --output  出力するファイル\n"
           "  --all-places  すべての市町村の組み立てセットを、市町村ごとに一つの PDF としてこのフォルダーに\n"
           "              書きます（名前は 番号_都道府県市町村.pdf。全部の CPU で描き、進み具合を標準エラーに\n"
           "              出します。書けなかった市町村があれば名前と理由を出し、ほかは書いて、終了ステータス 1）\n"
           "  -h, --help    この説明と --set の全項目を表示します\n"
           "  -v, --version プログラムのバージョンを表示します\n"
           "終了ステータス: 0 完了、1 描画か書き込みに失敗、2 コマンドラインの誤り\n";
}

namespace {

// Both flags are set in each accepted case, because allSky starts out true and would otherwise
// survive a choice of southern. An unknown word returns false and leaves the options as they were.
bool SheetChoice(const std::string& v, Options& o)
{
    if (v == "allsky")
        o.allSky = true, o.southern = false;
    else if (v == "southern")
        o.allSky = false, o.southern = true;
    else if (v == "both")
        o.allSky = true, o.southern = true;
    else
        return false;
    return true;
}

// The sheet choice was once written "--version allsky|southern|both"; scripts that still
// say so keep working. "--version" followed by a word that is no option is that old form.
QStringList WithOldSheetChoice(const std::vector<std::string>& args, std::vector<std::string>& notes)
{
    // The parser takes the first entry for the program's name and skips it. The arguments arrive
    // without one, so it is put in here; otherwise the first real option would be lost.
    QStringList out{QStringLiteral("soranowa-render")};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::optional<std::string> choice;
        // Both old spellings are caught: "--version=both" in one argument, and "--version both",
        // where the second word is consumed too. "--version" at the end or before another option,
        // as in "--version --cover", remains the request for the version.
        if (a.rfind("--version=", 0) == 0)
            choice = a.substr(std::string("--version=").size());
        else if (a == "--version" && i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-')
            choice = args[++i];
        if (choice) {
            notes.push_back("--version " + *choice + " は --sheets " + *choice +
                            " になりました（--version は今後バージョン表示だけになります）");
            // The word is passed on unchecked: "--version foo" becomes "--sheets foo", and
            // ReadSheets refuses it like a mistyped new spelling.
            out << QStringLiteral("--sheets") << QString::fromStdString(*choice);
        } else {
            out << QString::fromStdString(a);
        }
    }
    return out;
}

} // namespace

namespace {

// Every option of the command line, in the order the parser is given them.
struct OptionSet {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")}};
    // The third argument, the value name, is what makes an option take a value, and ParserError
    // relies on it as well. The description stays empty because the help is written in UsageText,
    // not by the parser.
    QCommandLineOption sheets{QStringLiteral("sheets"), {}, QStringLiteral("SHEETS")};
    QCommandLineOption cover{QStringLiteral("cover")};
    QCommandLineOption target{QStringLiteral("target"), {}, QStringLiteral("TARGET")};
    QCommandLineOption dpi{QStringLiteral("dpi"), {}, QStringLiteral("N")};
    QCommandLineOption format{QStringLiteral("format"), {}, QStringLiteral("FORMAT")};
    QCommandLineOption page{QStringLiteral("page"), {}, QStringLiteral("PAGE")};
    QCommandLineOption set{QStringLiteral("set"), {}, QStringLiteral("FIELD=VALUE")};
    QCommandLineOption design{QStringLiteral("design"), {}, QStringLiteral("FILE")};
    QCommandLineOption output{{QStringLiteral("o"), QStringLiteral("output")}, {}, QStringLiteral("FILE")};
    QCommandLineOption at{QStringLiteral("at"), {}, QStringLiteral("YYYY-MM-DDTHH:MM")};
    QCommandLineOption guide{QStringLiteral("guide")};
    QCommandLineOption noGuide{QStringLiteral("no-guide")};
    QCommandLineOption allPlaces{QStringLiteral("all-places"), {}, QStringLiteral("DIR")};

    // The parser knows just the options listed here; a member left out of the list would be
    // refused as unknown on the command line.
    QList<QCommandLineOption> All() const
    {
        return {help, version, sheets, cover, target, dpi, format, page, set, design, output, at, guide, noGuide,
                allPlaces};
    }
};

// The parsed command line, read option by option; each step returns its refusal.
struct Reading {
    // These three refer to locals of ParseOptions, so a Reading must not outlive that call; what
    // the steps write through `o` is what the call returns.
    const QCommandLineParser& p;
    const OptionSet& opt;
    Options& o;
    std::optional<Target> target;       // none: from the format
    const OutputFormat* format = nullptr; // none: from the output's extension

    // The last of a repeated option counts, as it did when the options were read in turn.
    std::string Last(const QCommandLineOption& option) const { return p.values(option).last().toStdString(); }
};

using Refusal = std::optional<std::string>;

Refusal ReadSheets(Reading& r)
{
    // Read before ReadSettings runs, which turns this flag into a makeCover setting.
    r.o.cover = r.p.isSet(r.opt.cover);
    r.o.sheetsGiven = r.p.isSet(r.opt.sheets);
    if (r.p.isSet(r.opt.sheets) && !SheetChoice(r.Last(r.opt.sheets), r.o))
        return "--sheets: " + ShownText(r.Last(r.opt.sheets)) + " は使えません。allsky、southern、both のどれかにしてください";
    return std::nullopt;
}

Refusal ReadTarget(Reading& r)
{
    // Without the option r.target stays empty, which differs from an explicit preview: Settle may
    // then choose by format, and ReadOutput has nothing to refuse.
    if (!r.p.isSet(r.opt.target))
        return std::nullopt;
    const std::string v = r.Last(r.opt.target);
    if (v == "preview")
        r.target = Target::Preview;
    else if (v == "printer")
        r.target = Target::Printer;
    else
        return "--target: " + ShownText(v) + " は使えません。preview か printer にしてください";
    return std::nullopt;
}

Refusal ReadDpi(Reading& r)
{
    if (!r.p.isSet(r.opt.dpi))
        return std::nullopt;
    const std::string v = r.Last(r.opt.dpi);
    int dpi = 0;
    const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), dpi);
    // from_chars stops at the first character that is no digit, so the end is checked too:
    // "600dpi" yields 600 but is refused for the rest. An empty text or a number too large for int
    // is caught by ec. Both limits are themselves allowed.
    if (ec != std::errc() || ptr != v.data() + v.size() || dpi < kMinDpi || dpi > kMaxDpi)
        return "--dpi: " + ShownText(v) + " は使えません。" + std::to_string(kMinDpi) + "〜" + std::to_string(kMaxDpi) +
               " の整数にしてください";
    r.o.dpi = dpi;
    return std::nullopt;
}

Refusal ReadFormat(Reading& r)
{
    if (!r.p.isSet(r.opt.format))
        return std::nullopt;
    // The row goes into the Reading and not yet into the options, so that ReadOutput can tell a
    // format that was asked for from one it has to derive.
    r.format = OutputFormatNamed(r.Last(r.opt.format));
    if (!r.format)
        return "--format: " + ShownText(r.Last(r.opt.format)) + " は使えません。" + OutputFormatNames("、") +
               " のどれかにしてください";
    return std::nullopt;
}

Refusal ReadPage(Reading& r)
{
    if (!r.p.isSet(r.opt.page))
        return std::nullopt;
    const std::string name = r.Last(r.opt.page);
    // An empty value gets its own message, since the one for an unknown size would have no name to
    // show.
    if (name.empty())
        return std::string("--page には A4 のような用紙サイズを指定してください");
    r.o.paper = PaperNamed(name);
    if (!r.o.paper)
        return "--page: 知らない用紙サイズです: " + ShownField(name) + "（" + PaperNames("、") + " が使えます）";
    return std::nullopt;
}

// --set, and the options that stand for a setting.
Refusal ReadSettings(Reading& r)
{
    if (r.p.isSet(r.opt.design)) {
        r.o.design = r.Last(r.opt.design);
        if (r.o.design.empty())
            return std::string("--design には設計ファイル（*.soranowa）を指定してください");
    }
    // Kept in the order given, repeats included; unlike the other options, an earlier --set is not
    // dropped for a later one.
    for (const QString& v : r.p.values(r.opt.set))
        r.o.sets.push_back(v.toStdString());
    const bool guide = r.p.isSet(r.opt.guide), noGuide = r.p.isSet(r.opt.noGuide);
    if (guide && noGuide)
        return std::string("--guide と --no-guide は同時に指定できません");
    // Appended after every --set: "--set assemblyGuide=0 --guide" gives the list assemblyGuide=0,
    // assemblyGuide=1.
    if (guide || noGuide)
        r.o.sets.push_back(guide ? "assemblyGuide=1" : "assemblyGuide=0");
    // Put in front of every --set, the opposite of the guide: "--cover --set makeCover=0" gives
    // makeCover=1, makeCover=0, so the explicit setting comes later in the list.
    if (r.o.cover)
        r.o.sets.insert(r.o.sets.begin(), "makeCover=1");
    return std::nullopt;
}

Refusal ReadMoment(Reading& r)
{
    if (!r.p.isSet(r.opt.at))
        return std::nullopt;
    const MomentParse m = ParseMoment(r.Last(r.opt.at));
    // ParseMoment words the reason itself; here it only gets the option's name in front.
    if (!m.moment)
        return "--at: " + m.error;
    r.o.at = m.moment;
    return std::nullopt;
}

// The output file, and the format its extension names unless --format said one. A
// kit for every municipality goes into a folder instead, as PDF files.
Refusal ReadOutput(Reading& r)
{
    // This branch returns before the checks on -o, which would otherwise demand an output file.
    if (r.p.isSet(r.opt.allPlaces)) {
        r.o.allPlacesDir = r.Last(r.opt.allPlaces);
        if (r.o.allPlacesDir.empty())
            return std::string("--all-places には書き込むフォルダーを指定してください");
        if (r.p.isSet(r.opt.output))
            return std::string("--all-places は市町村ごとにファイルを書きます: -o とは同時に指定できません");
        const OutputFormat* pdf = OutputFormatNamed("pdf");
        // Formats are compared by address, which works because both pointers come from the same
        // lookup. An explicit --format pdf passes, as does no --format.
        if (r.format && r.format != pdf)
            return std::string("--all-places は PDF を書きます: --format pdf のほかは指定できません");
        if (r.target && *r.target != Target::Printer)
            return std::string("--all-places は印刷の盤を書きます: --target preview は指定できません");
        if (r.o.at)
            return std::string("--all-places と --at は同時に指定できません");
        r.format = pdf;
        r.o.format = pdf;
        return std::nullopt;
    }
    if (r.p.isSet(r.opt.output))
        r.o.output = r.Last(r.opt.output);
    // A missing -o and an empty one end here alike.
    if (r.o.output.empty())
        return std::string("出力するファイルがありません: -o ファイル で指定してください");
    if (!r.format) {
        const std::string ext = std::filesystem::path(r.o.output).extension().string();
        // The dot is cut off before the lookup: "kit.pdf" gives ".pdf", then "pdf". The size check
        // covers a name without an extension, where substr(1) on the empty text would throw, and
        // one ending in a bare dot. A file called just ".pdf" has no extension for std::filesystem
        // and is refused as well.
        r.format = ext.size() > 1 ? OutputFormatNamed(ext.substr(1)) : nullptr;
        if (!r.format)
            return ShownText(r.o.output, kShownPathChars) + " からは形式がわかりません: --format で指定してください";
    }
    // From here on the format is not null; Settle dereferences it without asking.
    r.o.format = r.format;
    return std::nullopt;
}

// The choices that only go together in some ways.
Refusal Settle(Reading& r)
{
    const bool vector = IsVector(*r.o.format);
    // An explicit target wins; otherwise vector formats go to the printer and the rest to the
    // preview. The refusal that follows can therefore only meet a --target preview that was typed.
    r.o.target = r.target.value_or(vector ? Target::Printer : Target::Preview);
    if (r.o.target == Target::Preview && vector)
        return "プレビューの画像は " + OutputFormatNames("、", IsPreviewFormat) + " で書きます。" +
               OutputFormatNames(" と ", IsVector) + " には --target printer を指定してください";
    // The preview picture is the window's: it has no paper to lay out on.
    if (r.o.target == Target::Preview && r.o.paper)
        return "--page は --target printer の出力に使います（プレビューの画像には用紙がありません）";
    // Both flags are set only by --sheets both, so --at without --sheets passes and draws the
    // default allsky version.
    if (r.o.at && r.o.allSky && r.o.southern)
        return std::string("--at は一つの版を描きます: --sheets allsky か southern を選んでください");
    return std::nullopt;
}

} // namespace

ParseResult ParseOptions(const std::vector<std::string>& args)
{
    Options o;
    const QStringList argv = WithOldSheetChoice(args, o.notes);

    QCommandLineParser p;
    // Makes "-dpi 300" mean "--dpi 300"; in the parser's default mode it would be read as the
    // short options d, p and i.
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const OptionSet opt;
    const QList<QCommandLineOption> all = opt.All();
    p.addOptions(all);
    // parse only reports failure, whereas process would print Qt's own message and end the
    // program.
    if (!p.parse(argv))
        return Refuse(ParserError(p, all) + kSeeHelp);
    if (!p.positionalArguments().isEmpty())
        return Refuse("余分な引数があります: " + ShownText(p.positionalArguments().first().toStdString()) + kSeeHelp);

    o.help = p.isSet(opt.help);
    o.version = p.isSet(opt.version);
    // Returns before any step, so --help needs no -o and is not refused for a bad value elsewhere.
    // The format is still null in these options: a caller has to answer help and version before it
    // looks at the format.
    if (o.help || o.version)
        return {o, {}};

    Reading reading{p, opt, o, std::nullopt, nullptr};
    // The order matters. ReadOutput checks the target, format and moment, so their steps come
    // before it; ReadSettings needs the cover flag from ReadSheets; Settle needs the format that
    // ReadOutput fixed and must stay last.
    for (Refusal (*step)(Reading&) :
         {ReadSheets, ReadTarget, ReadDpi, ReadFormat, ReadPage, ReadSettings, ReadMoment, ReadOutput, Settle})
        if (Refusal refusal = step(reading))
            return Refuse(std::move(*refusal));
    return {o, {}};
}

} // namespace sn::cli
