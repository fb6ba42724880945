// Key tables per animation and role. Times are seconds; every loop ends where it began.
#include "content/tools/AnimationPresets.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace content {
namespace {
using Json = nlohmann::ordered_json;

// x1, y1, x2, y2 of a cubic Bezier, the usual ease-in-out: slow at both keys, fastest halfway. Its
// symmetry puts a value exactly midway between two keys at half their time, which keeps mirrored
// motions in step.
const Json kEase = Json::array({0.42, 0, 0.58, 1});

// Plain aggregate, so the presets can write keys as bare braces. For a rotation `{0.4, 70}` is
// enough; a scale needs both factors, since an omitted `b` means 0 and would flatten the part.
struct Key {
    double time;
    double a;        // angle, or x
    double b = 0;    // y
    // True leaves out the easing from this key to the next, for motion that must keep a constant
    // speed.
    bool linear = false;
};

// One animated property of one bone. `property` becomes the JSON field name in MakeAnimation, so a
// role may return at most one track per property: a second "rotate" would replace the first.
struct Track {
    const char* property;  // "rotate", "translate", "scale"
    std::vector<Key> keys;
};

// Turns a track into its JSON array, in the order given: nothing is sorted, so presets must list
// their keys by rising time. Times are rounded to milliseconds, angles to hundredths, x and y to
// thousandths; a key at 2/3 s is written as 0.667.
Json Keys(const Track& t) {
    Json out = Json::array();
    const bool rotate = std::string(t.property) == "rotate";
    for (size_t i = 0; i < t.keys.size(); ++i) {
        const Key& k = t.keys[i];
        Json key = {{"time", std::round(k.time * 1000) / 1000}};
        if (rotate) {
            key["angle"] = std::round(k.a * 100) / 100;
        } else {
            key["x"] = std::round(k.a * 1000) / 1000;
            key["y"] = std::round(k.b * 1000) / 1000;
        }
        // The curve belongs to the stretch that starts at this key, so the last key never carries
        // one.
        if (!k.linear && i + 1 < t.keys.size()) key["curve"] = kEase;
        out.push_back(std::move(key));
    }
    return out;
}

// A rotation swinging between +a and -a `cycles` times, keyed at quarter periods; a
// `phase` of 0.25 starts a quarter period later (at the peak instead of the middle).
Track Swing(double duration, double amplitude, int cycles, double phase = 0) {
    static const double shape[4] = {0, 1, 0, -1};
    // Only whole quarters count: 0.25 gives 1, and 0.3 is cut down to 1 as well. A negative phase
    // would index before the table.
    const int shift = int(phase * 4);
    Track t{"rotate", {}};
    const int steps = cycles * 4;
    // Swing(2, 4, 1) gives 0, 4, 0, -4, 0 at 0, 0.5, 1, 1.5 and 2 s; with phase 0.25 it gives 4,
    // 0, -4, 0, 4. The step count is a multiple of four, so the last key repeats the first.
    // `cycles` must be at least 1, because it ends up in the divisor.
    for (int i = 0; i <= steps; ++i) t.keys.push_back({duration * i / steps, amplitude * shape[(i + shift) % 4]});
    return t;
}

// A steady rotation in three equal linear steps: -720 over 2 s is keyed 0, -240, -480, -720.
// Angles add up and are not wrapped at 360. The loop closes without a jump only for whole turns,
// so `degrees` has to be a multiple of 360.
Track Turn(double duration, double degrees) {
    Track t{"rotate", {}};
    for (int i = 0; i <= 3; ++i) t.keys.push_back({duration * i / 3, degrees * i / 3, 0, true});
    return t;
}

Track Rotate(std::vector<Key> keys) { return {"rotate", std::move(keys)}; }
Track Translate(std::vector<Key> keys) { return {"translate", std::move(keys)}; }
Track Scale(std::vector<Key> keys) { return {"scale", std::move(keys)}; }

// Sideways direction of a role: +1 for parts on the right of the picture, -1 on the left.
double Side(const std::string& role) { return (role == "armL" || role == "wingL") ? -1 : 1; }

using RoleTracks = std::function<std::vector<Track>(const std::string& role, double s, int arms)>;

// `duration` is written to the output as it stands, while each track function has its own times.
// The two must agree, so changing an animation's length means editing both.
struct Preset {
    double duration;
    RoleTracks tracks;
};

// The breathing loop. Amplitudes grow with `s`, but the body's stretch, the propeller and the
// sparkle are fixed and move even at `s` = 0. Roles without a branch, such as the legs, return an
// empty list and MakeAnimation leaves those bones out.
std::vector<Track> Idle(const std::string& role, double s, int) {
    const double d = 2.0;
    if (role == "body") return {Translate({{0, 0, 0}, {1, 0, 5 * s}, {2, 0, 0}}), Scale({{0, 1, 1}, {1, 0.985, 1.025}, {2, 1, 1}})};
    if (role == "head") return {Swing(d, 4 * s, 1)};
    if (role == "armL" || role == "armR") return {Swing(d, 5 * s * Side(role), 1)};
    if (role == "tail") return {Swing(d, 12 * s, 1)};
    if (role == "wingL" || role == "wingR") return {Swing(d, 8 * s * Side(role), 2)};
    // The quarter phase sets these off from the head: they are at their peak when it passes the
    // middle, and in the middle when it peaks at 0.5 s.
    if (role == "antenna" || role == "ear") return {Swing(d, 7 * s, 1, 0.25)};
    if (role == "fin") return {Swing(d, 10 * s, 2)};
    if (role == "sign") return {Swing(d, 4 * s, 1, 0.25)};
    if (role == "propeller") return {Turn(d, -720)};
    if (role == "sparkle") return {Scale({{0, 1, 1}, {1, 1.15, 1.15}, {2, 1, 1}})};
    return {};
}

std::vector<Track> Walk(const std::string& role, double s, int) {
    const double d = 0.8;
    // Two bounces per cycle, one for each step. The body is highest at 0.2 and 0.6 s, when the
    // eased legs pass through the middle, and lowest when they are spread furthest at 0, 0.4 and
    // 0.8 s.
    if (role == "body")
        return {Translate({{0, 0, 0}, {0.2, 0, 10 * s}, {0.4, 0, 0}, {0.6, 0, 10 * s}, {0.8, 0, 0}}), Swing(d, 2 * s, 1)};
    if (role == "legA") return {Rotate({{0, -20 * s}, {0.4, 20 * s}, {0.8, -20 * s}})};
    if (role == "legB") return {Rotate({{0, 20 * s}, {0.4, -20 * s}, {0.8, 20 * s}})};
    // The signs are written out instead of using Side, because the arms swing in opposition: armL
    // runs against legA, armR against legB.
    if (role == "armL") return {Rotate({{0, 15 * s}, {0.4, -15 * s}, {0.8, 15 * s}})};
    if (role == "armR") return {Rotate({{0, -15 * s}, {0.4, 15 * s}, {0.8, -15 * s}})};
    if (role == "head") return {Swing(d, 3 * s, 2, 0.25)};
    if (role == "tail") return {Swing(d, 15 * s, 1)};
    if (role == "wingL" || role == "wingR") return {Swing(d, 22 * s * Side(role), 2)};
    if (role == "antenna" || role == "ear") return {Swing(d, 10 * s, 2, 0.25)};
    if (role == "fin") return {Swing(d, 18 * s, 2)};
    if (role == "sign") return {Swing(d, 6 * s, 1)};
    if (role == "wheel") return {Turn(d, -360)};
    if (role == "propeller") return {Turn(d, -720)};
    if (role == "sparkle") return {Scale({{0, 1, 1}, {0.4, 1.2, 1.2}, {0.8, 1, 1}})};
    return {};
}

std::vector<Track> Jump(const std::string& role, double s, int) {
    // The root carries the whole path: a dip of 12 that ignores `s`, the top at 0.45 s, the
    // landing at 0.8 s and a rest until 1.0 s. Other roles are timed to these moments, so move
    // them together.
    if (role == "root")
        return {Translate({{0, 0, 0}, {0.15, 0, -12}, {0.45, 0, 150 * s}, {0.8, 0, 0}, {1.0, 0, 0}})};
    // Squashed during the dip at 0.15 s, stretched on the way up at 0.35 s, and squashed again at
    // 0.82 s, just after the landing. Wide goes with low and narrow with tall, which keeps the
    // apparent volume about the same.
    if (role == "body")
        return {Scale({{0, 1, 1}, {0.15, 1.08, 0.9}, {0.35, 0.95, 1.07}, {0.6, 1, 1}, {0.82, 1.06, 0.94}, {1.0, 1, 1}})};
    if (role == "armL" || role == "armR") return {Rotate({{0, 0}, {0.4, 70 * s * Side(role)}, {0.8, 0}, {1.0, 0}})};
    if (role == "legA") return {Rotate({{0, 0}, {0.4, 15 * s}, {0.8, 0}, {1.0, 0}})};
    if (role == "legB") return {Rotate({{0, 0}, {0.4, -15 * s}, {0.8, 0}, {1.0, 0}})};
    if (role == "head") return {Rotate({{0, 0}, {0.15, -4 * s}, {0.45, 6 * s}, {0.8, 0}, {1.0, 0}})};
    if (role == "tail") return {Rotate({{0, 0}, {0.45, 25 * s}, {0.8, 0}, {1.0, 0}})};
    if (role == "wingL" || role == "wingR") return {Swing(1.0, 28 * s * Side(role), 3)};
    if (role == "antenna" || role == "ear") return {Rotate({{0, 0}, {0.45, -15 * s}, {0.8, 8 * s}, {1.0, 0}})};
    if (role == "fin") return {Swing(1.0, 20 * s, 2)};
    if (role == "sign") return {Rotate({{0, 0}, {0.45, 8 * s}, {1.0, 0}})};
    if (role == "wheel") return {Turn(1.0, -360)};
    if (role == "propeller") return {Turn(1.0, -1080)};
    if (role == "sparkle") return {Scale({{0, 1, 1}, {0.45, 1.4, 1.4}, {1.0, 1, 1}})};
    return {};
}

// `arms`: bit 1 a right arm, bit 2 a left arm.
std::vector<Track> Wave(const std::string& role, double s, int arms) {
    const double d = 1.4;
    // Every bone is told about the arms of the whole character, as its own motion depends on them.
    // With `arms` = 2 there is only a left arm, so armL takes the wave; with 3 it goes to armR.
    const bool hasAnyArm = arms != 0, hasRightArm = (arms & 1) != 0;
    // The right arm waves; a character with only a left arm waves that one.
    if (role == "armR" || (role == "armL" && !hasRightArm)) {
        // Mirrors the wave for the left side: at `s` = 1 armR swings between 115 and 85, a lone
        // armL between -115 and -85.
        const double k = s * Side(role);
        return {Rotate({{0, 0}, {0.3, 115 * k}, {0.5, 85 * k}, {0.7, 115 * k}, {0.9, 85 * k}, {1.1, 115 * k}, {1.4, 0}})};
    }
    // Reached only when a right arm exists, since a lone left arm has returned above; this one
    // just sways gently.
    if (role == "armL") return {Swing(d, -6 * s, 1)};
    // Without arms, whatever else the character has waves instead.
    if (!hasAnyArm && (role == "tail" || role == "fin" || role == "wingR"))
        return {Rotate({{0, 0}, {0.3, 30 * s * Side(role)}, {0.55, -10 * s * Side(role)}, {0.8, 30 * s * Side(role)},
                        {1.05, -10 * s * Side(role)}, {1.4, 0}})};
    if (!hasAnyArm && (role == "ear" || role == "antenna" || role == "sign"))
        return {Rotate({{0, 0}, {0.35, 20 * s}, {0.7, -20 * s}, {1.05, 20 * s}, {1.4, 0}})};
    if (role == "wingL") return {Swing(d, 10 * s * Side(role), 2)};
    // The same angle at 0.3 and 1.1 s holds the tilt for as long as the arm is waving.
    if (role == "head") return {Rotate({{0, 0}, {0.3, 7 * s}, {1.1, 7 * s}, {1.4, 0}})};
    if (role == "body") return {Rotate({{0, 0}, {0.3, -3 * s}, {1.1, -3 * s}, {1.4, 0}})};
    if (role == "propeller") return {Turn(d, -720)};
    if (role == "sparkle") return {Scale({{0, 1, 1}, {0.7, 1.25, 1.25}, {1.4, 1, 1}})};
    return {};
}

std::vector<Track> Dance(const std::string& role, double s, int) {
    const double d = 1.6;
    if (role == "body") {
        std::vector<Key> move;
        for (int i = 0; i <= 8; ++i) {
            double t = d * i / 8;
            // x makes one sine per loop and y four hops, as the absolute value doubles the two
            // sines. At `s` = 1 the first keys are (0, 0), (15.6, 14), (22, 0), (15.6, 14), (0,
            // 0); then x repeats to the other side.
            move.push_back({t, 22 * s * std::sin(2 * M_PI * t / d), 14 * s * std::fabs(std::sin(2 * M_PI * t / (d / 2)))});
        }
        // Also clears the tiny remainders of sin at multiples of pi, so the last key equals the
        // first.
        for (Key& k : move) k.a = std::round(k.a * 10) / 10, k.b = std::round(k.b * 10) / 10;
        return {Translate(move), Swing(d, 8 * s, 1)};
    }
    if (role == "armL") return {Rotate({{0, 0}, {0.4, -80 * s}, {0.8, 0}, {1.2, -80 * s}, {1.6, 0}})};
    // Starts raised while armL starts down, so the arms go up in turn: right at 0, 0.8 and 1.6 s,
    // left at 0.4 and 1.2 s.
    if (role == "armR") return {Rotate({{0, 80 * s}, {0.4, 0}, {0.8, 80 * s}, {1.2, 0}, {1.6, 80 * s}})};
    if (role == "head") return {Swing(d, 9 * s, 2, 0.25)};
    if (role == "legA") return {Swing(d, 12 * s, 2)};
    if (role == "legB") return {Swing(d, -12 * s, 2)};
    if (role == "tail" || role == "fin") return {Swing(d, 22 * s, 2)};
    if (role == "wingL" || role == "wingR") return {Swing(d, 25 * s * Side(role), 4)};
    if (role == "antenna" || role == "ear" || role == "sign") return {Swing(d, 14 * s, 2, 0.25)};
    if (role == "wheel") return {Rotate({{0, 0}, {0.4, -90}, {0.8, 0}, {1.2, 90}, {1.6, 0}})};
    if (role == "propeller") return {Turn(d, -1080)};
    if (role == "sparkle") return {Scale({{0, 1, 1}, {0.4, 1.3, 1.3}, {0.8, 1, 1}, {1.2, 1.3, 1.3}, {1.6, 1, 1}})};
    return {};
}

std::vector<Track> Spin(const std::string& role, double s, int) {
    // A flat picture seems to turn because its width shrinks to almost nothing, comes out mirrored
    // at -1 and returns the same way. The width keys are linear so that the turn does not slow
    // down at each of them; the lift to 60 is eased.
    if (role == "root")
        return {Scale({{0, 1, 1, true}, {0.3, 0.01, 1, true}, {0.6, -1, 1, true}, {0.9, 0.01, 1, true}, {1.2, 1, 1, true}}),
                Translate({{0, 0, 0}, {0.6, 0, 60}, {1.2, 0, 0}})};
    if (role == "armL" || role == "armR") return {Rotate({{0, 0}, {0.6, 50 * s * Side(role)}, {1.2, 0}})};
    if (role == "wheel") return {Turn(1.2, -360)};
    if (role == "propeller") return {Turn(1.2, -1080)};
    if (role == "wingL" || role == "wingR") return {Swing(1.2, 20 * s * Side(role), 3)};
    return {};
}

// Takes off, hovers with a bob and lands: wings beat fast, propellers whirl, legs tuck.
std::vector<Track> Fly(const std::string& role, double s, int) {
    const double d = 2.0;
    if (role == "root")
        return {Translate({{0, 0, 0}, {0.5, 10, 170 * s}, {1.0, -10, 140 * s}, {1.5, 10, 170 * s}, {2.0, 0, 0}})};
    if (role == "body") return {Swing(d, 4 * s, 2)};
    if (role == "head") return {Rotate({{0, 0}, {0.5, 6 * s}, {1.5, 6 * s}, {2.0, 0}})};
    // Ten beats in 2 s make 41 keys, 0.05 s apart. Side gives the two wings opposite signs, so
    // they beat as mirror images.
    if (role == "wingL" || role == "wingR") return {Swing(d, 32 * s * Side(role), 10)};
    if (role == "armL" || role == "armR") return {Rotate({{0, 0}, {0.5, 40 * s * Side(role)}, {1.5, 40 * s * Side(role)}, {2.0, 0}})};
    if (role == "legA") return {Rotate({{0, 0}, {0.5, 18 * s}, {1.5, 18 * s}, {2.0, 0}})};
    if (role == "legB") return {Rotate({{0, 0}, {0.5, -18 * s}, {1.5, -18 * s}, {2.0, 0}})};
    if (role == "tail" || role == "fin") return {Swing(d, 15 * s, 4)};
    if (role == "antenna" || role == "ear" || role == "sign") return {Swing(d, 12 * s, 4, 0.25)};
    if (role == "wheel") return {Turn(d, -360)};
    if (role == "propeller") return {Turn(d, -2880)};
    if (role == "sparkle") return {Scale({{0, 1, 1}, {0.5, 1.5, 1.5}, {1.5, 1.3, 1.3}, {2.0, 1, 1}})};
    return {};
}

// Glides up and down through the water, the body rippling, tail and fins beating.
std::vector<Track> Swim(const std::string& role, double s, int) {
    const double d = 1.6;
    if (role == "root") return {Translate({{0, 0, 0}, {0.4, 30, 40 * s}, {0.8, 0, 0}, {1.2, -30, 40 * s}, {1.6, 0, 0}})};
    if (role == "body") return {Swing(d, 6 * s, 2)};
    if (role == "head") return {Swing(d, 5 * s, 2, 0.25)};
    if (role == "tail") return {Swing(d, 30 * s, 4)};
    // A quarter period off the tail at the same rate, so the fin is at its peak while the tail
    // passes the middle.
    if (role == "fin") return {Swing(d, 26 * s, 4, 0.25)};
    if (role == "legA") return {Swing(d, 20 * s, 4)};
    if (role == "legB") return {Swing(d, -20 * s, 4)};
    if (role == "armL" || role == "armR") return {Swing(d, 30 * s * Side(role), 2)};
    if (role == "wingL" || role == "wingR") return {Swing(d, 20 * s * Side(role), 4)};
    if (role == "antenna" || role == "ear" || role == "sign") return {Swing(d, 12 * s, 2, 0.25)};
    if (role == "propeller") return {Turn(d, -1440)};
    if (role == "sparkle") return {Scale({{0, 1, 1}, {0.8, 1.3, 1.3}, {1.6, 1, 1}})};
    return {};
}

// A quick shake from head to toe, like a wet dog or a sheep fluffing its wool.
std::vector<Track> Shake(const std::string& role, double s, int) {
    const double d = 1.0;
    // Five swings in 1 s, keyed every 0.05 s. The other shaking roles use the same count and so
    // stay in rhythm with the body.
    if (role == "body") return {Swing(d, 7 * s, 5), Scale({{0, 1, 1}, {0.5, 1.05, 0.96}, {1.0, 1, 1}})};
    if (role == "head") return {Swing(d, 10 * s, 5, 0.25)};
    if (role == "armL" || role == "armR") return {Swing(d, 14 * s * Side(role), 5)};
    if (role == "legA" || role == "legB") return {Swing(d, 6 * s, 5)};
    if (role == "tail" || role == "fin") return {Swing(d, 24 * s, 5)};
    if (role == "wingL" || role == "wingR") return {Swing(d, 18 * s * Side(role), 5)};
    if (role == "antenna" || role == "ear" || role == "sign") return {Swing(d, 20 * s, 5, 0.25)};
    if (role == "wheel") return {Swing(d, 20, 5)};
    if (role == "propeller") return {Turn(d, -720)};
    if (role == "sparkle") return {Scale({{0, 1, 1}, {0.25, 1.3, 1.3}, {0.5, 1, 1}, {0.75, 1.3, 1.3}, {1.0, 1, 1}})};
    return {};
}

// Built on the first call and kept for the whole run, so references into it stay valid.
// IsKnownAnimation and MakeAnimation both read it: an entry added here is known to both.
const std::map<std::string, Preset>& Presets() {
    static const std::map<std::string, Preset> presets = {
        {"idle", {2.0, Idle}}, {"walk", {0.8, Walk}}, {"jump", {1.0, Jump}},
        {"wave", {1.4, Wave}}, {"dance", {1.6, Dance}}, {"spin", {1.2, Spin}},
        {"fly", {2.0, Fly}},   {"swim", {1.6, Swim}},   {"shake", {1.0, Shake}},
    };
    return presets;
}

}  // namespace

// Exact, case-sensitive match; an empty role is not known. The list is separate from the presets'
// branches, so a new role has to be added here as well as in each animation that should move it.
bool IsKnownRole(const std::string& role) {
    static const char* roles[] = {"body", "head", "armL", "armR", "legA", "legB", "tail", "wingL", "wingR",
                                  "antenna", "ear", "fin", "wheel", "propeller", "sign", "sparkle", "root"};
    return std::find(std::begin(roles), std::end(roles), role) != std::end(roles);
}

bool IsKnownAnimation(const std::string& name) { return Presets().count(name) != 0; }

Json MakeAnimation(const std::string& name, const std::vector<AnimatedBone>& bones) {
    // `at` throws std::out_of_range for an unknown name, so check with IsKnownAnimation first.
    const Preset& preset = Presets().at(name);
    // Both arms are looked up before the loop because a bone may come earlier in the list than the
    // arm it depends on.
    const bool hasRightArm = std::any_of(bones.begin(), bones.end(), [](const AnimatedBone& b) { return b.role == "armR"; });
    const bool hasLeftArm = std::any_of(bones.begin(), bones.end(), [](const AnimatedBone& b) { return b.role == "armL"; });
    Json list = Json::array();
    for (const AnimatedBone& bone : bones) {
        if (bone.role.empty()) continue;
        std::vector<Track> tracks = preset.tracks(bone.role, bone.swing, (hasRightArm ? 1 : 0) | (hasLeftArm ? 2 : 0));
        // A role the preset does not move, or does not recognise, drops out silently here, so
        // "bones" may end up shorter than the input or even empty.
        if (tracks.empty()) continue;
        Json entry = {{"bone", bone.name}};
        for (const Track& t : tracks) entry[t.property] = Keys(t);
        list.push_back(std::move(entry));
    }
    return {{"name", name}, {"duration", preset.duration}, {"bones", std::move(list)}};
}

}  // namespace content
