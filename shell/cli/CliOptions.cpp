#include "shell/cli/CliOptions.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include <QCommandLineParser>
#include <QStringList>

namespace sn::cli {

namespace {

std::optional<Format> FormatNamed(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (name == "png")
        return Format::Png;
    if (name == "bmp")
        return Format::Bmp;
    if (name == "pdf")
        return Format::Pdf;
    if (name == "svg")
        return Format::Svg;
    if (name == "trace" || name == "txt")
        return Format::Trace;
    return std::nullopt;
}

ParseResult Refuse(std::string message) { return {std::nullopt, std::move(message)}; }

constexpr const char* kSeeHelp = "（使い方は --help で見られます）";

// An option as it is written on the command line.
std::string Dashed(const QString& name) { return (name.size() == 1 ? "-" : "--") + name.toStdString(); }

// The parser's complaint in Japanese. Its own text is English (the command line is read
// before any toolkit catalogue could be loaded); but for an unknown option it names,
// between quotes, an option that lacks its value or has one it does not take.
std::string ParserError(const QCommandLineParser& p, const QList<QCommandLineOption>& options)
{
    const QStringList unknown = p.unknownOptionNames();
    if (!unknown.isEmpty()) {
        std::string names;
        for (const QString& n : unknown)
            names += (names.empty() ? "" : "、") + Dashed(n);
        return "知らないオプションです: " + names;
    }
    const QString text = p.errorText();
    const qsizetype open = text.indexOf(QLatin1Char('\'')), close = text.lastIndexOf(QLatin1Char('\''));
    if (open >= 0 && close > open) {
        QString name = text.mid(open + 1, close - open - 1);
        while (name.startsWith(QLatin1Char('-')))
            name.remove(0, 1);
        for (const QCommandLineOption& o : options)
            if (o.names().contains(name))
                return Dashed(name) + (o.valueName().isEmpty() ? ": このオプションは値をとりません"
                                                               : ": 値を指定してください");
    }
    return "コマンドラインを読めません: " + text.toStdString();
}

} // namespace

std::string UsageText()
{
    return "使い方: soranowa-render [--sheets allsky|southern|both] [--cover] [--target preview|printer]\n"
           "                       [--dpi N] [--format png|bmp|pdf|svg|trace] [--page A4|A3|B4|B5|Letter]\n"
           "                       [--guide|--no-guide]\n"
           "                       [--set 項目=値]... [--at YYYY-MM-DDTHH:MM] -o ファイル\n"
           "       soranowa-render --help | --version\n"
           "\n"
           "プログラムのプレビューと印刷の命令と同じように早見盤を描いて、ファイルに書きます。\n"
           "  --sheets    描く版（初期値は allsky。前の書き方 --version allsky|southern|both も\n"
           "              注意を出したうえで使えます）\n"
           "  --cover     星野窓の盤も描きます（--set makeCover=1 と同じ）\n"
           "  --target    preview: プレビューの画像（1 cm あたり 34 画素、1 画素 15 twip）を描き終えたときの\n"
           "              まま書きます（png、bmp、trace の初期値）\n"
           "              printer: --dpi の解像度で印刷するときのように一枚ごとの文書にします（pdf、svg の\n"
           "              初期値）。pdf は一枚一ページ、svg・png・bmp は ファイル-1.svg、ファイル-2.svg、…、\n"
           "              trace は一枚ごとに enddoc の行をはさんだ一つのファイル\n"
           "  --dpi       印刷の解像度、" +
           std::to_string(kMinDpi) + "〜" + std::to_string(kMaxDpi) + "（初期値 " + std::to_string(kDefaultDpi) +
           "。printer のときだけ）\n"
           "  --format    出力の形式（初期値は -o の拡張子から。trace は .trace か .txt）\n"
           "  --page      pdf、svg、画像の用紙（A4、A3、B4、B5、Letter など。B 判は JIS。初期値は盤の\n"
           "              実寸の正方形）。盤は四辺に 5 mm 以上の余白をとって中央に置き、入らない盤は\n"
           "              描きません。trace では印刷するとおりのページ（印と組み立て案内も）を一ページ\n"
           "              ごとに enddoc の行で区切って書きます\n"
           "  --guide     --page のとき: 最初のページに組み立て案内、盤ごとに名前・観測地・年、点線の\n"
           "              切り取り線、軸の十字、10 cm の確認目盛り（初期値。パネルの 組み立て案内、\n"
           "              --set assemblyGuide=1 と同じ）\n"
           "  --no-guide  --page のとき: 盤だけ\n"
           "  --set       パネルの項目を一つ設定します。くり返せます\n"
           "  --at        組み立てた早見盤: 星図盤を日本標準時のこの日時（2000〜2050年）に回し、\n"
           "              切り抜いた窓盤を重ねて描く（盤の年はこの日時の年）。版は allsky か southern\n"
           "              のどちらか一つ。trace では回した星図盤の図形、続いて窓の輪郭\n"
           "  -o, --output  出力するファイル\n"
           "  -h, --help    この説明と --set の全項目を表示します\n"
           "  -v, --version プログラムのバージョンを表示します\n"
           "終了ステータス: 0 完了、1 描画か書き込みに失敗、2 コマンドラインの誤り\n";
}

namespace {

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
    QStringList out{QStringLiteral("soranowa-render")};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::optional<std::string> choice;
        if (a.rfind("--version=", 0) == 0)
            choice = a.substr(std::string("--version=").size());
        else if (a == "--version" && i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-')
            choice = args[++i];
        if (choice) {
            notes.push_back("--version " + *choice + " は --sheets " + *choice +
                            " になりました（--version は今後バージョン表示だけになります）");
            out << QStringLiteral("--sheets") << QString::fromStdString(*choice);
        } else {
            out << QString::fromStdString(a);
        }
    }
    return out;
}

} // namespace

ParseResult ParseOptions(const std::vector<std::string>& args)
{
    Options o;
    const QStringList argv = WithOldSheetChoice(args, o.notes);

    QCommandLineParser p;
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, {});
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, {});
    const QCommandLineOption sheets(QStringLiteral("sheets"), {}, QStringLiteral("SHEETS"));
    const QCommandLineOption cover(QStringLiteral("cover"), {});
    const QCommandLineOption targetOpt(QStringLiteral("target"), {}, QStringLiteral("TARGET"));
    const QCommandLineOption dpiOpt(QStringLiteral("dpi"), {}, QStringLiteral("N"));
    const QCommandLineOption formatOpt(QStringLiteral("format"), {}, QStringLiteral("FORMAT"));
    const QCommandLineOption pageOpt(QStringLiteral("page"), {}, QStringLiteral("PAGE"));
    const QCommandLineOption setOpt(QStringLiteral("set"), {}, QStringLiteral("FIELD=VALUE"));
    const QCommandLineOption outputOpt({QStringLiteral("o"), QStringLiteral("output")}, {}, QStringLiteral("FILE"));
    const QCommandLineOption atOpt(QStringLiteral("at"), {}, QStringLiteral("YYYY-MM-DDTHH:MM"));
    const QCommandLineOption guide(QStringLiteral("guide"), {});
    const QCommandLineOption noGuide(QStringLiteral("no-guide"), {});
    const QList<QCommandLineOption> all{help,    version,   sheets,    cover, targetOpt, dpiOpt, formatOpt,
                                        pageOpt, setOpt,    outputOpt, atOpt, guide,     noGuide};
    p.addOptions(all);
    if (!p.parse(argv))
        return Refuse(ParserError(p, all) + kSeeHelp);
    if (!p.positionalArguments().isEmpty())
        return Refuse("余分な引数があります: '" + p.positionalArguments().first().toStdString() + "'" + kSeeHelp);

    // The last of a repeated option counts, as it did when the options were read in turn.
    const auto last = [&p](const QCommandLineOption& opt) { return p.values(opt).last().toStdString(); };
    o.help = p.isSet(help);
    o.version = p.isSet(version);
    if (o.help || o.version)
        return {o, {}};

    o.cover = p.isSet(cover);
    if (p.isSet(sheets) && !SheetChoice(last(sheets), o))
        return Refuse("--sheets: '" + last(sheets) + "' は使えません。allsky、southern、both のどれかにしてください");

    std::optional<Target> target;
    if (p.isSet(targetOpt)) {
        const std::string v = last(targetOpt);
        if (v == "preview")
            target = Target::Preview;
        else if (v == "printer")
            target = Target::Printer;
        else
            return Refuse("--target: '" + v + "' は使えません。preview か printer にしてください");
    }
    if (p.isSet(dpiOpt)) {
        const std::string v = last(dpiOpt);
        int dpi = 0;
        const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), dpi);
        if (ec != std::errc() || ptr != v.data() + v.size() || dpi < kMinDpi || dpi > kMaxDpi)
            return Refuse("--dpi: '" + v + "' は使えません。" + std::to_string(kMinDpi) + "〜" + std::to_string(kMaxDpi) +
                          " の整数にしてください");
        o.dpi = dpi;
    }
    std::optional<Format> format;
    if (p.isSet(formatOpt)) {
        format = FormatNamed(last(formatOpt));
        if (!format)
            return Refuse("--format: '" + last(formatOpt) + "' は使えません。png、bmp、pdf、svg、trace のどれかにしてください");
    }
    if (p.isSet(pageOpt)) {
        o.page = last(pageOpt);
        if (o.page.empty())
            return Refuse("--page には A4 のような用紙サイズを指定してください");
    }
    for (const QString& v : p.values(setOpt))
        o.sets.push_back(v.toStdString());
    if (p.isSet(guide) && p.isSet(noGuide))
        return Refuse("--guide と --no-guide は同時に指定できません");
    if (p.isSet(guide) || p.isSet(noGuide))
        o.sets.push_back(p.isSet(guide) ? "assemblyGuide=1" : "assemblyGuide=0");
    if (p.isSet(outputOpt))
        o.output = last(outputOpt);
    if (p.isSet(atOpt)) {
        const MomentParse m = ParseMoment(last(atOpt));
        if (!m.moment)
            return Refuse("--at: " + m.error);
        o.at = m.moment;
    }

    if (o.output.empty())
        return Refuse("出力するファイルがありません: -o ファイル で指定してください");
    if (!format) {
        const std::string ext = std::filesystem::path(o.output).extension().string();
        format = ext.size() > 1 ? FormatNamed(ext.substr(1)) : std::nullopt;
        if (!format)
            return Refuse("'" + o.output + "' からは形式がわかりません: --format で指定してください");
    }
    o.format = *format;
    const bool vector = o.format == Format::Pdf || o.format == Format::Svg;
    // A paper is only ever printed on: its pages are the print command's.
    o.target = target.value_or(vector || !o.page.empty() ? Target::Printer : Target::Preview);
    if (o.target == Target::Preview && !o.page.empty())
        return Refuse("--page は印刷のときだけ使えます: --target printer にするか --page をはずしてください");
    if (o.target == Target::Preview && vector)
        return Refuse("プレビューの画像は png、bmp、trace で書きます。pdf と svg には --target printer を指定してください");
    if (o.at && o.allSky && o.southern)
        return Refuse("--at は一つの版を描きます: --sheets allsky か southern を選んでください");
    if (o.cover)
        o.sets.insert(o.sets.begin(), "makeCover=1");
    return {o, {}};
}

} // namespace sn::cli
