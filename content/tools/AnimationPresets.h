// The animations every character can have, made from its bones' roles rather than keyed
// by hand: "idle" (a breathing rest loop), "walk", "jump", "wave", "dance", "spin", and for
// the characters they fit "fly" (take off, hover, land), "swim" and "shake".
// A role says how a bone moves in each of them (legs swing in two opposite groups, wings
// flap, wheels turn, ...); a bone's swing factor scales the angles. Angles are added to
// the setup pose, so a role works whatever way its part was drawn.
// Output is the "animations" entry of a skeleton file (docs/character-format.md).
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace content {

struct AnimatedBone {
    std::string name;
    std::string role;  // empty: never keyed
    double swing = 1;
};

// Roles: body, head, armL, armR (the arm on the left or right of the picture), legA, legB
// (the two leg groups that step in turn), tail, wingL, wingR, antenna, ear, fin, wheel,
// propeller, sign (something held up, e.g. a numeral), sparkle, root.
bool IsKnownRole(const std::string& role);
bool IsKnownAnimation(const std::string& name);

// One animation: {"name", "duration", "bones": [...]}, keying only bones whose role moves.
nlohmann::ordered_json MakeAnimation(const std::string& name, const std::vector<AnimatedBone>& bones);

}  // namespace content
