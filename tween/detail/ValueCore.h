// A tween of one value type through a getter and a setter. Internal: made by To.h and the
// shortcuts. Angles is the Euler-degree flavour of glm::vec3: a start read through the
// getter is moved by whole turns, per component, to lie within 180 degrees of the end.
#pragma once
#include <functional>
#include <utility>

#include "tween/detail/TweenCore.h"

namespace tween::detail {

template <class T>
T Mix(const T& a, const T& b, float e) {
    // Exact at both ends: e = 0 gives a, e = 1 gives b, without a - b rounding.
    return a * (1.0f - e) + b * e;
}

inline float NearestTurn(float start, float end) {
    while (end - start > 180.0f) start += 360.0f;
    while (end - start < -180.0f) start -= 360.0f;
    return start;
}

template <class T, bool Angles = false>
class ValueCore final : public TweenCore {
public:
    ValueCore(std::function<T()> getter, std::function<void(T)> setter, T end, float duration)
        : TweenCore(duration), getter(std::move(getter)), setter(std::move(setter)), given(end) {}

    bool SetFrom(const AnyValue& value) override {
        const T* v = std::get_if<T>(&value);
        if (!v) return false;
        start = *v;
        hasFrom = true;
        if (setter && TargetAlive()) setter(start);
        return true;
    }

protected:
    void Capture() override {
        if (!hasFrom && getter && TargetAlive()) start = getter();
        end = relative ? start + given : given;
        change = end - start;
        if constexpr (Angles) {
            // Read angles are only one of many spellings of the rotation; explicit starts
            // and relative turns are meant literally.
            if (!hasFrom && !relative) {
                for (int i = 0; i < 3; ++i) start[i] = NearestTurn(start[i], end[i]);
                change = end - start;
            }
        }
    }

    void Show(long long loop, float e) override {
        if (!setter) return;
        if (loopType != LoopType::Incremental) setter(Mix(start, end, e));
        else setter(Mix(Base(loop), Base(loop + 1), e));
    }

    void Release() override {
        getter = nullptr;
        setter = nullptr;
    }

private:
    // Where loop k of an Incremental tween starts; the first two are exact.
    T Base(long long k) const {
        if (k == 0) return start;
        if (k == 1) return end;
        return start + change * float(k);
    }

    std::function<T()> getter;
    std::function<void(T)> setter;
    T given;
    T start{};
    T end{};
    T change{};
    bool hasFrom = false;
};

}  // namespace tween::detail
