// Body-part drawings are written as SVG fragments in a character's sheet coordinates
// (pixels, y down). This file turns a fragment into a whole document: it expands the two
// shorthand elements below and adds the shared style classes.
//
//   classes  o   white fill, dark outline        ol  white fill, light outline
//            d   dark line (no fill)             l   light line (no fill)
//            k   dark fill                       g   light fill        w  white fill
//   <face x="" y="" s="" look="happy|grin|o|cute|side|sleepy" cheeks="0|1"/>
//            two eyes s apart centred on (x, y), mouth below; "side" draws one eye
//   <tube d="" w="" t=""/>
//            a bubble stroke: the path drawn w wide in white inside a dark rim t wide
//            (default 8); all tubes of a fragment share one rim, so joins stay open
// Class rules beat presentation attributes; override with style="stroke-width:4".
// Not an SVG parser: the shorthands are found by pattern, attributes in ' or " quotes.
#pragma once
#include <string>

namespace content {

struct SvgViewport {
    double x = 0, y = 0, width = 0, height = 0;
};

// The shared style sheet for body parts (exactly the three allowed colours).
const std::string& BodyPartStyle();

// Expands <face/> and <tube/>; throws ContentError naming `file` on a malformed one.
std::string ExpandShorthands(const std::string& fragment, const std::string& file);

// A standalone document showing `view` of the (expanded) fragment at view's own size.
std::string WrapFragment(const std::string& expanded, const SvgViewport& view, bool withBodyPartStyle);

}  // namespace content
