#include "shell/cli/AllPlaces.h"

#include "core/SettingsFields.h"
#include "platform/DocumentSurface.h"
#include "render/PanelPlaces.h"
#include "render/RenderSheets.h"
#include "shell/output/ExportSheets.h"

#include <QDir>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <new>
#include <thread>

namespace sn::cli {

namespace {

constexpr int kExitFailed = 1;
// How often the progress line is brought up to date.
constexpr auto kProgressEvery = std::chrono::milliseconds(250);

// What became of a place, kept where every worker and the parent see it.
enum PlaceState : unsigned char { kWaiting = 0, kDrawing, kWritten, kFailed };

// Shared between the parent and its workers (an anonymous shared mapping made before
// they are forked): the next place to take, the places finished, and after them in
// the mapping each place's state.
struct Board {
    std::atomic<int> next{0};
    std::atomic<int> finished{0};
};
using SharedState = std::atomic<unsigned char>;
static_assert(std::atomic<int>::is_always_lock_free && SharedState::is_always_lock_free,
              "the board is shared between processes, which only lock-free atomics can be");

std::size_t BoardBytes(std::size_t places) { return sizeof(Board) + places * sizeof(SharedState); }
SharedState* States(void* mapping) { return reinterpret_cast<SharedState*>(static_cast<char*>(mapping) + sizeof(Board)); }

// One line to stderr in one write, so that the lines of several workers never mix.
void Tell(const std::string& line)
{
    const std::string text = "soranowa-render: " + line + "\n";
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
}

// A name as a file name: no folder separator, whatever the table holds.
QString FileNamePart(const std::string& name)
{
    QString part = QString::fromStdString(name);
    part.replace(QLatin1Char('/'), QLatin1Char('_'));
    return part;
}

// Takes places from the board until none is left. Runs in a worker process.
void Work(const Options& opt, const Places& places, const PanelModel& base, const RenderSettings& baseSettings,
          const std::vector<PlaceFile>& all, Board& board, SharedState* states,
          const std::function<std::optional<int>()>& startPainting)
{
    std::optional<std::string> broken; // set: every place this worker takes fails with it
    if (startPainting())
        broken = "描画の準備ができません";
    // The data files once for every kit: the layers are the same for every place.
    SkyData sky;
    if (!broken) {
        RenderSettings s = baseSettings;
        CaptureRenderSettings(base, s);
        try {
            sky = ReadSkyData(s);
        } catch (const std::exception& e) {
            broken = e.what();
        }
    }
    for (;;) {
        const int i = board.next.fetch_add(1);
        if (i >= static_cast<int>(all.size()))
            return;
        states[i].store(kDrawing);
        const PlaceFile& place = all[static_cast<std::size_t>(i)];
        std::optional<std::string> error = broken;
        if (!error) {
            PanelModel panel = base;
            RenderSettings s = baseSettings;
            error = ApplySettings({"prefectureNo=" + std::to_string(place.prefectureNo),
                                   "municipalityNo=" + std::to_string(place.municipalityNo)},
                                  panel, s, MunicipalityListerOf(places));
            if (!error) {
                CaptureRenderSettings(panel, s);
                RenderContext ctx;
                SheetExport job;
                job.path = place.file;
                job.dpi = opt.dpi;
                job.paper = opt.paper;
                job.pagesAtOnce = false; // a kit on every core already
                error = ExportSheets(panel, s, places, ctx, job, &sky).error;
            }
        }
        if (error)
            Tell(place.name + ": " + *error);
        states[i].store(error ? kFailed : kWritten);
        board.finished.fetch_add(1);
    }
}

} // namespace

std::vector<PlaceFile> PlaceFiles(const Places& places, const QString& dir)
{
    std::vector<PlaceFile> all;
    for (int p = 1; p <= kPrefectureCount; ++p)
        for (int m = 1; m <= MunicipalityCount(places.table, p); ++m) {
            PlaceFile f{p, m, PrefectureName(places.table, p) + MunicipalityName(places.table, p, m), {}};
            f.file = QDir(dir).filePath(QStringLiteral("%1-%2_%3.pdf")
                                            .arg(p, 2, 10, QLatin1Char('0'))
                                            .arg(m, 3, 10, QLatin1Char('0'))
                                            .arg(FileNamePart(f.name)));
            all.push_back(std::move(f));
        }
    return all;
}

int WriteAllPlaces(const Options& opt, const Places& places, const PanelModel& panel, const RenderSettings& settings,
                   const std::function<std::optional<int>()>& startPainting, unsigned workers)
{
    const QString dir = QString::fromStdString(opt.allPlacesDir);
    if (!QDir().mkpath(dir)) {
        Tell("--all-places: フォルダー " + opt.allPlacesDir + " を作れません");
        return kExitFailed;
    }
    const std::vector<PlaceFile> all = PlaceFiles(places, dir);
    if (all.empty()) {
        Tell("--all-places: 市町村の表に市町村がありません");
        return kExitFailed;
    }
    const std::size_t bytes = BoardBytes(all.size());
    void* mapping = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) {
        Tell("--all-places: 作業用のメモリーを取れません");
        return kExitFailed;
    }
    Board& board = *new (mapping) Board;
    SharedState* states = States(mapping);
    for (std::size_t i = 0; i < all.size(); ++i)
        new (&states[i]) SharedState(kWaiting);

    if (workers == 0)
        workers = std::max(1u, std::thread::hardware_concurrency());
    workers = std::min<unsigned>(workers, static_cast<unsigned>(all.size()));
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::vector<pid_t> children;
    for (unsigned w = 0; w < workers; ++w) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            Work(opt, places, panel, settings, all, board, states, startPainting);
            std::fflush(nullptr);
            std::_Exit(0);
        }
        if (pid < 0)
            break; // the workers begun so far share out every place
        children.push_back(pid);
    }
    if (children.empty()) {
        Tell("--all-places: 作業のプロセスを始められません");
        ::munmap(mapping, bytes);
        return kExitFailed;
    }

    // The progress line: rewritten in place on a terminal, a line at a time elsewhere.
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    const int total = static_cast<int>(all.size());
    int shown = -1;
    auto lastShown = std::chrono::steady_clock::now();
    const auto progress = [&](bool last) {
        const int done = board.finished.load();
        const auto now = std::chrono::steady_clock::now();
        if (done == shown || (!last && !terminal && now - lastShown < std::chrono::seconds(1)))
            return;
        shown = done;
        lastShown = now;
        const std::string line = "soranowa-render: " + std::to_string(done) + "/" + std::to_string(total) +
                                 " 市町村" + (terminal && !last ? "\r" : "\n");
        [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
    };
    std::size_t running = children.size();
    while (running > 0) {
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, WNOHANG);
        if (pid > 0) {
            --running;
            if (WIFSIGNALED(status))
                Tell("--all-places: 作業のプロセスがシグナル " + std::to_string(WTERMSIG(status)) + " で止まりました");
            continue;
        }
        if (pid < 0)
            break;
        progress(false);
        std::this_thread::sleep_for(kProgressEvery);
    }
    progress(true);

    int failed = 0;
    for (int i = 0; i < total; ++i) {
        const unsigned char state = states[i].load();
        if (state == kWritten) {
            std::cout << all[static_cast<std::size_t>(i)].file.toStdString() << "\n";
            continue;
        }
        ++failed;
        // A worker that stopped mid-way leaves its place drawing, or never taken.
        if (state != kFailed)
            Tell(all[static_cast<std::size_t>(i)].name + ": 書き終わる前に作業が止まりました");
    }
    ::munmap(mapping, bytes);
    if (failed > 0) {
        Tell(std::to_string(total) + " 市町村のうち " + std::to_string(failed) + " を書けませんでした");
        return kExitFailed;
    }
    return 0;
}

} // namespace sn::cli
