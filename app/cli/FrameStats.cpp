/*
 * Times a run frame by frame and reports it as a tab-separated file and one line on standard
 * output. Within a frame the order is BeginFrame, Rendered, EndFrame: the first clears the drawing
 * times, the second adds to them, and the third turns them into a stored row and a printed one.
 * The rows are kept because percentiles need the whole run; the summary is worked out from them
 * when the object is destroyed.
 */
#include "app/cli/FrameStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace app {
namespace {
using Ms = std::chrono::duration<double, std::milli>;

// Taken during static initialisation, before main() runs: the nearest the process can get
// to its own launch without asking the system.
const FrameStats::Clock::time_point kLaunch = FrameStats::Clock::now();

// Play starts with the first frame of this scene; the frames before it are launch.
constexpr const char* kPlayScene = "Selection Scene";

double Milliseconds(FrameStats::Clock::duration d) { return Ms(d).count(); }

// System clock, not the steady clock of the durations: it can be compared with other programs'
// timestamps, but it may jump when the system time is set.
double WallClockSeconds() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

// Nearest-rank percentile of an ascending list.
double Percentile(const std::vector<double>& sorted, double p) {
    // With 10 values p50 has rank 5, index 4, and p95 has rank ceil(9.5) = 10, the last value. The
    // clamp keeps a rank of 0 from wrapping around in the subtraction.
    if (sorted.empty()) return 0;
    size_t rank = size_t(std::ceil(p * double(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}
}  // namespace

FrameStats::Clock::time_point FrameStats::LaunchTime() { return kLaunch; }

std::unique_ptr<FrameStats> FrameStats::Open(const std::string& file, std::string* error) {
    FILE* out = std::fopen(file.c_str(), "w");
    if (!out) {
        if (error) *error = "cannot write the frame statistics to \"" + file + "\": " + std::strerror(errno);
        return nullptr;
    }
    std::fputs("# sketchory frame statistics: milliseconds of work per frame\n"
               "frame\tsince_launch_ms\tclock_s\tupdate_ms\trender_ms\tpresent_ms\twork_ms\tpointer\tscene\tswap_ms\n",
               out);
    std::setvbuf(out, nullptr, _IOLBF, 1 << 16);  // whole rows, so a reader following the file sees each frame
    return std::unique_ptr<FrameStats>(new FrameStats(out, file));
}

// Room for 16384 rows, about four and a half minutes at 60 frames a second, so that until then no
// push_back has to reallocate inside a measured frame.
FrameStats::FrameStats(FILE* o, std::string f) : out(o), file(std::move(f)) { rows.reserve(1 << 14); }

// The summary still prints to `out`, so the file is closed last.
FrameStats::~FrameStats() {
    WriteSummary();
    std::fclose(out);
}

void FrameStats::BeginFrame() {
    frameStart = Clock::now();
    render = present = swap = {};
}

// Adds instead of assigning, so that several draws within one frame are summed.
void FrameStats::Rendered(Clock::duration buildFrame, Clock::duration presentTime, Clock::duration swapTime) {
    render += buildFrame;
    present += presentTime;
    swap += swapTime;
}

void FrameStats::EndFrame(const char* pointer, const std::string& scene) {
    Clock::time_point end = Clock::now();
    double total = Milliseconds(end - frameStart);
    // Update is what remains of the frame after the measured parts: 10 ms in total with 2 of
    // render, 3 of present and 1 of swap leaves 4. The floor of 0 covers a remainder that comes
    // out negative.
    Row row{std::max(0.0, total - Milliseconds(render) - Milliseconds(present) - Milliseconds(swap)),
            Milliseconds(render), Milliseconds(present), Milliseconds(swap)};
    rows.push_back(row);
    double sinceLaunch = Milliseconds(end - kLaunch);
    // A scene is entered only the first time it is seen, so the list keeps the order of appearance
    // and a return to a scene does not change its time.
    bool seen = std::any_of(firstFrameOfScene.begin(), firstFrameOfScene.end(),
                            [&](const auto& s) { return s.first == scene; });
    if (!seen) firstFrameOfScene.emplace_back(scene, sinceLaunch);
    // Runs after the push_back, so the size is this row's number counted from 1.
    if (!firstPlayRow && scene == kPlayScene) firstPlayRow = rows.size();
    std::fprintf(out, "%d\t%.3f\t%.6f\t%.3f\t%.3f\t%.3f\t%.3f\t%s\t%s\t%.3f\n", int(rows.size()), sinceLaunch,
                 WallClockSeconds(), row.update, row.render, row.present, row.Work(), pointer,
                 scene.empty() ? "-" : scene.c_str(), row.swap);
}

// Looks for the worst frames while the lists are still in frame order, then sorts them for the
// percentiles. On a tie the earlier frame counts as the worst.
void FrameStats::WriteSummary() {
    std::vector<double> work, update, renderMs, presentMs, swapMs;
    for (const Row& r : rows) {
        work.push_back(r.Work());
        update.push_back(r.update);
        renderMs.push_back(r.render);
        presentMs.push_back(r.present);
        swapMs.push_back(r.swap);
    }
    size_t worstFrame = 0;
    for (size_t i = 1; i < rows.size(); ++i)
        if (work[i] > work[worstFrame]) worstFrame = i;
    // The frames after the selection screen's first: firstPlayRow counts from 1, so as an
    // index it is the frame after that one.
    size_t worstInPlay = firstPlayRow;
    // If the selection scene first showed in row 5, firstPlayRow is 5, which as an index is the
    // sixth frame; the scan compares it with index 6 onwards. A firstPlayRow of 0 ends the loop at
    // once.
    for (size_t i = firstPlayRow + 1; firstPlayRow && i < rows.size(); ++i)
        if (work[i] > work[worstInPlay]) worstInPlay = i;
    // Also false when the selection scene's first frame was the last of the run, as the index then
    // equals rows.size().
    const bool played = firstPlayRow && worstInPlay < rows.size();
    const double worstInPlayMs = played ? work[worstInPlay] : 0.0;
    // After sorting, an index no longer names a frame, so worstFrame and worstInPlayMs must be
    // settled before this line.
    for (auto* list : {&work, &update, &renderMs, &presentMs, &swapMs}) std::sort(list->begin(), list->end());

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);  // ru_maxrss is in kilobytes on Linux
    double peakMb = double(usage.ru_maxrss) / 1024.0;

    std::fprintf(out, "# summary\nframes\t%zu\n", rows.size());
    std::fputs("#\tp50_ms\tp95_ms\tp99_ms\tworst_ms\n", out);
    const std::pair<const char*, const std::vector<double>*> columns[] = {
        {"work", &work}, {"update", &update}, {"render", &renderMs}, {"present", &presentMs}, {"swap", &swapMs}};
    for (const auto& [name, list] : columns)
        std::fprintf(out, "%s\t%.3f\t%.3f\t%.3f\t%.3f\n", name, Percentile(*list, 0.50), Percentile(*list, 0.95),
                     Percentile(*list, 0.99), list->empty() ? 0.0 : list->back());
    // The + 1 matches the frame column of the rows, which counts from 1; 0 means that there were
    // no frames.
    std::fprintf(out, "worst_frame\t%zu\n", rows.empty() ? 0 : worstFrame + 1);
    if (played) std::fprintf(out, "worst_after_selection\t%.3f\t%zu\n", worstInPlayMs, worstInPlay + 1);
    else std::fputs("worst_after_selection\tnone\n", out);
    std::fprintf(out, "peak_rss_mb\t%.1f\n", peakMb);
    for (const auto& [scene, ms] : firstFrameOfScene)
        std::fprintf(out, "first_frame_ms\t%.3f\t%s\n", ms, scene.empty() ? "-" : scene.c_str());

    std::string afterSelection;
    if (played) {
        char text[96];
        std::snprintf(text, sizeof text, "after the selection screen showed worst %.2f ms (frame %zu), ", worstInPlayMs,
                      worstInPlay + 1);
        afterSelection = text;
    }
    // The format has no space between %s and "peak" because afterSelection is either empty or ends
    // in its own comma and space.
    std::printf("frame stats: %zu frames, work p50 %.2f ms, p95 %.2f ms, p99 %.2f ms, worst %.2f ms (frame %zu), "
                "%speak memory %.0f MB; written to %s\n",
                rows.size(), Percentile(work, 0.50), Percentile(work, 0.95), Percentile(work, 0.99),
                work.empty() ? 0.0 : work.back(), rows.empty() ? 0 : worstFrame + 1, afterSelection.c_str(), peakMb,
                file.c_str());
}

}  // namespace app
