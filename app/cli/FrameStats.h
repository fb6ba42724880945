// `--stats FILE`: how long each frame worked, written as the game runs, and a summary
// (percentiles, the worst frame, peak memory) when it ends. Work is measured on the
// steady clock: update is everything the frame did outside drawing (events, components,
// routines, tweens, scene loads), render is building the frame's draw list and present is
// the platform drawing it. Swap, apart from the work, is the hand-over to the display (in
// a window: SDL_RenderPresent, where the renderer finishes drawing and, with vsync, waits
// for the display's refresh); a frame lasts its work plus its swap.
//
// The summary gives the worst frame twice: over the whole run, and over the frames after
// the selection screen first showed (launch aside: the window's set-up, the first scene).
//
// Each row also carries the wall clock at the frame's end, so an outside script that
// timestamps its input (the real-window test) can line its events up with frames.
#pragma once
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace app {

class FrameStats {
public:
    using Clock = std::chrono::steady_clock;

    // Null (and *error set) when the file cannot be written.
    static std::unique_ptr<FrameStats> Open(const std::string& file, std::string* error);
    ~FrameStats();  // writes the summary
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;

    // The time the game started, taken as early as the process can (see FrameStats.cpp).
    static Clock::time_point LaunchTime();

    void BeginFrame();
    void Rendered(Clock::duration buildFrame, Clock::duration present, Clock::duration swap = {});
    // `pointer`: "down", "held", "up" or "-" for this frame's pointer; `scene` the active scene.
    void EndFrame(const char* pointer, const std::string& scene);

    int Frames() const { return int(rows.size()); }

private:
    FrameStats(FILE* out, std::string file);
    void WriteSummary();

    struct Row {
        double update, render, present, swap;  // milliseconds
        double Work() const { return update + render + present; }
    };
    FILE* out;
    std::string file;
    std::vector<Row> rows;
    std::vector<std::pair<std::string, double>> firstFrameOfScene;  // since launch, ms
    size_t firstPlayRow = 0;  // the row of the selection screen's first frame, + 1; 0 before it
    Clock::time_point frameStart{};
    Clock::duration render{}, present{}, swap{};
};

}  // namespace app
