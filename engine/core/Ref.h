// A non-owning reference to an object or component that knows when its target has been
// destroyed (the engine owns every object; game code keeps Refs or plain pointers it
// re-checks). Get() is null once the target is gone.
#pragma once
#include <memory>

namespace engine {

// Shared by an object or component and every Ref to it; cleared when it is destroyed.
using LifeToken = std::shared_ptr<bool>;

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }

    void Reset(T* target = nullptr) {
        ptr = target;
        token = target ? target->Life() : LifeToken{};
    }
    T* Get() const { return (ptr && token && *token) ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }

private:
    T* ptr = nullptr;
    LifeToken token;
};

}  // namespace engine
