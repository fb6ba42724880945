// The "art" command.
#include "content/tools/ArtCommand.h"

#include <cmath>
#include <cstdio>

#include "content/tools/ContentError.h"
#include "content/tools/OutputFiles.h"
#include "content/tools/SvgRaster.h"

namespace content {

// Turns an SVG source into one PNG. The text is read whole and its placeholders are replaced
// before it is measured and rendered, so a placeholder may stand for anything in the drawing, its
// size included. FillTemplate is plain text work that knows nothing of SVG, and
// ReadCharacterSource runs its JSON templates through it too. Inserted values are not searched
// again for placeholders, and when a name is given twice the later value wins.
std::string FillTemplate(const std::string& text, const std::vector<std::string>& vars, const std::string& file) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (true) {
        size_t open = text.find("${", pos);
        if (open == std::string::npos) break;
        size_t close = text.find('}', open);
        if (close == std::string::npos) Fail(file, "has an unclosed \"${\"");
        std::string name = text.substr(open + 2, close - open - 2);
        const std::string* value = nullptr;
        std::string found;
        for (const std::string& v : vars)
            if (v.size() > name.size() && v.compare(0, name.size(), name) == 0 && v[name.size()] == '=') {
                found = v.substr(name.size() + 1);
                value = &found;
            }
        if (!value) Fail(file, "needs a value for ${" + name + "}");
        out.append(text, pos, open - pos);
        out += *value;
        pos = close + 1;
    }
    out.append(text, pos, std::string::npos);
    return out;
}

int RunArtCommand(const std::vector<std::string>& args) {
    if (args.size() < 2) Fail("art", "usage: art <source.svg> <output.png> [--size WxH] [--var NAME=VALUE]...");
    const std::string& source = args[0];
    const std::string& output = args[1];
    int width = 0, height = 0;
    std::vector<std::string> vars;
    for (size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--size" && i + 1 < args.size()) {
            if (std::sscanf(args[++i].c_str(), "%dx%d", &width, &height) != 2) Fail(source, "bad --size " + args[i]);
        } else if (args[i] == "--var" && i + 1 < args.size()) {
            vars.push_back(args[++i]);
        } else {
            Fail(source, "unknown option " + args[i]);
        }
    }
    std::string svg = FillTemplate(ReadText(source), vars, source);
    // Without --size both numbers are still 0, so the drawing's own size is taken, rounded to
    // whole pixels: 40.5 by 20.2 gives 41 x 20. A --size with a zero or negative side ends up here
    // too.
    if (width <= 0 || height <= 0) {
        SvgSize size = SvgIntrinsicSize(svg, source);
        width = int(std::lround(size.width));
        height = int(std::lround(size.height));
    }
    WritePng(RenderSvg(svg, source, width, height, false), output);
    return 0;
}

}  // namespace content
