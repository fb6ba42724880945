// The "character" command: description -> rendered parts -> atlas page -> the three
// template files -> check with the runtime's loader -> thumbnail.
#include "content/tools/CharacterCommand.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "content/tools/AnimationPresets.h"
#include "content/tools/AtlasPacker.h"
#include "content/tools/BodyPartImage.h"
#include "content/tools/CharacterSource.h"
#include "content/tools/ContentError.h"
#include "content/tools/OutputFiles.h"
#include "content/tools/SetupPoseSheet.h"
#include "content/tools/SvgFragments.h"
#include "content/tools/SvgRaster.h"
#include "skeleton/CharacterLoader.h"

namespace content {
namespace {
using Json = nlohmann::ordered_json;

// Builds a character folder from one description. ReadCharacterSource checks the description, and
// the helpers here lean on those checks without repeating them. RenderParts makes one cropped
// picture per original part and remembers its place on the sheet; the packer, SkeletonFile and the
// thumbnail all start from that map. Sheet positions run y down, while bones, attachments and
// atlas regions are written y up, so each writer flips y itself. The template files must all be on
// disk before LoadCharacter reads the folder back, and the thumbnail is drawn only for a folder
// that loaded.
constexpr int kMargin = 3;       // transparent pixels around every part's drawing
constexpr int kPadding = 2;      // between regions on the page
constexpr int kThumbnailSide = 256;

std::string PartLabel(const CharacterSource& c, const PartSource& p) { return c.file + " (part \"" + p.name + "\")"; }

// Renders every part that has its own drawing, cropped to what it draws.
std::map<std::string, PlacedImage> RenderParts(const CharacterSource& c) {
    std::map<std::string, PlacedImage> out;
    for (const PartSource& p : c.parts) {
        // A copy gets no picture: SkeletonFile points its attachment at the original's region, so
        // the map holds originals and extras only.
        if (!p.copyOf.empty()) continue;
        const std::string label = PartLabel(c, p);
        const std::string expanded = ExpandShorthands(p.svg, label);
        // First pass over the whole sheet, only to find out where the part draws; the crop is
        // taken from this box.
        SvgBox ink = SvgInkBox(WrapFragment(expanded, {0, 0, c.sheetWidth, c.sheetHeight}, true), label);
        if (ink.Empty()) Fail(label, "draws nothing");
        // Rounding outwards keeps partly covered edge pixels. With ink.x 10.4 and ink.width 20.3,
        // left is 10 - 3 = 7, the right edge is 31 + 3 = 34 and width is 27. The margin also keeps
        // the drawing off the border pixels, where MakeBodyPartImage accepts nothing opaque.
        const int left = int(std::floor(ink.x)) - kMargin, top = int(std::floor(ink.y)) - kMargin;
        const int width = int(std::ceil(ink.x + ink.width)) + kMargin - left;
        const int height = int(std::ceil(ink.y + ink.height)) + kMargin - top;
        // The view box has the same numbers as the pixel size, so one sheet unit becomes one pixel
        // and left and top stay usable as sheet positions.
        const std::string document = WrapFragment(expanded, {double(left), double(top), double(width), double(height)}, true);
        PlacedImage placed;
        placed.left = left;
        placed.top = top;
        // Extras are rendered smooth and skip the colour, border and white-share checks, so they
        // may use any colour.
        placed.image = p.extra ? RenderSvg(document, label, width, height, false) : MakeBodyPartImage(document, label, width, height);
        out.emplace(p.name, std::move(placed));
    }
    return out;
}

// Parts with parents before children (the skeleton file's bone order), otherwise as listed.
std::vector<PartSource> BoneOrder(const CharacterSource& c) {
    // Goes over the list repeatedly, each time taking the parts whose parent is already out. Hand,
    // arm, body, listed in that order and each hanging on the next, take three passes. The loop
    // ends because ReadCharacterSource returns no part with an unknown parent or in a loop of
    // parents, so each pass places at least one.
    std::vector<PartSource> out;
    std::vector<bool> placed(c.parts.size(), false);
    while (out.size() < c.parts.size())
        for (size_t i = 0; i < c.parts.size(); ++i) {
            if (placed[i]) continue;
            const std::string& parent = c.parts[i].parent;
            bool ready = parent == "root" || std::any_of(out.begin(), out.end(), [&](const PartSource& p) { return p.name == parent; });
            if (!ready) continue;
            placed[i] = true;
            out.push_back(c.parts[i]);
        }
    return out;
}

double Round2(double v) { return std::round(v * 100) / 100; }

Json SkeletonFile(const CharacterSource& c, const std::map<std::string, PlacedImage>& images) {
    Json bones = Json::array({{{"name", "root"}}});
    // The root bone is no part, so it is added by hand to both lists, first because the other
    // bones hang from it.
    std::vector<AnimatedBone> animated = {{"root", "root", 1}};
    for (const PartSource& p : BoneOrder(c)) {
        const PartSource* parent = c.Find(p.parent);
        // Find gives null for "root", since no part may have that name, and the root bone stands
        // at the ground point. Offsets run from the parent's joint with y flipped: parent (100,
        // 200) and child (130, 150) give x 30, y 50.
        const double px = parent ? parent->jointX : c.groundX, py = parent ? parent->jointY : c.groundY;
        bones.push_back({{"name", p.name}, {"parent", p.parent}, {"x", Round2(p.jointX - px)}, {"y", Round2(py - p.jointY)}});
        animated.push_back({p.name, p.role, p.swing});
    }
    Json slots = Json::array(), attachments = Json::array();
    // Slots follow c.parts, which is the draw order, and not BoneOrder. Bone, slot and attachment
    // share the part's name, and the rig file finds them by it.
    for (const PartSource& p : c.parts) {
        slots.push_back({{"name", p.name}, {"bone", p.name}, {"attachment", p.name}});
        // A copy borrows the original's joint along with its picture, so it sits on its own bone
        // exactly as the original sits on its bone.
        const PartSource& source = p.copyOf.empty() ? p : *c.Find(p.copyOf);
        const PlacedImage& placed = images.at(source.name);
        // Region attachments are placed by their centre, in the bone's space (y up).
        double cx = placed.left + placed.image.width / 2.0 - source.jointX;
        const double cy = source.jointY - (placed.top + placed.image.height / 2.0);
        Json a = {{"slot", p.name}, {"name", p.name}, {"type", "region"}, {"region", source.name}};
        // Flipping the picture alone would leave its centre on the wrong side of the joint, so the
        // offset is negated too: a centre 12 to the right moves to 12 to the left.
        if (p.mirror) {
            cx = -cx;
            a["scaleX"] = -1;
        }
        a["x"] = Round2(cx);
        a["y"] = Round2(cy);
        attachments.push_back(std::move(a));
    }
    Json animations = Json::array();
    for (const std::string& name : c.animations) animations.push_back(MakeAnimation(name, animated));
    return {{"format", "sketchory-skeleton 1"},
            {"name", c.name},
            {"scale", 0.01},
            {"bones", std::move(bones)},
            {"slots", std::move(slots)},
            // The rig's template skin is "default"; the painting side cuts pictures from the
            // first other skin, which shows the same art.
            {"skins", Json::array({{{"name", "default"}, {"attachments", std::move(attachments)}},
                                   {{"name", "art"}, {"base", "default"}, {"attachments", Json::array()}}})},
            {"animations", std::move(animations)}};
}

// The optional entries are left out of the object when unset, not written as -1 or as an empty
// text.
Json Part(const std::string& name, int animIndex = -1, const std::string& audio = {}) {
    Json j = {{"slot", name}, {"key", name}};
    if (animIndex >= 0) j["animIndex"] = animIndex;
    if (!audio.empty()) j["audio"] = audio;
    return j;
}

Json RigFile(const CharacterSource& c) {
    // The number is a position in c.animations, the order in which SkeletonFile writes the
    // animations. ReadCharacterSource has already refused an anim outside that list.
    auto animIndex = [&](const std::string& name) {
        for (size_t i = 0; i < c.animations.size(); ++i)
            if (c.animations[i] == name) return int(i);
        return -1;
    };
    Json parts = Json::array(), extras = Json::array();
    for (const std::string& name : c.paint) {
        const PartSource& p = *c.Find(name);
        parts.push_back(Part(name, p.anim.empty() ? -1 : animIndex(p.anim), "Parts/" + p.voice));
    }
    for (const PartSource& p : c.parts)
        if (p.extra) extras.push_back(Part(p.name));
    // Duplicate rows: row j holds the j-th copy of each body part, {} where there is none.
    std::vector<std::vector<std::string>> rows;
    for (const PartSource& p : c.parts) {
        if (p.copyOf.empty()) continue;
        // This search needs no end test: a copy's original is neither a copy nor an extra, and
        // ReadCharacterSource insists that such parts are in paint.
        size_t index = 0;
        while (c.paint[index] != p.copyOf) ++index;
        // Takes the first row whose cell for this body part is still free. With paint body, arm,
        // leg and copies arm2, leg2, leg3, row 0 becomes {}, arm2, leg2 and row 1 becomes {}, {},
        // leg3.
        size_t row = 0;
        while (row < rows.size() && !rows[row][index].empty()) ++row;
        if (row == rows.size()) rows.emplace_back(c.paint.size());
        rows[row][index] = p.name;
    }
    Json duplicates = Json::array();
    for (const auto& row : rows) {
        Json entries = Json::array();
        // Empty cells are written out so that a position in the row keeps matching the same
        // position in slotBodyParts.
        for (const std::string& name : row) entries.push_back(name.empty() ? Json::object() : Part(name));
        duplicates.push_back({{"slotBodyParts", std::move(entries)}});
    }
    Json rig = {{"format", "sketchory-rig 1"},
                {"templateAttachmentsSkin", "default"},
                {"slotBodyParts", std::move(parts)},
                {"extraSlotBodyParts", std::move(extras)},
                {"CharacterIndex", c.id},
                {"CategroyName", c.category},
                {"CharacterIndexInCategroy", std::to_string(c.order)},
                {"targetCamSizeAtEnd", c.camSizeAtEnd},
                {"gameplayBackgroundColor", c.background + "ff"},
                {"isReplayAnimChar", c.replayOnly},
                {"isLeftFaced", c.leftFaced},
                {"isNumbered", c.number != 0},
                {"charNumber", c.number}};
    if (!c.numberSprite1.empty()) rig["numberSprite1"] = Part(c.numberSprite1);
    if (!c.numberSprite2.empty()) rig["numberSprite2"] = Part(c.numberSprite2);
    rig["hasDuplicateAnim"] = !rows.empty();
    rig["duplicateAnimCount"] = int(rows.size());
    rig["duplicateSlotBodyParts"] = std::move(duplicates);
    if (!c.appreciation.empty()) rig["AppreciationAudio"] = c.appreciation;
    return rig;
}

}  // namespace

int RunCharacterCommand(const std::vector<std::string>& args) {
    if (args.size() != 2) Fail("character", "usage: character <character.json> <output folder>");
    const std::filesystem::path source = args[0], outDir = args[1];
    // Three folders up from the file: characters/Animals/Cat/character.json gives characters/lib.
    const std::filesystem::path library = source.parent_path().parent_path().parent_path() / "lib";
    CharacterSource c = ReadCharacterSource(source, library);
    // A path ending in a slash has an empty filename and is refused here too.
    if (outDir.filename() != c.name) Fail(c.file, "is built into \"" + outDir.string() + "\", which is not named after it");

    std::map<std::string, PlacedImage> images = RenderParts(c);

    std::vector<PackItem> items;
    // The map is sorted by name, so the packer sees the same order however the parts are listed.
    for (const auto& [name, placed] : images) items.push_back({name, placed.image.width, placed.image.height});
    PackedPage page = PackRectangles(items, kPadding, c.file);
    RgbaImage pageImage(page.width, page.height);
    Json regions = Json::array();
    for (const PackItem& item : items) {
        Blit(images.at(item.name).image, pageImage, item.x, item.y);
        // The packer counts y from the top, the atlas file from the bottom to the region's lower
        // edge: on a page 256 high, an item at y 2 with height 50 is written as y 204.
        regions.push_back({{"name", item.name}, {"x", item.x}, {"y", page.height - item.y - item.height},
                           {"width", item.width}, {"height", item.height}});
    }
    const std::string pageFile = c.name + ".png";
    WritePng(pageImage, outDir / pageFile);
    Json atlas = {{"format", "sketchory-atlas 1"},
                  {"pages", Json::array({{{"file", pageFile}, {"width", page.width}, {"height", page.height},
                                          {"filter", "linear"}, {"wrap", "clamp"}, {"regions", std::move(regions)}}})}};
    WriteFile(outDir / skeleton::kAtlasFile, atlas.dump(1, ' ') + "\n");
    WriteFile(outDir / skeleton::kSkeletonFile, SkeletonFile(c, images).dump(1, ' ') + "\n");
    WriteFile(outDir / skeleton::kRigFile, RigFile(c).dump(1, ' ') + "\n");

    auto loaded = skeleton::LoadCharacter(outDir);
    if (!loaded) {
        // Removes the files just written so that no refused template stays behind. The error code
        // keeps a failed removal from throwing and hiding the loader's message.
        std::error_code ignored;
        for (const char* f : {skeleton::kAtlasFile, skeleton::kSkeletonFile, skeleton::kRigFile}) std::filesystem::remove(outDir / f, ignored);
        std::filesystem::remove(outDir / pageFile, ignored);
        Fail(c.file, "makes a template the skeleton runtime refuses: " + loaded.error);
    }

    WritePng(FitInto(ComposeSetupPose(c, images, 8), kThumbnailSide), outDir / "thumbnail.png");
    return 0;
}

}  // namespace content
