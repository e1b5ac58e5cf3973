// soranowa: the planisphere designer. Starts with the title window. The data folder is
// found once here; the save window writes into the working folder or ~/Pictures.
#include "core/ProgramInfo.h"
#include "core/StandardOutput.h"
#include "data/DataFiles.h"
#include "platform/GlyphOutlines.h"
#include "platform/FontFaces.h"
#include "platform/OutputFile.h"
#include "shell/gui/AppFont.h"
#include "shell/gui/FrmHyoshi.h"
#include "shell/gui/FrmMain.h"
#include "shell/gui/Prompter.h"
#include "shell/gui/SelfTest.h"
#include "shell/gui/SingleInstance.h"
#include "shell/gui/Translations.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstring>
#include <iostream>

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

const char* const kUsage =
    "使い方: soranowa [オプション] [設計ファイル.soranowa]\n"
    "\n"
    "全国の市町村に合わせた星座早見盤を作って印刷します（画面は日本語）。\n"
    "設計ファイル（ﾌｧｲﾙ → 名前を付けて保存 で保存したもの）を渡すと、それを開いて始めます。\n"
    "ソラノワ舎がもう動いているときは、動いている画面がそれを開いて前に出ます。\n"
    "画面を出さずにファイルへ描くには soranowa-render を使います。\n"
    "\n"
    "  -h, --help     この説明を表示して終わります\n"
    "  -v, --version  バージョン番号を表示して終わります\n";

// One set of options serves both ways through main: Parse adds them to the parser, and main asks
// the same parser for the self-test afterwards.
struct CommandLine {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, {}};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")}, {}};
    QCommandLineOption selfTest{QStringLiteral("self-test"), {}, QStringLiteral("NAME")};
};

// --help and --version need no display: they are answered before the windows start.
bool AsksOnlyForText(int argc, char** argv)
{
    // Reads the raw arguments, as no application object exists yet. Only exact spellings match:
    // "-help" is missed here, and Parse answers it later, once the QApplication is up.
    for (int i = 1; i < argc; ++i)
        for (const char* flag : {"-h", "--help", "-v", "--version"})
            if (std::strcmp(argv[i], flag) == 0)
                return true;
    return false;
}

// Parses the arguments the application left (Qt takes its own, such as -platform);
// returns an exit status when the program ends here.
std::optional<int> Parse(QCommandLineParser& parser, const CommandLine& options)
{
    // Without this mode "-help" would be read as the bundled short options h, e, l and p; with it,
    // it means --help.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({options.help, options.version, options.selfTest});
    // The argument list comes from the application object, so one must exist before Parse is
    // called.
    if (!parser.parse(QCoreApplication::arguments())) {
        std::cerr << "soranowa: " << parser.errorText().toStdString() << "（--help を参照）\n";
        return kExitUsage;
    }
    // Checked ahead of --help and --version: two file names together with --help end with the
    // usage status 2, not with the help text.
    if (parser.positionalArguments().size() > 1) {
        std::cerr << "soranowa: 余分な引数 " << parser.positionalArguments().at(1).toStdString()
                  << "（--help を参照）\n";
        return kExitUsage;
    }
    // Output that cannot be written, such as to a full disk, turns the answer into exit status 1
    // instead of passing for a success.
    const auto print = [](const std::string& text) {
        const auto problem = sn::PutStandardOutput(text);
        if (problem)
            std::cerr << "soranowa: " << *problem << "\n";
        return problem ? kExitFailed : 0;
    };
    if (parser.isSet(options.help))
        return print(kUsage);
    if (parser.isSet(options.version))
        return print(std::string("soranowa ") + sn::kVersion + "\n");
    // No status means the start goes on; the caller then reads the self-test name and the design
    // file from the same parser.
    return std::nullopt;
}

// Told in a message box and on stderr; under --self-test on stderr only.
int Refuse(const QString& message, bool boxes)
{
    std::cerr << "soranowa: " << message.toStdString() << "\n";
    if (boxes) {
        sn::MessageBoxPrompter prompter;
        prompter.Tell(nullptr, message);
    }
    return kExitFailed;
}

} // namespace

int main(int argc, char** argv)
{
    CommandLine options;
    if (AsksOnlyForText(argc, argv)) {
        // A QCoreApplication is enough to parse and print, and it connects to no display, so both
        // answers also work in a plain terminal session.
        QCoreApplication app(argc, argv);
        QCommandLineParser parser;
        return Parse(parser, options).value_or(0);
    }

    // Takes Qt's own options out of the arguments before Parse sees them; otherwise they would be
    // refused as unknown.
    QApplication app(argc, argv);
    // An export killed while it writes leaves no temporary file; a file-size limit
    // fails the export with a message instead of ending the program.
    sn::RemoveOutputsOnTermination();
    QApplication::setApplicationName(QStringLiteral("soranowa"));
    QApplication::setApplicationVersion(QString::fromLatin1(sn::kVersion));
    QApplication::setApplicationDisplayName(QString::fromUtf8(sn::kProgramName));
    QApplication::setDesktopFileName(QStringLiteral("jp.soranowa.Soranowa"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/soranowa.svg")));
    QCommandLineParser parser;
    if (const std::optional<int> status = Parse(parser, options))
        return *status;
    const bool selfTest = parser.isSet(options.selfTest);

    // The list is kept, not just the folder found, because the message of a failed search names
    // each place that was tried.
    const std::vector<std::filesystem::path> candidates = sn::ProgramDataRootCandidates();
    const std::optional<std::filesystem::path> root = sn::FindDataRoot(candidates);
    if (!root) {
        QString message = QStringLiteral("データフォルダー DATA/ が見つかりません。探した場所：");
        for (const auto& dir : candidates)
            message += QStringLiteral("\n  ") + QString::fromStdString(dir.string());
        return Refuse(message, !selfTest);
    }
    // Must come before UseJapaneseTexts, which looks for the program's own catalogue under
    // DataRoot().
    sn::SetDataRoot(*root);
    if (const QString missing = QString::fromStdString(sn::FaceProblems()); !missing.isEmpty())
        return Refuse(missing, !selfTest);

    sn::UsePanelFont();
    sn::UseJapaneseTexts(app);
    // Leaves before the instance lock is made, so a self-test neither takes the lock nor hands its
    // work to a running instance.
    if (selfTest)
        return sn::RunSelfTest(parser.value(options.selfTest));

    sn::MessageBoxPrompter prompter;
    // Made before the title window and so destroyed after it: if this start got the lock, it stays
    // held through the event loop and until the windows are gone.
    sn::SingleInstance instance(sn::DefaultInstanceLockPath());
    // The places are passed as a function, so this line does not load them itself.
    sn::FrmHyoshi title(prompter, [] { return sn::LoadPlaces(); });
    // Parse has refused more than one name, so the first is the only one.
    if (!parser.positionalArguments().isEmpty())
        title.SetDesignToOpen(parser.positionalArguments().front());
    // Only a start that shows its window goes on to the event loop. Handing the request to a
    // running instance counts as success and returns 0; a refusal returns 1.
    switch (sn::StartUp(instance, prompter, title)) {
    case sn::StartOutcome::Shown:
        break;
    case sn::StartOutcome::HandedOver:
        return 0;
    case sn::StartOutcome::Refused:
        return kExitFailed;
    }
    const int code = QApplication::exec();
    // Deleted here while the title window that gives the pointer, the prompter and the application
    // still exist; a null pointer does no harm.
    delete title.Main();
    return code;
}
