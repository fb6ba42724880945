// Multicast callbacks. `Event<Args...>` carries arguments (scene notifications);
// `Broadcast` is the argument-free kind components join when enabled and leave when
// disabled. Joining or leaving while the event is being raised is safe: a listener that
// leaves is not called again, one that joins is called from the next raise on.
// Main thread only; not a message queue.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using ListenerId = uint64_t;

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    // Adds a listener; the id removes it again.
    ListenerId Join(Callback callback) {
        ListenerId id = ++lastId;
        listeners.push_back(std::make_shared<Entry>(Entry{id, std::move(callback), true}));
        return id;
    }

    // Removes a listener; unknown ids are ignored.
    void Leave(ListenerId id) {
        for (auto& e : listeners)
            if (e->id == id) e->live = false;
        if (raising == 0) Compact();
    }

    void Clear() {
        for (auto& e : listeners) e->live = false;
        if (raising == 0) Compact();
    }

    // Calls every listener that was joined before this call and is still joined.
    void Raise(Args... args) {
        ++raising;
        auto snapshot = listeners;  // shared entries: a Leave during the raise is seen
        for (auto& e : snapshot)
            if (e->live) e->callback(args...);
        if (--raising == 0) Compact();
    }

    size_t ListenerCount() const {
        return size_t(std::count_if(listeners.begin(), listeners.end(), [](auto& e) { return e->live; }));
    }

private:
    struct Entry {
        ListenerId id;
        Callback callback;
        bool live;
    };
    void Compact() {
        std::erase_if(listeners, [](auto& e) { return !e->live; });
    }
    std::vector<std::shared_ptr<Entry>> listeners;
    ListenerId lastId = 0;
    int raising = 0;
};

using Broadcast = Event<>;

}  // namespace engine
