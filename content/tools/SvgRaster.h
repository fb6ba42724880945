// Renders SVG documents to RGBA images through librsvg and cairo. Two modes: smooth
// (anti-aliased, for interface art) and crisp (no anti-aliasing at all, so every pixel is
// exactly one of the document's fill or stroke colours; body parts are rendered crisp at a
// multiple of their size and then reduced by BodyPartImage.h). Not an SVG parser.
#pragma once
#include <string>
#include <string_view>

#include "content/tools/RgbaImage.h"

namespace content {

struct SvgSize {
    double width = 0, height = 0;  // the document's own size in pixels
};

// The size the document declares (width and height attributes, or its viewBox).
SvgSize SvgIntrinsicSize(std::string_view svg, const std::string& file);

// Renders the whole document scaled to fill width x height. Throws ContentError naming
// `file` when the text is not an SVG librsvg can draw.
RgbaImage RenderSvg(std::string_view svg, const std::string& file, int width, int height, bool crisp);

}  // namespace content

namespace content {

struct SvgBox {
    double x = 0, y = 0, width = 0, height = 0;  // document pixels, y down
    bool Empty() const { return !(width > 0) || !(height > 0); }
};

// The rectangle everything drawn covers (strokes included), in the coordinates of the
// document's own viewBox; empty when nothing is drawn.
SvgBox SvgInkBox(std::string_view svg, const std::string& file);

}  // namespace content
