// The "events" and "animations" sections of a skeleton file.
// Names are checked against the bones, slots, skins and events read before them.
#include "skeleton/AnimationJson.h"

#include <algorithm>

#include "skeleton/Animation.h"
#include "skeleton/JsonFields.h"
#include "skeleton/Skin.h"

namespace skeleton::json {
namespace {
using Json = nlohmann::json;

// Turns the events and animations sections of a skeleton file into EventData and Animation objects
// stored in `data`. ReadEvents has to run first, because animation events look their definitions
// up there. ReadAnimations hands one `lastTime` through the bone, slot and event readers, which
// raise it to their latest key, and then fills in or checks the duration against it. Bone and slot
// timelines share ReadKeys, which checks the times and leaves the rest of a key to a callback. A
// failed check leaves by exception.
std::string Seconds(float t) {
    std::string s = std::to_string(t);
    // std::to_string writes six decimals, so only zeros behind the point are erased: 1.500000
    // becomes 1.5, and 10.000000 becomes "10.", whose point is dropped next.
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

// A missing curve and "linear" both give the default Curve. A value of no accepted form, such as
// an array of three numbers, falls through to the Fail at the bottom.
Curve ReadCurve(const Fields& f) {
    Curve c;
    const Json* v = f.Get("curve");
    if (!v) return c;
    if (v->is_string() && *v == "linear") return c;
    if (v->is_string() && *v == "stepped") {
        c.kind = Curve::Kind::Stepped;
        return c;
    }
    if (v->is_array()) {
        std::vector<float> p = f.Floats("curve");
        // The size is tested first, so the indexes are valid. Only the x values are limited, which
        // keeps time from running backwards along the curve; y may overshoot. [0.3, -0.5, 0.7,
        // 1.5] passes, [0.3, 0, 1.2, 1] fails on p[2].
        if (p.size() == 4 && p[0] >= 0 && p[0] <= 1 && p[2] >= 0 && p[2] <= 1) {
            c.kind = Curve::Kind::Bezier;
            std::copy(p.begin(), p.end(), c.bezier.begin());
            return c;
        }
    }
    f.Fail("\"curve\" must be \"linear\", \"stepped\" or [x1, y1, x2, y2] with x1 and x2 in 0..1");
}

// Reads one key list; `read` fills a key from its fields. Times must not go back.
template <class Key, class ReadKey>
std::vector<Key> ReadKeys(const Json& list, const std::string& where, const char* what,
                          std::initializer_list<std::string_view> keys, ReadKey read, float& lastTime) {
    std::vector<Key> out;
    for (size_t i = 0; i < list.size(); ++i) {
        Fields f(list[i], where + ": " + what + " key " + std::to_string(i), keys);
        float time = f.RequiredFloat("time");
        if (time < 0) f.Fail("\"time\" must not be negative");
        // Equal times pass: 0, 0.5, 0.5 is accepted, while 0, 0.5, 0.4 fails. The first key has
        // nothing to be compared with.
        if (!out.empty() && time < out.back().time)
            f.Fail("time " + Seconds(time) + " comes before the previous key's " + Seconds(out.back().time));
        out.push_back(read(f, time));
        // A running maximum over all lists of the animation, so a shorter list read later cannot
        // lower it.
        lastTime = std::max(lastTime, time);
    }
    return out;
}

void ReadBoneTimelines(const Json& list, SkeletonData& data, Animation& anim, float scale, const std::string& where,
                       float& lastTime) {
    std::vector<int> seen;
    for (size_t i = 0; i < list.size(); ++i) {
        static const std::initializer_list<std::string_view> keys = {"bone", "rotate", "translate", "scale"};
        // Read ahead of the other fields so that later messages can quote the bone instead of its
        // place in the array.
        std::string boneName = Fields::NameOf(list[i], where + ": bones[" + std::to_string(i) + "]", "bone");
        Fields f(list[i], where + ": bone " + Quote(boneName), keys);
        int bone = data.FindBoneIndex(boneName);
        if (bone < 0) throw JsonError{where + ": unknown bone " + Quote(boneName)};
        // Compared by bone index. A second entry for the same bone could otherwise add a second
        // timeline for the same property.
        if (std::find(seen.begin(), seen.end(), bone) != seen.end()) f.Fail("is listed twice");
        seen.push_back(bone);
        struct Property {
            const char* key;
            BoneProperty property;
            float fallback, unit;
        };
        // A coordinate left out becomes 0 for translate and 1 for scale. `unit` converts lengths
        // only: with a file scale of 0.01, a translate x of 50 is stored as 0.5, while a scale x
        // of 2 stays 2.
        for (const Property& p : {Property{"rotate", BoneProperty::Rotate, 0, 1}, Property{"translate", BoneProperty::Translate, 0, scale},
                                  Property{"scale", BoneProperty::Scale, 1, 1}}) {
            if (!f.Has(p.key)) continue;
            auto t = std::make_unique<BoneTimeline>(p.property, bone);
            bool rotate = p.property == BoneProperty::Rotate;
            auto readKey = [&](const Fields& k, float time) {
                // Rotation keeps its angle in x and leaves y at 0, so all three properties fit the
                // same Key type.
                glm::vec2 v = rotate ? glm::vec2(k.Float("angle", 0), 0)
                                     : glm::vec2(k.Float("x", p.fallback) * p.unit, k.Float("y", p.fallback) * p.unit);
                return BoneTimeline::Key{time, v, ReadCurve(k)};
            };
            if (rotate)
                t->keys = ReadKeys<BoneTimeline::Key>(f.Array(p.key, true), f.Where(), p.key, {"time", "angle", "curve"}, readKey, lastTime);
            else
                t->keys = ReadKeys<BoneTimeline::Key>(f.Array(p.key, true), f.Where(), p.key, {"time", "x", "y", "curve"}, readKey, lastTime);
            // An empty list adds no timeline, just as if the property had been left out.
            if (!t->keys.empty()) anim.timelines.push_back(std::move(t));
        }
    }
}

void ReadSlotTimelines(const Json& list, SkeletonData& data, Animation& anim, const std::string& where, float& lastTime) {
    std::vector<int> seen;
    for (size_t i = 0; i < list.size(); ++i) {
        static const std::initializer_list<std::string_view> keys = {"slot", "attachment", "color"};
        std::string slotName = Fields::NameOf(list[i], where + ": slots[" + std::to_string(i) + "]", "slot");
        Fields f(list[i], where + ": slot " + Quote(slotName), keys);
        int slot = data.FindSlotIndex(slotName);
        if (slot < 0) throw JsonError{where + ": unknown slot " + Quote(slotName)};
        if (std::find(seen.begin(), seen.end(), slot) != seen.end()) f.Fail("is listed twice");
        seen.push_back(slot);
        if (f.Has("attachment")) {
            auto t = std::make_unique<SlotAttachmentTimeline>(slot);
            t->keys = ReadKeys<SlotAttachmentTimeline::Key>(
                f.Array("attachment", true), f.Where(), "attachment", {"time", "name"},
                [&](const Fields& k, float time) {
                    // Absent and null differ: null is passed on as a key without a name, while a
                    // key that lacks the field altogether is refused.
                    if (!k.Has("name")) k.Fail("\"name\" is missing (null empties the slot)");
                    auto name = k.NullableString("name");
                    if (name && !AnySkinHas(data, slot, *name)) k.Fail(Quote(*name) + " is in no skin of this slot");
                    return SlotAttachmentTimeline::Key{time, name};
                },
                lastTime);
            if (!t->keys.empty()) anim.timelines.push_back(std::move(t));
        }
        if (f.Has("color")) {
            auto t = std::make_unique<SlotColorTimeline>(slot);
            t->keys = ReadKeys<SlotColorTimeline::Key>(
                f.Array("color", true), f.Where(), "color", {"time", "color", "curve"},
                [&](const Fields& k, float time) {
                    // Needed because the Color call below passes white as its default, which would
                    // hide a forgotten color.
                    if (!k.Has("color")) k.Fail("\"color\" is missing");
                    return SlotColorTimeline::Key{time, k.Color("color", glm::vec4(1.0f)), ReadCurve(k)};
                },
                lastTime);
            if (!t->keys.empty()) anim.timelines.push_back(std::move(t));
        }
    }
}

void ReadAnimationEvents(const Json& list, const SkeletonData& data, Animation& anim, const std::string& where, float& lastTime) {
    for (size_t i = 0; i < list.size(); ++i) {
        Fields f(list[i], where + ": events[" + std::to_string(i) + "]", {"time", "name", "int", "float", "string"});
        std::string name = f.RequiredName("name");
        const EventData* def = data.FindEvent(name);
        if (!def) f.Fail("unknown event " + Quote(name));
        float time = f.RequiredFloat("time");
        if (time < 0) f.Fail("\"time\" must not be negative");
        Event e;
        e.data = def;
        e.time = time;
        // Values left out come from the definition: if that has an int of 3, an entry without
        // "int" carries 3 and one with 7 carries 7.
        e.intValue = f.Int("int", def->intValue, INT32_MIN, INT32_MAX);
        e.floatValue = f.Float("float", def->floatValue);
        e.stringValue = f.String("string", def->stringValue);
        anim.events.push_back(std::move(e));
        lastTime = std::max(lastTime, time);
    }
    // The file may list events in any order, but AnimationState::Advance reports them in list
    // order, so they are sorted here. Equal times keep their file order: a at 0.5, b at 0.2, c at
    // 0.5 becomes b, a, c.
    std::stable_sort(anim.events.begin(), anim.events.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
}
}  // namespace

bool AnySkinHas(const SkeletonData& data, int slotIndex, const std::string& name) {
    for (const auto& skin : data.skins)
        if (skin->GetAttachment(slotIndex, name)) return true;
    return false;
}

void ReadEvents(const Json& events, SkeletonData& data, const std::string& file) {
    for (size_t i = 0; i < events.size(); ++i) {
        static const std::initializer_list<std::string_view> keys = {"name", "int", "float", "string"};
        std::string name = Fields::NameOf(events[i], file + ": events[" + std::to_string(i) + "]", "name");
        Fields f(events[i], file + ": event " + Quote(name), keys);
        // Looks among the events stored so far, so the second of two equal names fails.
        if (data.FindEvent(name)) f.Fail("is defined twice");
        auto e = std::make_unique<EventData>();
        e->name = name;
        e->intValue = f.Int("int", 0, INT32_MIN, INT32_MAX);
        e->floatValue = f.Float("float", 0);
        e->stringValue = f.String("string");
        data.events.push_back(std::move(e));
    }
}

void ReadAnimations(const Json& animations, SkeletonData& data, float scale, const std::string& file) {
    for (size_t i = 0; i < animations.size(); ++i) {
        static const std::initializer_list<std::string_view> keys = {"name", "duration", "bones", "slots", "events"};
        std::string name = Fields::NameOf(animations[i], file + ": animations[" + std::to_string(i) + "]", "name");
        Fields f(animations[i], file + ": animation " + Quote(name), keys);
        if (data.FindAnimation(name)) f.Fail("is defined twice");
        auto anim = std::make_unique<Animation>(name);
        float lastTime = 0;
        ReadBoneTimelines(f.Array("bones", false), data, *anim, scale, f.Where(), lastTime);
        ReadSlotTimelines(f.Array("slots", false), data, *anim, f.Where(), lastTime);
        ReadAnimationEvents(f.Array("events", false), data, *anim, f.Where(), lastTime);
        // Without a duration the animation ends at its last key or event. If that lies at 2, a
        // duration of 3 adds a second after it and 1.8 fails. With no keys at all the default is
        // 0, a case AnimationState handles separately.
        anim->duration = f.Float("duration", lastTime);
        if (anim->duration < lastTime)
            f.Fail("\"duration\" " + Seconds(anim->duration) + " ends before its last key at " + Seconds(lastTime));
        // Added only after all checks, so an animation that fails never reaches `data`, though
        // those read before it stay.
        data.animations.push_back(std::move(anim));
    }
}

}  // namespace skeleton::json
