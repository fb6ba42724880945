// Reading character descriptions: template merge, fields, cross-checks.
#include "content/tools/CharacterSource.h"

#include <algorithm>
#include <functional>
#include <cctype>
#include <nlohmann/json.hpp>
#include <set>

#include "content/tools/AnimationPresets.h"
#include "content/tools/ArtCommand.h"
#include "content/tools/ContentError.h"
#include "content/tools/OutputFiles.h"
#include "content/tools/PagesCommand.h"
#include "engine/core/Files.h"

namespace content {
namespace {
using Json = nlohmann::ordered_json;

// Turns a character description into a checked CharacterSource, or throws at the first problem.
// Reader wraps one JSON object and makes each error name the file and the place in it; it keeps a
// reference, so that object must outlive it. ReadCharacterSource merges a template first, then
// reads the plain fields and the parts one by one, and only afterwards checks what the parts say
// about each other. The paint list, animations and number come last because they refer to parts.
// RunCharacterCommand relies on these rules without testing them again.
class Reader {
public:
    Reader(const Json& j, std::string file, std::string where) : j(j), file(std::move(file)), where(std::move(where)) {}

    std::string String(const char* key, const std::string& fallback = {}, bool required = false) const {
        // The fallback is for a missing key only; a value of the wrong type, null included, is an
        // error. Asking contains first is also required because j is const, and operator[] on a
        // const object must not be given a missing key.
        if (!j.contains(key)) {
            if (required) Problem(std::string("needs \"") + key + "\"");
            return fallback;
        }
        if (!j[key].is_string()) Problem(std::string("\"") + key + "\" must be a text");
        return j[key].get<std::string>();
    }
    double Number(const char* key, double fallback, bool required = false) const {
        if (!j.contains(key)) {
            if (required) Problem(std::string("needs \"") + key + "\"");
            return fallback;
        }
        if (!j[key].is_number()) Problem(std::string("\"") + key + "\" must be a number");
        return j[key].get<double>();
    }
    int Int(const char* key, int fallback, bool required = false) const {
        double v = Number(key, fallback, required);
        // Reading through double lets 4 and 4.0 both pass while 4.5 is refused.
        if (v != double(int(v))) Problem(std::string("\"") + key + "\" must be a whole number");
        return int(v);
    }
    bool Bool(const char* key, bool fallback) const {
        if (!j.contains(key)) return fallback;
        if (!j[key].is_boolean()) Problem(std::string("\"") + key + "\" must be true or false");
        return j[key].get<bool>();
    }
    void Pair(const char* key, double& x, double& y) const {
        // Without the key x and y keep what the caller put there, so the defaults live in the
        // caller's fields.
        if (!j.contains(key)) return;
        const Json& v = j[key];
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            Problem(std::string("\"") + key + "\" must be [x, y]");
        x = v[0].get<double>();
        y = v[1].get<double>();
    }
    std::vector<std::string> Strings(const char* key) const {
        std::vector<std::string> out;
        // A missing key and an empty list give the same result; callers that need entries check
        // the size themselves.
        if (!j.contains(key)) return out;
        if (!j[key].is_array()) Problem(std::string("\"") + key + "\" must be a list of texts");
        for (const Json& v : j[key]) {
            if (!v.is_string()) Problem(std::string("\"") + key + "\" must be a list of texts");
            out.push_back(v.get<std::string>());
        }
        return out;
    }
    void OnlyKeys(std::initializer_list<const char*> keys) const {
        // Catches misspelt keys, which would otherwise be ignored and leave a default in place
        // unnoticed.
        for (const auto& item : j.items()) {
            const std::string& key = item.key();  // a plain name: lambdas may not capture structured bindings in C++20
            if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; })) Problem("has unknown key \"" + key + "\"");
        }
    }
    // Never returns, so the getters can read the value straight after a check without an else.
    [[noreturn]] void Problem(const std::string& what) const { Fail(file, where.empty() ? what : where + " " + what); }

private:
    const Json& j;
    std::string file, where;
};

// Turns the JSON library's exception into an error that names the file, like the other problems
// reported here.
Json ParseJson(const std::string& text, const std::string& file) {
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        Fail(file, std::string("is not valid JSON: ") + e.what());
    }
}

bool IsHexColour(const std::string& s) {
    // Exactly six digits without a leading #. The cast is needed because isxdigit is undefined for
    // negative char values.
    return s.size() == 6 && std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

// Null means no such part, which is also the answer for "root". The pointer goes into parts, so
// adding a part may invalidate it.
const PartSource* CharacterSource::Find(const std::string& partName) const {
    for (const PartSource& p : parts)
        if (p.name == partName) return &p;
    return nullptr;
}

CharacterSource ReadCharacterSource(const std::filesystem::path& path, const std::filesystem::path& library) {
    const std::string file = path.string();
    Json root = ParseJson(ReadText(path), file);
    if (!root.is_object()) Fail(file, "must hold one JSON object");

    // A template supplies the base object and the description overrides it. Without "template", a
    // "vars" key is left in place and OnlyKeys refuses it below.
    if (root.contains("template")) {
        Reader top(root, file, "");
        std::string name = top.String("template");
        // Checked before the name becomes part of a path, so a template can only be named, not
        // reached by a path of its own.
        if (!engine::Files::IsSafeName(name)) top.Problem("\"template\" must be a plain name from characters/lib/");
        std::vector<std::string> vars;
        if (root.contains("vars")) {
            if (!root["vars"].is_object()) top.Problem("\"vars\" must be an object of name -> text");
            for (const auto& [key, value] : root["vars"].items()) {
                if (!value.is_string()) top.Problem("\"vars\" \"" + key + "\" must be a text");
                vars.push_back(key + "=" + value.get<std::string>());
            }
        }
        std::filesystem::path templatePath = library / (name + ".json");
        // Placeholders are filled in the raw text before parsing, so a value can stand for a
        // number or for a piece of a string.
        Json base = ParseJson(FillTemplate(ReadText(templatePath), vars, templatePath.string()), templatePath.string());
        if (!base.is_object()) Fail(templatePath.string(), "must hold one JSON object");
        // Overrides whole top-level values: a "parts" list in the description replaces the
        // template's list and is not merged with it. Templates do not nest, because a "template"
        // key inside the base survives and is then refused as unknown.
        for (const auto& [key, value] : root.items())
            if (key != "template" && key != "vars") base[key] = value;
        root = std::move(base);
    }

    // Made only after the merge, so that it reads the combined object.
    Reader r(root, file, "");
    r.OnlyKeys({"name", "id", "category", "order", "background", "camSizeAtEnd", "appreciation", "leftFaced", "replayOnly", "sheet",
                "ground", "parts", "paint", "number", "animations"});
    CharacterSource c;
    c.file = file;
    c.name = r.String("name", {}, true);
    if (!engine::Files::IsSafeName(c.name) || c.name.find(' ') != std::string::npos)
        r.Problem("\"name\" must be a plain folder name without spaces");
    c.id = r.Int("id", 0, true);
    if (c.id < 0) r.Problem("\"id\" must not be negative");
    c.category = r.String("category", {}, true);
    const auto& categories = GameCategories();
    if (std::find(categories.begin(), categories.end(), c.category) == categories.end())
        r.Problem("\"category\" \"" + c.category + "\" is not one of the twelve categories");
    // Compares the last two folders with the fields, so Cat in category Animals has to lie in
    // Animals/Cat/. RunCharacterCommand finds the template library by counting folders up from
    // here.
    if (path.parent_path().parent_path().filename() != c.category || path.parent_path().filename() != c.name)
        r.Problem("must lie in characters/" + c.category + "/" + c.name + "/");
    c.order = r.Int("order", 0, true);
    if (c.order < 1) r.Problem("\"order\" is the 1-based tile position and must be at least 1");
    // Written without #, since RigFile appends two more digits to it.
    c.background = r.String("background", "ffffff");
    if (!IsHexColour(c.background)) r.Problem("\"background\" must be a colour rrggbb");
    c.camSizeAtEnd = r.Number("camSizeAtEnd", 10);
    c.appreciation = r.String("appreciation");
    c.leftFaced = r.Bool("leftFaced", false);
    c.replayOnly = r.Bool("replayOnly", false);
    r.Pair("sheet", c.sheetWidth, c.sheetHeight);
    r.Pair("ground", c.groundX, c.groundY);

    if (!root.contains("parts") || !root["parts"].is_array() || root["parts"].empty()) r.Problem("needs a non-empty list \"parts\"");
    // Parts are listed in draw order, so a parent may come after its child; the joints
    // that default to the parent's are filled in once every part is known.
    std::vector<bool> hasJoint;
    for (size_t i = 0; i < root["parts"].size(); ++i) {
        const Json& pj = root["parts"][i];
        if (!pj.is_object()) r.Problem("parts[" + std::to_string(i) + "] must be an object");
        // Errors use the list position until the name is known; from then on the second reader, q,
        // reports by name.
        Reader pr(pj, file, "parts[" + std::to_string(i) + "]");
        PartSource p;
        p.name = pr.String("name", {}, true);
        Reader q(pj, file, "part \"" + p.name + "\"");
        q.OnlyKeys({"name", "parent", "joint", "role", "swing", "svg", "extra", "copyOf", "mirror", "voice", "anim"});
        if (!engine::Files::IsSafeName(p.name) || p.name.find(' ') != std::string::npos) q.Problem("needs a plain name without spaces");
        // Find sees only the parts read so far, so the second of two equal names is the one
        // reported. "root" is kept for the bone that SkeletonFile adds itself.
        if (p.name == "root" || c.Find(p.name)) q.Problem("is defined twice (or is named \"root\")");
        p.parent = q.String("parent", "root");
        // Runs parallel to c.parts. It is needed because a joint left out cannot be told from one
        // given with the default values.
        hasJoint.push_back(pj.contains("joint"));
        q.Pair("joint", p.jointX, p.jointY);
        p.role = q.String("role");
        if (!p.role.empty() && !IsKnownRole(p.role)) q.Problem("has unknown role \"" + p.role + "\"");
        p.swing = q.Number("swing", 1);
        p.extra = q.Bool("extra", false);
        p.copyOf = q.String("copyOf");
        p.mirror = q.Bool("mirror", false);
        p.voice = q.String("voice");
        p.anim = q.String("anim");
        p.svg = q.String("svg");
        c.parts.push_back(std::move(p));
    }
    // Parents and copied parts may be listed later than the parts that name them, so these checks
    // wait until the list is complete.
    for (size_t i = 0; i < c.parts.size(); ++i) {
        PartSource& p = c.parts[i];
        auto problem = [&](const std::string& what) { Fail(file, "part \"" + p.name + "\" " + what); };
        if (p.parent != "root" && !c.Find(p.parent)) problem("has parent \"" + p.parent + "\", which is no part");
        for (const PartSource* a = c.Find(p.parent); a; a = c.Find(a->parent))
            if (a == &p) problem("is its own ancestor (the parents form a loop)");
        if (!p.copyOf.empty()) {
            const PartSource* source = c.Find(p.copyOf);
            if (!source) problem("copies \"" + p.copyOf + "\", which is no part");
            // Copies go one level deep only: SkeletonFile looks up copyOf once and expects a part
            // with a picture there, and RigFile expects to find it in paint.
            if (!source->copyOf.empty() || source->extra) problem("copies \"" + p.copyOf + "\", which is itself a copy or an extra");
            if (!p.svg.empty()) problem("is a copy and must not have its own \"svg\"");
            if (p.extra) problem("is a copy and cannot be an extra");
        } else {
            if (p.svg.empty()) problem("needs \"svg\" (or \"copyOf\")");
            if (p.mirror) problem("uses \"mirror\", which is for copies only");
        }
    }
    // A part without a joint turns about its parent's (the ground for the root).
    std::function<void(size_t)> resolve = [&](size_t i) {
        if (hasJoint[i]) return;
        PartSource& p = c.parts[i];
        // Marks the part as settled, so later calls return at once and do not work it out again.
        hasJoint[i] = true;
        p.jointX = c.groundX, p.jointY = c.groundY;
        for (size_t k = 0; k < c.parts.size(); ++k)
            if (c.parts[k].name == p.parent) {
                resolve(k);
                p.jointX = c.parts[k].jointX, p.jointY = c.parts[k].jointY;
            }
    };
    for (size_t i = 0; i < c.parts.size(); ++i) resolve(i);

    c.paint = r.Strings("paint");
    if (c.paint.size() < 3 || c.paint.size() > 7) r.Problem("\"paint\" must list 3 to 7 body parts (it lists " + std::to_string(c.paint.size()) + ")");
    std::set<std::string> painted;
    for (const std::string& name : c.paint) {
        const PartSource* p = c.Find(name);
        if (!p) r.Problem("\"paint\" names \"" + name + "\", which is no part");
        if (p->extra || !p->copyOf.empty()) r.Problem("\"paint\" names \"" + name + "\", which is an extra or a copy");
        // RigFile finds a body part's column by its first match in paint, so a name may stand
        // there only once.
        if (!painted.insert(name).second) r.Problem("\"paint\" names \"" + name + "\" twice");
    }
    // Together with the checks above this sorts each part into exactly one group: painted, extra
    // or copy. RigFile's search for a copy's original depends on it.
    for (const PartSource& p : c.parts)
        if (p.copyOf.empty() && !p.extra && !painted.count(p.name))
            r.Problem("part \"" + p.name + "\" is neither painted nor an extra; add it to \"paint\" or mark it \"extra\"");

    c.animations = r.Strings("animations");
    // An empty list counts as no list and gets the default set too.
    if (c.animations.empty()) c.animations = {"idle", "walk", "jump", "wave", "dance"};
    // The size is tested first, so the two lookups after it cannot run past the end.
    if (c.animations.size() < 5 || c.animations[0] != "idle" || c.animations[1] != "walk")
        r.Problem("\"animations\" must start with \"idle\" and \"walk\" and have at least five");
    for (const std::string& a : c.animations) {
        if (!IsKnownAnimation(a)) r.Problem("\"animations\" names unknown animation \"" + a + "\"");
        // Names have to be unique, because RigFile turns a name into the position of its first
        // match.
        if (std::count(c.animations.begin(), c.animations.end(), a) > 1) r.Problem("\"animations\" names \"" + a + "\" twice");
    }
    // Covers all parts, although RigFile writes an animation index only for the painted ones.
    for (const PartSource& p : c.parts)
        if (!p.anim.empty() && std::find(c.animations.begin(), c.animations.end(), p.anim) == c.animations.end())
            r.Problem("part \"" + p.name + "\" plays \"" + p.anim + "\", which is not in \"animations\"");
    // Find cannot give null here, since the paint names were checked above.
    for (const std::string& name : c.paint)
        if (c.Find(name)->voice.empty()) r.Problem("body part \"" + name + "\" needs a \"voice\" clip naming it");

    // Without this key c.number keeps its default, and 0 is what RigFile and the last check below
    // take as not numbered.
    if (root.contains("number")) {
        const Json& nj = root["number"];
        if (!nj.is_object()) r.Problem("\"number\" must be an object");
        Reader nr(nj, file, "\"number\"");
        nr.OnlyKeys({"value", "sprite1", "sprite2"});
        c.number = nr.Int("value", 0, true);
        if (c.number < 2 || c.number > 10) nr.Problem("value must be 2 to 10");
        c.numberSprite1 = nr.String("sprite1", {}, true);
        c.numberSprite2 = nr.String("sprite2");
        // sprite2 may be empty, which means there is none; a name that is given has to be a part,
        // though any kind of part will do.
        for (const std::string* s : {&c.numberSprite1, &c.numberSprite2})
            if (!s->empty() && !c.Find(*s)) nr.Problem("names part \"" + *s + "\", which does not exist");
        if ((c.number == 8 || c.number == 10) && c.numberSprite2.empty()) nr.Problem("numerals 8 and 10 need \"sprite2\"");
    }
    if (c.category == "Numbers" && c.number == 0) r.Problem("characters in \"Numbers\" need a \"number\"");
    return c;
}

}  // namespace content
