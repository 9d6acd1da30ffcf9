#pragma once
#include <functional>
#include <future>
#include <optional>
#include <string>

namespace kw {

// Delivers asset completions on the main thread: a posted step runs in the input phase of the
// next frame (a step posted while steps run waits for the frame after). File reads may run on a
// worker thread; the step that needs the bytes waits for them, so completion timing never
// depends on the disk.
class AsyncQueue {
public:
    static void Post(std::function<void()> step);
    static size_t Pending();
    // Drops every pending step without running it.
    static void Clear();
    // Runs the steps posted before this call (the frame hook calls it).
    static void RunPending();

    // The whole file, read on a worker thread; nothing when it cannot be read.
    static std::shared_future<std::optional<std::string>> ReadFileAsync(const std::string& path);
    static std::optional<std::string> ReadFile(const std::string& path);
};

}  // namespace kw
