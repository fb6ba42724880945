// The background writer: one job at a time in queue order, a later job for the same
// files replacing one not yet begun, waiting for one file or for everything, and a
// failing job not stopping the writer.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <map>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"
#include "game/painting/DrawingWriter.h"

using namespace Quillby::Sketchory;

TEST(DrawingWriterTest, OrderReplacementAndWaits) {
    DrawingWriter writer;
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    std::mutex m;
    std::vector<std::string> ran;
    auto job = [&](std::string name) {
        return [&, name] {
            std::lock_guard lock(m);
            ran.push_back(name);
        };
    };
    writer.Submit({"/d/other.png"}, [open] { open.wait(); });  // holds the worker
    writer.Submit({"/d/a.png", "/d/a.dat"}, job("a1"));
    writer.Submit({"/d/b.png"}, job("b"));
    writer.Submit({"/d/a.dat", "/d/./a.png"}, job("a2"));  // same files: replaces a1 in its place
    EXPECT_EQ(writer.ReplacedCount(), 1u);
    EXPECT_EQ(writer.PendingCount(), 3u);

    std::atomic<bool> waited{false};
    std::thread reader([&] {
        writer.WaitFor("/d/a.png");
        waited = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(waited) << "the reader waits while a write of its file is queued";
    gate.set_value();
    reader.join();
    {
        std::lock_guard lock(m);
        ASSERT_FALSE(ran.empty());
        EXPECT_EQ(ran.front(), "a2") << "the later save ran, the earlier one never did";
    }
    writer.WaitAll();
    EXPECT_EQ(ran, (std::vector<std::string>{"a2", "b"}));
    EXPECT_EQ(writer.PendingCount(), 0u);
    writer.WaitFor("/d/nothing.png");  // nothing pending: returns at once
}

TEST(DrawingWriterTest, AFailingJobIsLoggedAndTheNextOneRuns) {
    engine::LogCapture log;
    bool second = false;
    {
        DrawingWriter writer;
        writer.Submit({"/d/x.png"}, [] { throw std::runtime_error("disk full"); });
        writer.Submit({"/d/y.png"}, [&] { second = true; });
    }  // the destructor finishes the queue
    EXPECT_TRUE(second);
    EXPECT_TRUE(log.Contains("drawing write failed: disk full"));
}

TEST(DrawingWriterTest, ALaterSaveOfAFileWinsOverOverlappingQueuedOnes) {
    // Each row queues saves behind a held worker; every file must end with the content of
    // the last save that wrote it.
    struct Save {
        std::vector<std::filesystem::path> files;
        std::string content;
    };
    struct Row {
        const char* what;
        std::vector<Save> saves;
        std::map<std::string, std::string> expected;
    };
    const Row rows[] = {
        {"a, a+b, a", {{{"/d/a"}, "1"}, {{"/d/a", "/d/b"}, "2"}, {{"/d/a"}, "3"}}, {{"/d/a", "3"}, {"/d/b", "2"}}},
        {"a+b, a, a+b", {{{"/d/a", "/d/b"}, "1"}, {{"/d/a"}, "2"}, {{"/d/a", "/d/b"}, "3"}}, {{"/d/a", "3"}, {"/d/b", "3"}}},
        {"a, b+c, a+b", {{{"/d/a"}, "1"}, {{"/d/b", "/d/c"}, "2"}, {{"/d/a", "/d/b"}, "3"}},
         {{"/d/a", "3"}, {"/d/b", "3"}, {"/d/c", "2"}}},
        {"a+b, b, a", {{{"/d/a", "/d/b"}, "1"}, {{"/d/b"}, "2"}, {{"/d/a"}, "3"}}, {{"/d/a", "3"}, {"/d/b", "2"}}},
    };
    for (const Row& row : rows) {
        DrawingWriter writer;
        std::promise<void> gate;
        std::shared_future<void> open = gate.get_future().share();
        std::mutex m;
        std::map<std::string, std::string> disk;
        writer.Submit({"/d/other"}, [open] { open.wait(); });
        for (const Save& s : row.saves)
            writer.Submit(s.files, [&, s] {
                std::lock_guard lock(m);
                for (const auto& f : s.files) disk[f.string()] = s.content;
            });
        gate.set_value();
        writer.WaitAll();
        EXPECT_EQ(disk, row.expected) << row.what;
    }
}
