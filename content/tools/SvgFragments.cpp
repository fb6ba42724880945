// Shorthand expansion and document wrapping for body-part fragments.
#include "content/tools/SvgFragments.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

#include "content/tools/ContentError.h"

namespace content {
namespace {

// Rewrites a drawing fragment as plain SVG text and can then put a document element around it.
// Control starts in ExpandShorthands, where FindElement locates a shorthand, ParseAttributes
// splits its attribute text into a map, and Number reads the numeric ones. Faces are expanded in a
// first pass and tubes in a second one over its result. The functions share no changing state;
// they pass strings along, and a malformed shorthand ends the work through Fail. WrapFragment
// inserts its text unchanged, so expansion has to come first. Coordinates are written with two
// decimals.
std::string Num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

using Attributes = std::map<std::string, std::string>;

// name="value" or name='value' pairs, in any order.
Attributes ParseAttributes(const std::string& text, const std::string& element, const std::string& file) {
    Attributes out;
    size_t i = 0;
    auto space = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    };
    while (true) {
        space();
        // Text may end only here, between two pairs; running out anywhere later in the loop is an
        // error.
        if (i >= text.size()) return out;
        size_t nameStart = i;
        while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '-' || text[i] == '_')) ++i;
        std::string name = text.substr(nameStart, i - nameStart);
        space();
        // An empty name means the character here cannot start one, such as a stray quote. The
        // message quotes at most 20 characters from that point.
        if (name.empty() || i >= text.size() || text[i] != '=') Fail(file, "<" + element + "> has a malformed attribute near \"" + text.substr(nameStart, 20) + "\"");
        ++i;
        space();
        if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) Fail(file, "<" + element + "> " + name + "= needs a quoted value");
        const char quote = text[i++];
        // Only the quote that opened the value closes it, so the other kind may stand inside.
        size_t end = text.find(quote, i);
        if (end == std::string::npos) Fail(file, "<" + element + "> " + name + "= has no closing quote");
        // A repeated name overwrites the earlier value, so the last one counts.
        out[name] = text.substr(i, end - i);
        i = end + 1;
    }
}

// One shorthand element found in a fragment: where it stands and its attribute text.
struct Found {
    // A begin of npos means nothing was found; end is one past the closing "/>", where the next
    // search resumes.
    size_t begin = std::string::npos, end = 0;
    std::string attributes;
};

Found FindElement(const std::string& text, const std::string& element, size_t from, const std::string& file) {
    const std::string open = "<" + element;
    size_t at = from;
    while ((at = text.find(open, at)) != std::string::npos) {
        // The character after the name must be a space or a slash, so a search for "face" passes
        // over "<facet". The zero stands in when the text ends right after the name.
        const char next = at + open.size() < text.size() ? text[at + open.size()] : '\0';
        if (std::isspace(static_cast<unsigned char>(next)) || next == '/') break;
        at += open.size();
    }
    if (at == std::string::npos) return {};
    // The first "/>" after the name ends the element, even when it stands inside a quoted value.
    size_t close = text.find("/>", at);
    if (close == std::string::npos) Fail(file, "<" + element + "> must be written as an empty element ending in \"/>\"");
    return {at, close + 2, text.substr(at + open.size(), close - at - open.size())};
}

// A null fallback makes the attribute required. A fallback covers only a missing attribute: one
// that is present but not a number still fails.
double Number(const Attributes& a, const std::string& name, const std::string& element, const std::string& file,
              const double* fallback = nullptr) {
    auto it = a.find(name);
    if (it == a.end()) {
        if (fallback) return *fallback;
        Fail(file, "<" + element + "> needs " + name + "=\"...\"");
    }
    char* end = nullptr;
    double v = std::strtod(it->second.c_str(), &end);
    // The first test catches a value with no number in it, the second catches leftovers such as
    // the "px" in "12px".
    if (end == it->second.c_str() || *end != '\0') Fail(file, "<" + element + "> " + name + "=\"" + it->second + "\" is not a number");
    return v;
}

// Draws a dark ellipse with a small white highlight. As y grows downwards, subtracting from y puts
// the highlight above the centre, slightly to the right.
std::string Eye(double x, double y, double s) {
    return "<ellipse class='k' cx='" + Num(x) + "' cy='" + Num(y) + "' rx='" + Num(s * 0.16) + "' ry='" + Num(s * 0.2) + "'/>" +
           "<circle class='w' cx='" + Num(x + s * 0.05) + "' cy='" + Num(y - s * 0.07) + "' r='" + Num(s * 0.06) + "'/>";
}

// Every offset is a fraction of s, so the face scales as a whole. With s = 40 the eyes sit 20
// either side of x, the mouth starts 13.6 below y and the cheeks lie 31.2 out.
std::string Face(const Attributes& a, const std::string& file) {
    const double x = Number(a, "x", "face", file), y = Number(a, "y", "face", file), s = Number(a, "s", "face", file);
    const std::string look = a.count("look") ? a.at("look") : "happy";
    // Only the exact value "0" turns the cheeks off; leaving the attribute out keeps them.
    const bool cheeks = a.count("cheeks") ? a.at("cheeks") != "0" : true;
    // The inline width overrides the one in class d. It is 3.6 for s = 40, while s = 30 would give
    // 2.7 and is raised to 3.
    const std::string line = "<path class='d' style='stroke-width:" + Num(std::max(3.0, s * 0.09)) + "' d='";
    std::string out;
    // The side view has its single eye at x itself and its mouth to the right, and returns early
    // because the mirrored parts below do not apply.
    if (look == "side") {
        out += Eye(x, y, s);
        out += line + "M" + Num(x + s * 0.05) + " " + Num(y + s * 0.38) + " Q" + Num(x + s * 0.3) + " " + Num(y + s * 0.6) + " " +
               Num(x + s * 0.5) + " " + Num(y + s * 0.34) + "'/>";
        if (cheeks) out += "<circle class='g' cx='" + Num(x - s * 0.15) + "' cy='" + Num(y + s * 0.42) + "' r='" + Num(s * 0.13) + "'/>";
        return out;
    }
    const double ex = s / 2;
    if (look == "sleepy") {
        // Closed eyes are two downward arcs, mirrored by the sign of side.
        for (double side : {-1.0, 1.0})
            out += line + "M" + Num(x + side * ex - s * 0.17) + " " + Num(y) + " Q" + Num(x + side * ex) + " " + Num(y + s * 0.2) + " " +
                   Num(x + side * ex + s * 0.17) + " " + Num(y) + "'/>";
    } else {
        out += Eye(x - ex, y, s) + Eye(x + ex, y, s);
    }
    const double my = y + s * 0.34;
    // An unknown look gets round eyes first and is rejected only at the end of this chain; nothing
    // of it reaches the caller, since Fail leaves the function.
    if (look == "happy" || look == "sleepy")
        out += line + "M" + Num(x - s * 0.28) + " " + Num(my) + " Q" + Num(x) + " " + Num(my + s * 0.3) + " " + Num(x + s * 0.28) + " " +
               Num(my) + "'/>";
    else if (look == "grin")
        out += "<path class='k' d='M" + Num(x - s * 0.32) + " " + Num(my - s * 0.02) + " Q" + Num(x) + " " + Num(my + s * 0.5) + " " +
               Num(x + s * 0.32) + " " + Num(my - s * 0.02) + " Z'/>";
    else if (look == "o")
        out += "<ellipse class='k' cx='" + Num(x) + "' cy='" + Num(my + s * 0.08) + "' rx='" + Num(s * 0.11) + "' ry='" + Num(s * 0.14) + "'/>";
    else if (look == "cute")
        out += line + "M" + Num(x - s * 0.2) + " " + Num(my) + " Q" + Num(x - s * 0.1) + " " + Num(my + s * 0.14) + " " + Num(x) + " " +
               Num(my) + " Q" + Num(x + s * 0.1) + " " + Num(my + s * 0.14) + " " + Num(x + s * 0.2) + " " + Num(my) + "'/>";
    else
        Fail(file, "<face> look=\"" + look + "\" is not one of happy, grin, o, cute, side, sleepy");
    if (cheeks)
        for (double side : {-1.0, 1.0})
            out += "<circle class='g' cx='" + Num(x + side * s * 0.78) + "' cy='" + Num(my - s * 0.02) + "' r='" + Num(s * 0.13) + "'/>";
    return out;
}

}  // namespace

const std::string& BodyPartStyle() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::string style =
        "<style>"
        ".o{fill:#fff;stroke:#4c4c4c;stroke-width:8;stroke-linejoin:round;stroke-linecap:round}"
        ".ol{fill:#fff;stroke:#b3b3b3;stroke-width:6;stroke-linejoin:round;stroke-linecap:round}"
        ".d{fill:none;stroke:#4c4c4c;stroke-width:7;stroke-linejoin:round;stroke-linecap:round}"
        ".l{fill:none;stroke:#b3b3b3;stroke-width:6;stroke-linejoin:round;stroke-linecap:round}"
        ".k{fill:#4c4c4c;stroke:none}.g{fill:#b3b3b3;stroke:none}.w{fill:#fff;stroke:none}"
        "</style>";
    return style;
}

std::string ExpandShorthands(const std::string& fragment, const std::string& file) {
    std::string out;
    // Faces, one by one.
    size_t last = 0;
    // The search runs over the untouched fragment while the result grows in out, so positions stay
    // valid and generated markup is not scanned again.
    for (Found f = FindElement(fragment, "face", 0, file); f.begin != std::string::npos; f = FindElement(fragment, "face", f.end, file)) {
        out.append(fragment, last, f.begin - last);
        out += Face(ParseAttributes(f.attributes, "face", file), file);
        last = f.end;
    }
    // Copies what follows the last face, or the whole fragment when there was none.
    out.append(fragment, last, std::string::npos);

    // Tubes: every rim first (where the first tube stood), then every white core.
    std::string rims, cores, rest;
    size_t firstTube = std::string::npos;
    last = 0;
    // Positions from here on refer to out, the text with its faces already expanded.
    for (Found f = FindElement(out, "tube", 0, file); f.begin != std::string::npos; f = FindElement(out, "tube", f.end, file)) {
        if (firstTube == std::string::npos) firstTube = f.begin;
        rest.append(out, last, f.begin - last);
        last = f.end;
        Attributes a = ParseAttributes(f.attributes, "tube", file);
        if (!a.count("d")) Fail(file, "<tube> needs d=\"...\"");
        const double w = Number(a, "w", "tube", file);
        // Number takes its fallback by address, so the default rim width needs a variable.
        const double eight = 8;
        const double t = Number(a, "t", "tube", file, &eight);
        const std::string d = a.at("d");
        // The rim is a wider stroke under the core, so t counts twice: w = 20 with t = 8 gives a
        // 36 wide rim, of which 8 shows on each side.
        rims += "<path d='" + d + "' fill='none' stroke='#4c4c4c' stroke-width='" + Num(w + 2 * t) +
                "' stroke-linecap='round' stroke-linejoin='round'/>";
        cores += "<path d='" + d + "' fill='none' stroke='#fff' stroke-width='" + Num(w) + "' stroke-linecap='round' stroke-linejoin='round'/>";
    }
    if (firstTube == std::string::npos) return out;
    rest.append(out, last, std::string::npos);
    // The text before the first tube is the same in out and rest, so firstTube is valid in both.
    // Cores follow all rims, which lets a core cover the rim of a tube it crosses.
    return rest.substr(0, firstTube) + rims + cores + rest.substr(firstTube);
}

// Width and height appear both as the size and in the viewBox, so one fragment unit is one pixel.
// A view starting at (100, 50) brings that point to the top left corner.
std::string WrapFragment(const std::string& expanded, const SvgViewport& view, bool withBodyPartStyle) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + Num(view.width) + "' height='" + Num(view.height) + "' viewBox='" +
           Num(view.x) + " " + Num(view.y) + " " + Num(view.width) + " " + Num(view.height) + "'>" +
           (withBodyPartStyle ? BodyPartStyle() : std::string()) + expanded + "</svg>";
}

}  // namespace content
