// The background writer of preference files: the frame that changed a value hands the
// file's new text over and goes on, instead of waiting for the disk (an atomic write
// syncs twice, which takes milliseconds and, on a busy disk, longer than a frame).
// One worker thread for the process; for each file only the newest text waiting is
// written. Not a general file queue: drawings have their own writer.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class PreferencesWriter {
public:
    static PreferencesWriter& Instance();

    // Queues `text` to replace `file` (atomically); a text of the same file still waiting
    // is dropped for it.
    void Post(const std::filesystem::path& file, std::string text);
    // Waits until no write of `file` is waiting or running.
    void Settle(const std::filesystem::path& file);
    // The error of the last finished background write of `file` that failed, taken once;
    // nullopt when it succeeded or was taken already. Does not wait.
    std::optional<std::string> TakeFailure(const std::filesystem::path& file);

    ~PreferencesWriter();  // finishes what is queued

private:
    PreferencesWriter();
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace engine
