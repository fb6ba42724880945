// Character files: the two fixture characters load with every value in place, and each
// kind of broken file gives its one error line (tables of small files), including the
// folder-level failures (missing files, unsafe or unreadable page images).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/gfx/Material.h"
#include "engine/gfx/Texture.h"
#include "skeleton/Animation.h"
#include "skeleton/AtlasJson.h"
#include "skeleton/CharacterLoader.h"
#include "skeleton/MeshAttachment.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonJson.h"
#include "skeleton/Skin.h"

using namespace skeleton;
namespace fs = std::filesystem;

namespace {
// Characters are loaded from here in place; the test that breaks files works on copies made by
// TempFolder.
const fs::path kFixtures = fs::path(SKETCHORY_TEST_SOURCE_DIR) / "skeleton" / "fixtures";

// One broken input and the text its reader must report. The line is compared whole, so a change in
// wording, quoting or the order of a reader's checks shows up as a failing row. The what field
// only labels the failure output.
struct ErrorRow {
    const char* what;
    const char* text;      // the file, or for skeleton rows what follows "format" in it
    const char* expected;  // the whole error line
};

// Skeleton rows are read with this atlas (regions "body" and "eye", no textures).
std::shared_ptr<Atlas> SmallAtlas() {
    // The text is parsed from memory, and the label passed beside it is what the error lines begin
    // with. An attachment that gives no "region" is looked up under its own name, so rows that
    // mention only "body" or "eye" depend on these two regions. "eye" covers columns 8 to 11 of
    // the 16-pixel page.
    auto a = ReadAtlasJson(R"({"format": "sketchory-atlas 1", "pages": [{"file": "dino.png", "width": 16, "height": 8,
        "regions": [{"name": "body", "width": 8, "height": 8}, {"name": "eye", "x": 8, "width": 4, "height": 4}]}]})",
                           "dino/atlas.json");
    // Stops nothing on failure, but names the reason before the rows that depend on this atlas
    // start to fail.
    EXPECT_TRUE(a.Ok()) << a.error;
    return a.value;
}

// Adds the format marker and the closing brace, so a row holds only the fields under test. Byte
// positions in errors count this wrapper: the syntax row's 46 is 35 bytes of prefix, 10 of the
// row, then the brace that closes nothing. The format row puts a second "format" after the first,
// and the later one has to win for its error to appear.
std::string SkeletonText(const char* rest) { return std::string(R"({"format": "sketchory-skeleton 1", )") + rest + "}"; }

// The only bone has index 0, which is why the weight rows report the range 0..0 and a bone count
// from 1 to 1. These macros are string literals, so the compiler joins them with the literals next
// to them.
#define ONE_BONE R"("bones": [{"name": "root"}])"
// The slot asks for a setup attachment, which has to exist in some skin. The row with the unknown
// slot "tial" has no such entry and still expects the slot error, so skin entries must be checked
// before setup attachments.
#define BODY_SLOT R"("slots": [{"name": "body", "bone": "root", "attachment": "body"}])"
// Wraps the mesh fields in a default skin whose "body" entry also satisfies the slot's setup
// attachment. The tail closes the attachment, its list, the skin and the skin list; SkeletonText
// closes the file. Commas inside the raw string do not split the macro argument, so a row can pass
// its whole field list as one.
#define MESH(fields) \
    ONE_BONE ", " BODY_SLOT R"(, "skins": [{"name": "default", "attachments": [{"slot": "body", "name": "body", "type": "mesh", )" fields "}]}]"
// A complete, valid skeleton around the animation text, so that the animation holds the only
// fault. The argument may contain several objects separated by commas, as the row with two
// animations called "walk" does.
#define WITH_ANIMATION(anim) \
    ONE_BONE ", " BODY_SLOT R"(, "skins": [{"name": "default", "attachments": [{"slot": "body", "name": "body"}]}], "animations": [)" anim "]"

// Weights are a flat list: for each vertex a bone count, then bone index, x, y and weight for each
// bone. With one bone a vertex takes 5 values, so three vertices need 15. Ten values end after 2
// of 3 vertices, 16 leave 1 over, and 13 stop inside vertex 2, which has its count, bone and x but
// no y or weight. The number of "uvs" pairs sets how many vertices are expected.
const ErrorRow kSkeletonRows[] = {
    {"syntax", "\"bones\": [", "dino/skeleton.json: not valid JSON (byte 46)"},
    {"format marker", R"("bones": [], "format": "sketchory-skeleton 2")", "dino/skeleton.json: \"format\" must be \"sketchory-skeleton 1\""},
    {"misspelt top-level key", R"("bonez": [])", "dino/skeleton.json: unknown field \"bonez\""},
    {"no bones", R"("bones": [])", "dino/skeleton.json: has no bones"},
    {"parent after child", R"("bones": [{"name": "root"}, {"name": "arm", "parent": "hand"}, {"name": "hand", "parent": "root"}])",
     "dino/skeleton.json: bone \"arm\": parent \"hand\" must come before it"},
    {"unknown parent", R"("bones": [{"name": "root"}, {"name": "arm", "parent": "rot"}])",
     "dino/skeleton.json: bone \"arm\": unknown parent \"rot\""},
    {"second root", R"("bones": [{"name": "root"}, {"name": "arm"}])",
     "dino/skeleton.json: bone \"arm\": needs a parent (only the first bone is a root)"},
    {"parent of the root", R"("bones": [{"name": "root", "parent": "root"}])",
     "dino/skeleton.json: bone \"root\": the first bone is the root and cannot have a parent"},
    {"bone twice", R"("bones": [{"name": "root"}, {"name": "root", "parent": "root"}])",
     "dino/skeleton.json: bone \"root\": is defined twice"},
    {"nameless bone", R"("bones": [{"x": 1}])", "dino/skeleton.json: bones[0]: \"name\" is missing"},
    {"number as text", R"("bones": [{"name": "root", "x": "1"}])", "dino/skeleton.json: bone \"root\": \"x\" must be a number"},
    {"misspelt bone key", R"("bones": [{"name": "root", "rotaton": 5}])", "dino/skeleton.json: bone \"root\": unknown field \"rotaton\""},
    {"transform mode", R"("bones": [{"name": "root", "transform": "rigid"}])",
     "dino/skeleton.json: bone \"root\": \"transform\" must be \"normal\", \"no-rotation\", \"no-scale\" or \"only-translation\", not \"rigid\""},
    {"slot on an unknown bone", R"("bones": [{"name": "root"}], "slots": [{"name": "tail", "bone": "tial"}])",
     "dino/skeleton.json: slot \"tail\": unknown bone \"tial\""},
    {"setup attachment in no skin", ONE_BONE R"(, "slots": [{"name": "tail", "bone": "root", "attachment": "tail"}])",
     "dino/skeleton.json: slot \"tail\": setup attachment \"tail\" is in no skin"},
    {"slot colour", ONE_BONE R"(, "slots": [{"name": "tail", "bone": "root", "color": "red"}])",
     "dino/skeleton.json: slot \"tail\": \"color\" must be a colour \"rrggbb\" or \"rrggbbaa\" in hex, not \"red\""},
    {"attachment in an unknown slot", ONE_BONE ", " BODY_SLOT R"(, "skins": [{"name": "default", "attachments": [{"slot": "tial", "name": "tail"}]}])",
     "dino/skeleton.json: skin \"default\": attachment \"tail\": unknown slot \"tial\""},
    {"region not in the atlas", ONE_BONE ", " BODY_SLOT R"(, "skins": [{"name": "default", "attachments": [{"slot": "body", "name": "body", "region": "bdy"}]}])",
     "dino/skeleton.json: skin \"default\": attachment \"body\": region \"bdy\" is not in the atlas"},
    {"attachment twice", ONE_BONE ", " BODY_SLOT R"(, "skins": [{"name": "default", "attachments": [{"slot": "body", "name": "body"}, {"slot": "body", "name": "body"}]}])",
     "dino/skeleton.json: skin \"default\": attachment \"body\": is defined twice for slot \"body\""},
    {"skin twice", ONE_BONE R"(, "skins": [{"name": "a", "attachments": []}, {"name": "a", "attachments": []}])",
     "dino/skeleton.json: skin \"a\": is defined twice"},
    {"unknown base skin", ONE_BONE R"(, "skins": [{"name": "a", "base": "b", "attachments": []}])",
     "dino/skeleton.json: skin \"a\": unknown base skin \"b\" (a base must come before the skins built on it)"},
    {"attachment kind", ONE_BONE ", " BODY_SLOT R"(, "skins": [{"name": "default", "attachments": [{"slot": "body", "name": "body", "type": "path"}]}])",
     "dino/skeleton.json: skin \"default\": attachment \"body\": \"type\" must be \"region\" or \"mesh\", not \"path\""},
    {"odd uvs", MESH(R"("uvs": [0, 0, 1, 0, 1, 1, 0], "triangles": [0, 1, 2], "vertices": [0, 0, 1, 0, 1, 1])"),
     "dino/skeleton.json: skin \"default\": attachment \"body\": \"uvs\" has an odd number of values (7)"},
    {"triangle index out of range", MESH(R"("uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 3], "vertices": [0, 0, 1, 0, 1, 1])"),
     "dino/skeleton.json: skin \"default\": attachment \"body\": \"triangles\": 3 is out of range 0..2"},
    {"partial triangle", MESH(R"("uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2, 0], "vertices": [0, 0, 1, 0, 1, 1])"),
     "dino/skeleton.json: skin \"default\": attachment \"body\": \"triangles\" must hold whole triangles, 3 indices each (it has 4)"},
    {"vertices and uvs disagree", MESH(R"("uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2], "vertices": [0, 0, 1, 0])"),
     "dino/skeleton.json: skin \"default\": attachment \"body\": \"vertices\" has 2 vertices but \"uvs\" has 3"},
    {"odd vertices", MESH(R"("uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2], "vertices": [0, 0, 1, 0, 1])"),
     "dino/skeleton.json: skin \"default\": attachment \"body\": \"vertices\" has an odd number of values (5)"},
    {"vertices and weights", MESH(R"("uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2], "vertices": [0, 0, 1, 0, 1, 1], "weights": [])"),
     "dino/skeleton.json: skin \"default\": attachment \"body\": needs exactly one of \"vertices\" and \"weights\""},
    {"weight on an unknown bone", MESH(R"("uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2], "weights": [1, 0, 0, 0, 1, 1, 5, 0, 0, 1, 1, 0, 1, 1, 1])"),
     "dino/skeleton.json: skin \"default\": attachment \"body\": \"weights\", vertex 1: bone index 5 is out of range 0..0"},
    {"weights too short", MESH(R"("uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2], "weights": [1, 0, 0, 0, 1, 1, 0, 1, 0, 1])"),
     "dino/skeleton.json: skin \"default\": attachment \"body\": \"weights\" ends after 2 of 3 vertices"},
    {"weights cut inside a group", MESH(R"("uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2], "weights": [1, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1])"),
     "dino/skeleton.json: skin \"default\": attachment \"body\": \"weights\", vertex 2: ends inside its bone list"},
    {"weights left over", MESH(R"("uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2], "weights": [1, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 1, 1, 7])"),
     "dino/skeleton.json: skin \"default\": attachment \"body\": \"weights\" has 1 values left over after 3 vertices"},
    {"zero bones for a vertex", MESH(R"("uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2], "weights": [0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1])"),
     "dino/skeleton.json: skin \"default\": attachment \"body\": \"weights\", vertex 0: bone count must be a whole number from 1 to 1"},
    {"animation on an unknown bone", WITH_ANIMATION(R"({"name": "walk", "bones": [{"bone": "legg", "rotate": []}]})"),
     "dino/skeleton.json: animation \"walk\": unknown bone \"legg\""},
    {"animation on an unknown slot", WITH_ANIMATION(R"({"name": "blink", "slots": [{"slot": "ey", "color": []}]})"),
     "dino/skeleton.json: animation \"blink\": unknown slot \"ey\""},
    {"keys going back", WITH_ANIMATION(R"({"name": "walk", "bones": [{"bone": "root", "rotate": [{"time": 1, "angle": 0}, {"time": 0.5, "angle": 1}]}]})"),
     "dino/skeleton.json: animation \"walk\": bone \"root\": rotate key 1: time 0.5 comes before the previous key's 1"},
    {"keyed attachment in no skin", WITH_ANIMATION(R"({"name": "blink", "slots": [{"slot": "body", "attachment": [{"time": 0, "name": "shut"}]}]})"),
     "dino/skeleton.json: animation \"blink\": slot \"body\": attachment key 0: \"shut\" is in no skin of this slot"},
    {"unknown event", WITH_ANIMATION(R"({"name": "walk", "events": [{"time": 0, "name": "stpe"}]})"),
     "dino/skeleton.json: animation \"walk\": events[0]: unknown event \"stpe\""},
    {"duration before the last key", WITH_ANIMATION(R"({"name": "walk", "duration": 0.5, "bones": [{"bone": "root", "rotate": [{"time": 1, "angle": 0}]}]})"),
     "dino/skeleton.json: animation \"walk\": \"duration\" 0.5 ends before its last key at 1"},
    {"curve", WITH_ANIMATION(R"({"name": "walk", "bones": [{"bone": "root", "scale": [{"time": 0, "curve": [2, 0, 0, 1]}]}]})"),
     "dino/skeleton.json: animation \"walk\": bone \"root\": scale key 0: \"curve\" must be \"linear\", \"stepped\" or [x1, y1, x2, y2] with x1 and x2 in 0..1"},
    {"animation twice", WITH_ANIMATION(R"({"name": "walk"}, {"name": "walk"})"),
     "dino/skeleton.json: animation \"walk\": is defined twice"},
};

// Each text is a whole file. The reader sees only text, so page names are judged by their form
// before an image is opened. Worked bounds: x 4 + width 5 = 9 passes the edge of an 8-pixel page,
// and offset 2 + width 4 = 6 does not fit an original image 5 pixels wide.
const ErrorRow kAtlasRows[] = {
    {"format", R"({"format": "sketchory-atlas 2", "pages": []})", "dino/atlas.json: \"format\" must be \"sketchory-atlas 1\""},
    {"no pages", R"({"format": "sketchory-atlas 1", "pages": []})", "dino/atlas.json: has no pages"},
    {"page in a parent folder", R"({"format": "sketchory-atlas 1", "pages": [{"file": "../dino.png", "width": 8, "height": 8, "regions": []}]})",
     "dino/atlas.json: page \"../dino.png\": the file must be a plain file name beside the atlas (no folders, no \"..\")"},
    {"page in a sub-folder", R"({"format": "sketchory-atlas 1", "pages": [{"file": "art/dino.png", "width": 8, "height": 8, "regions": []}]})",
     "dino/atlas.json: page \"art/dino.png\": the file must be a plain file name beside the atlas (no folders, no \"..\")"},
    {"page twice", R"({"format": "sketchory-atlas 1", "pages": [{"file": "a.png", "width": 8, "height": 8, "regions": []}, {"file": "a.png", "width": 8, "height": 8, "regions": []}]})",
     "dino/atlas.json: page \"a.png\": is listed twice"},
    {"page without a size", R"({"format": "sketchory-atlas 1", "pages": [{"file": "a.png", "regions": []}]})",
     "dino/atlas.json: page \"a.png\": \"width\" and \"height\" are required"},
    {"sampling", R"({"format": "sketchory-atlas 1", "pages": [{"file": "a.png", "width": 8, "height": 8, "filter": "smooth", "regions": []}]})",
     "dino/atlas.json: page \"a.png\": \"filter\" must be \"linear\" or \"nearest\""},
    {"nameless region", R"({"format": "sketchory-atlas 1", "pages": [{"file": "a.png", "width": 8, "height": 8, "regions": [{"width": 1}]}]})",
     "dino/atlas.json: page \"a.png\": regions[0]: \"name\" is missing"},
    {"region outside its page", R"({"format": "sketchory-atlas 1", "pages": [{"file": "a.png", "width": 8, "height": 8, "regions": [{"name": "eye", "x": 4, "y": 2, "width": 5, "height": 2}]}]})",
     "dino/atlas.json: region \"eye\": rectangle 4,2 5x2 reaches outside its 8x8 page"},
    {"region twice", R"({"format": "sketchory-atlas 1", "pages": [{"file": "a.png", "width": 8, "height": 8, "regions": [{"name": "eye", "width": 1, "height": 1}, {"name": "eye", "width": 1, "height": 1}]}]})",
     "dino/atlas.json: region \"eye\": is defined twice"},
    {"empty region", R"({"format": "sketchory-atlas 1", "pages": [{"file": "a.png", "width": 8, "height": 8, "regions": [{"name": "eye", "width": 0, "height": 1}]}]})",
     "dino/atlas.json: region \"eye\": \"width\" must be between 1 and 16384, not 0"},
    {"trim larger than the image", R"({"format": "sketchory-atlas 1", "pages": [{"file": "a.png", "width": 8, "height": 8, "regions": [{"name": "eye", "width": 4, "height": 4, "offsetX": 2, "originalWidth": 5, "originalHeight": 4}]}]})",
     "dino/atlas.json: region \"eye\": trimmed pixels at offset 2,0 do not fit the original 5x4 image"},
    {"fractional pixels", R"({"format": "sketchory-atlas 1", "pages": [{"file": "a.png", "width": 8.5, "height": 8, "regions": []}]})",
     "dino/atlas.json: page \"a.png\": \"width\" must be a whole number"},
};

// Rig rows are checked against this skeleton.
const char* kRigSkeleton = R"({"format": "sketchory-skeleton 1",
  "bones": [{"name": "root"}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body"}, {"name": "eye", "bone": "root", "attachment": "eye"}],
  "skins": [{"name": "default", "attachments": [{"slot": "body", "name": "body"}, {"slot": "eye", "name": "eye"}]},
            {"name": "art", "attachments": [{"slot": "eye", "name": "wink", "region": "eye"}]}],
  "animations": [{"name": "idle"}, {"name": "walk"}]})";

// Two valid body parts, so a row that adds one bad field has no other fault. The count matters
// too: a duplicate row must have 2 entries to match it.
#define PARTS R"("slotBodyParts": [{"slot": "body", "key": "body"}, {"slot": "eye", "key": "eye"}])"
// References resolve against kRigSkeleton and its atlas. Its animations have indexes 0 and 1, so 2
// is past the end, while -1 is the lowest value accepted. Skin "art" holds "wink" but not "eye"
// for the eye slot, so the key "eye" fails there although the default skin has it. Without
// duplicate rows the permitted "duplicateAnimCount" is 0 to 0. An empty entry {} is accepted
// within a duplicate row, which is why the unknown slot "eye2" is reported at index 1.
const ErrorRow kRigRows[] = {
    {"format", R"({"format": "rig"})", "dino/rig.json: \"format\" must be \"sketchory-rig 1\""},
    {"misspelt key", R"({"format": "sketchory-rig 1", "CategoryName": "Animals", )" PARTS "}",
     "dino/rig.json: unknown field \"CategoryName\""},
    {"unknown template skin", R"({"format": "sketchory-rig 1", "templateAttachmentsSkin": "defualt", )" PARTS "}",
     "dino/rig.json: \"templateAttachmentsSkin\": unknown skin \"defualt\""},
    {"no body parts", R"({"format": "sketchory-rig 1"})", "dino/rig.json: \"slotBodyParts\" is missing"},
    {"empty body parts", R"({"format": "sketchory-rig 1", "slotBodyParts": []})",
     "dino/rig.json: \"slotBodyParts\" must list at least one body part"},
    {"body part on an unknown slot", R"({"format": "sketchory-rig 1", "slotBodyParts": [{"slot": "body", "key": "body"}, {"slot": "tial", "key": "tial"}]})",
     "dino/rig.json: slotBodyParts[1]: unknown slot \"tial\""},
    {"key not in the template skin", R"({"format": "sketchory-rig 1", "templateAttachmentsSkin": "art", "slotBodyParts": [{"slot": "eye", "key": "eye"}]})",
     "dino/rig.json: slotBodyParts[0]: attachment \"eye\" is not in skin \"art\" for slot \"eye\""},
    {"animation index past the list", R"({"format": "sketchory-rig 1", "slotBodyParts": [{"slot": "eye", "key": "eye", "animIndex": 2}]})",
     "dino/rig.json: slotBodyParts[0]: \"animIndex\" 2 is past the last animation (the skeleton has 2)"},
    {"animation index below -1", R"({"format": "sketchory-rig 1", "slotBodyParts": [{"slot": "eye", "key": "eye", "animIndex": -2}]})",
     "dino/rig.json: slotBodyParts[0]: \"animIndex\" must be between -1 and 2147483647, not -2"},
    {"extra on an unknown slot", R"({"format": "sketchory-rig 1", )" PARTS R"(, "extraSlotBodyParts": [{"slot": "hat", "key": "hat"}]})",
     "dino/rig.json: extraSlotBodyParts[0]: unknown slot \"hat\""},
    {"numeral not in the skin", R"({"format": "sketchory-rig 1", )" PARTS R"(, "numberSprite1": {"slot": "body", "key": "one"}})",
     "dino/rig.json: numberSprite1: attachment \"one\" is not in skin \"default\" for slot \"body\""},
    {"duplicate count beyond the rows", R"({"format": "sketchory-rig 1", )" PARTS R"(, "duplicateAnimCount": 1})",
     "dino/rig.json: \"duplicateAnimCount\" must be between 0 and 0, not 1"},
    {"duplicate row too short", R"({"format": "sketchory-rig 1", )" PARTS R"(, "hasDuplicateAnim": true, "duplicateAnimCount": 1, "duplicateSlotBodyParts": [{"slotBodyParts": [{}]}]})",
     "dino/rig.json: duplicateSlotBodyParts[0] has 1 entries but there are 2 body parts"},
    {"duplicate entry on an unknown slot", R"({"format": "sketchory-rig 1", )" PARTS R"(, "duplicateSlotBodyParts": [{"slotBodyParts": [{}, {"slot": "eye2", "key": "eye"}]}]})",
     "dino/rig.json: duplicateSlotBodyParts[0].slotBodyParts[1]: unknown slot \"eye2\""},
    {"background colour", R"({"format": "sketchory-rig 1", )" PARTS R"(, "gameplayBackgroundColor": [255, 0, 0, 255]})",
     "dino/rig.json: \"gameplayBackgroundColor\" must be a string"},
    {"source material page", R"({"format": "sketchory-rig 1", )" PARTS R"(, "sourceMaterial": "other.png"})",
     "dino/rig.json: \"sourceMaterial\": no atlas page \"other.png\""},
    {"camera position", R"({"format": "sketchory-rig 1", )" PARTS R"(, "currentCamPosition": [0, 0]})",
     "dino/rig.json: \"currentCamPosition\" must be [x, y, z]"},
    {"body part name that is a path", R"({"format": "sketchory-rig 1", "slotBodyParts": [{"slot": "body", "key": "body"}, {"slot": "eye", "key": "../eye"}]})",
     "dino/rig.json: slotBodyParts[1]: \"../eye\" cannot name a saved drawing (no separators, no \"..\")"},
    {"key differing from its slot", R"({"format": "sketchory-rig 1", "slotBodyParts": [{"slot": "body", "key": "eye"}]})",
     "dino/rig.json: slotBodyParts[0]: key \"eye\" differs from its slot \"body\" (drawings are saved under the key and found under the slot)"},
    {"clip outside the resources", R"({"format": "sketchory-rig 1", )" PARTS R"(, "AppreciationAudio": "../../etc/passwd"})",
     "dino/rig.json: \"AppreciationAudio\" \"../../etc/passwd\" must be a relative resource path without \"..\""},
    {"flag as number", R"({"format": "sketchory-rig 1", )" PARTS R"(, "isNumbered": 1})",
     "dino/rig.json: \"isNumbered\" must be true or false"},
};

// A scratch folder that lives as long as the object. Broken copies are written here so that the
// fixtures, which other tests load, stay as they are.
class TempFolder {
public:
    explicit TempFolder(const std::string& name) {
        // The process id keeps test programs that run at the same time apart; the name separates
        // folders within one process.
        root = fs::temp_directory_path() / ("sketchory-skeleton-" + std::to_string(::getpid()) + "-" + name);
        // A run that was killed may have left a folder under a reused process id. remove_all
        // accepts a path that does not exist, so the first run needs no special case.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    // Runs as well when a test returns early through an ASSERT.
    ~TempFolder() { fs::remove_all(root); }
    // A copy of a fixture character under the name `as`.
    fs::path CopyOf(const char* fixture, const char* as) {
        // The new folder name matters to the caller: it becomes the first part of the loader's
        // error lines, as in "dino/rig.json".
        fs::path to = root / as;
        // Creates the target and copies the contents of the fixture folder into it. Without an
        // overwrite option a file that already exists is an error, so the same name can be used
        // again only after the earlier copy has been removed.
        fs::copy(kFixtures / fixture, to, fs::copy_options::recursive);
        return to;
    }
    fs::path root;
};

// Replaces the file's contents. Binary mode writes the bytes unchanged on each platform, and the
// temporary stream closes at the end of the statement, so the data is out before a loader opens
// the file.
void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
}  // namespace

TEST(CharacterLoaderTest, BrokenSkeletonFiles) {
    auto atlas = SmallAtlas();
    // EXPECT rather than ASSERT is used in the loop, so one wrong row does not hide the ones after
    // it.
    for (const ErrorRow& row : kSkeletonRows) {
        auto r = ReadSkeletonJson(SkeletonText(row.text), atlas, "dino/skeleton.json");
        EXPECT_FALSE(r.Ok()) << row.what;
        // A reader that fails partway must not hand out a half-built skeleton.
        EXPECT_EQ(r.value, nullptr) << row.what;
        EXPECT_EQ(r.error, row.expected) << row.what;
    }
    // Balanced brackets make this valid JSON, 40 arrays inside one object, so depth is what it is
    // refused for. It bypasses SkeletonText and has no format marker, which means the depth limit
    // has to be applied before the marker is checked.
    std::string deep = "{\"bones\": " + std::string(40, '[') + std::string(40, ']') + "}";
    EXPECT_EQ(ReadSkeletonJson(deep, atlas, "dino/skeleton.json").error, "dino/skeleton.json: nested deeper than 32 levels");
    // Valid JSON of the wrong kind: fields cannot be looked up in an array, so this has to be
    // caught before the first lookup.
    EXPECT_EQ(ReadSkeletonJson("[]", atlas, "dino/skeleton.json").error, "dino/skeleton.json: the top level must be a JSON object");
}

TEST(CharacterLoaderTest, BrokenAtlasFiles) {
    for (const ErrorRow& row : kAtlasRows) {
        // Only the label ties the text to a path; no folder is involved, and page images are not
        // read at this stage.
        auto r = ReadAtlasJson(row.text, "dino/atlas.json");
        EXPECT_FALSE(r.Ok()) << row.what;
        EXPECT_EQ(r.error, row.expected) << row.what;
    }
}

TEST(CharacterLoaderTest, BrokenRigFiles) {
    // A rig refers to slots, skins, attachments, animations and atlas pages by name or index, so
    // it can be checked only against a skeleton that has been read already.
    auto data = ReadSkeletonJson(kRigSkeleton, SmallAtlas(), "dino/skeleton.json");
    // ASSERT, because data.value is dereferenced for each row below.
    ASSERT_TRUE(data.Ok()) << data.error;
    for (const ErrorRow& row : kRigRows) {
        auto r = ReadRigJson(row.text, *data.value, "dino/rig.json");
        EXPECT_FALSE(r.Ok()) << row.what;
        EXPECT_EQ(r.error, row.expected) << row.what;
    }
    // The counterpart to the rows above: the first body part is empty and the second has a slot
    // but no key. The checks for an unknown slot, an absent attachment and a differing key
    // therefore apply only to names that are filled in. "dino.png" is accepted as a page although
    // SmallAtlas carries no textures.
    auto ok = ReadRigJson(R"({"format": "sketchory-rig 1", "slotBodyParts": [{}, {"slot": "eye"}], "sourceMaterial": "dino.png"})",
                          *data.value, "dino/rig.json");
    EXPECT_TRUE(ok.Ok()) << "empty slots and keys are allowed: " << ok.error;
}

TEST(CharacterLoaderTest, ANumberBeyondADoubleIsAnErrorInEachFile) {
    // Valid JSON whose number no double holds: the parser raises something other than a
    // syntax error, which must still end as the file's one line.
    auto data = ReadSkeletonJson(kRigSkeleton, SmallAtlas(), "dino/skeleton.json");
    ASSERT_TRUE(data.Ok()) << data.error;
    // The call is stored as a function and not as its result, so that it runs inside
    // ASSERT_NO_THROW. Called while the table is built, a stray exception would end the test
    // without naming the file.
    struct Row {
        const char* file;
        std::function<std::string()> read;
    };
    // A double ends near 1.8e308, so 1e400 and -1e400 are both out of range. The rig lambda holds
    // data by reference and must not outlive it; here both last until the test ends.
    const Row rows[] = {
        {"dino/atlas.json", [] { return ReadAtlasJson(R"({"format": "sketchory-atlas 1", "pages": 1e400})", "dino/atlas.json").error; }},
        {"dino/skeleton.json",
         [&] { return ReadSkeletonJson(R"({"format": "sketchory-skeleton 1", "scale": 1e400})", SmallAtlas(), "dino/skeleton.json").error; }},
        {"dino/rig.json", [&] { return ReadRigJson(R"({"format": "sketchory-rig 1", "targetCamSize": -1e400})", *data.value, "dino/rig.json").error; }},
    };
    for (const Row& row : rows) {
        std::string error;
        ASSERT_NO_THROW(error = row.read()) << row.file;
        // rfind from position 0 finds the text only at the very start, so this is a prefix test.
        // The words after the prefix are left open here, unlike in the tables, because only the
        // shape of the line matters.
        EXPECT_EQ(error.rfind(std::string(row.file) + ": ", 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(CharacterLoaderTest, BlobLoadsWithItsAtlasSkinsAnimationsAndRig) {
    // Unlike the tests on text above, this goes through the folder: atlas, page image, skeleton
    // and rig are read together and must agree with each other.
    auto loaded = LoadCharacter(kFixtures / "blob");
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    // A reference into loaded, not a copy; loaded has to stay in scope for the checks below.
    const CharacterData& blob = loaded.value;
    EXPECT_EQ(blob.name, "blob");
    const SkeletonData& data = *blob.skeletonData;
    EXPECT_EQ(data.name, "blob");
    ASSERT_EQ(data.bones.size(), 3u);
    // 8 pixels x 0.01 = 0.08 units. The scale applies to positions in the file, and to attachment
    // sizes as checked further down.
    EXPECT_FLOAT_EQ(data.bones[1]->y, 0.08f) << "scale 0.01 turns pixels into units";
    EXPECT_EQ(data.bones[2]->transformMode, TransformMode::NoRotation);
    ASSERT_EQ(data.slots.size(), 3u);
    EXPECT_EQ(data.slots[2]->attachmentName, "mouth");
    ASSERT_EQ(data.skins.size(), 2u);
    EXPECT_EQ(data.skins[1]->name, "sleepy");
    EXPECT_EQ(data.skins[1]->Size(), 4u) << "its base's three slots' entries, one replaced";
    // The derived skin has its own entry for slot 1 under the same key "eye", so code that asks
    // for "eye" gets the closed one while this skin is in use.
    EXPECT_EQ(data.skins[1]->GetAttachment(1, "eye")->path, "eye-closed");
    // Inherited entries are the same objects as in the base skin, not copies. Changing such an
    // attachment through one skin changes it in the other as well.
    EXPECT_EQ(data.skins[1]->GetAttachment(0, "body"), data.DefaultSkin()->GetAttachment(0, "body"));
    ASSERT_EQ(data.animations.size(), 2u);
    EXPECT_EQ(data.animations[0]->name, "idle");
    EXPECT_FLOAT_EQ(data.animations[0]->duration, 1);
    EXPECT_FLOAT_EQ(data.animations[1]->duration, 0.5f);
    ASSERT_EQ(data.animations[0]->events.size(), 1u);
    // Compared by pointer: the key refers to the event definition held by the skeleton, so both
    // exist once.
    EXPECT_EQ(data.animations[0]->events[0].data, data.FindEvent("blink"));

    // The cast is unchecked and relies on the fixture declaring this entry as a region.
    auto body = std::static_pointer_cast<RegionAttachment>(data.DefaultSkin()->GetAttachment(0, "body"));
    EXPECT_FLOAT_EQ(body->width, 0.16f) << "the region's size at the file's scale";
    auto mouth = std::static_pointer_cast<RegionAttachment>(data.DefaultSkin()->GetAttachment(2, "mouth"));
    EXPECT_FLOAT_EQ(mouth->y, -0.03f);
    // A trimmed region: offsetY 2 means that two rows at the bottom of the original image were not
    // packed. With an original height of 8 pixels, 0.08 units at scale 0.01, at most 6 rows can be
    // packed; taking those as the height would shrink the drawing.
    EXPECT_EQ(mouth->region->offsetY, 2);
    EXPECT_FLOAT_EQ(mouth->height, 0.08f) << "the original image's height, not the packed one";

    // The page: straight pixels as stored, and the premultiplied texture its material draws.
    ASSERT_EQ(data.atlases.size(), 1u);
    const AtlasPage& page = *data.atlases[0]->pages[0];
    ASSERT_TRUE(page.texture);
    EXPECT_EQ(page.texture->Width(), 32);
    EXPECT_EQ(page.texture->name, "blob.png");
    // page.texture keeps straight alpha, while the material further down draws from another
    // texture with premultiplied pixels. The same pixel (3, 0) is read from both to show the
    // difference.
    EXPECT_EQ(page.texture->GetPixel32(3, 0), (engine::Color32{80, 200, 120, 128}));
    EXPECT_EQ(page.texture->GetPixel32(19, 11), (engine::Color32{0, 0, 0, 255})) << "rows are bottom-up";
    ASSERT_TRUE(page.material);
    EXPECT_EQ(page.material->mode, engine::ShadingMode::Premultiplied);
    // 80, 200, 120 at alpha 128: (c x 128 + 127) / 255 -> 40, 100, 60.
    EXPECT_EQ(page.material->MainTexture()->GetPixel32(3, 0), (engine::Color32{40, 100, 60, 128}));
    // Attachments draw with the page's material itself, so a change to that material reaches each
    // attachment that uses it.
    EXPECT_EQ(body->Material(), page.material);

    const CharacterRigData& rig = blob.rig;
    EXPECT_EQ(rig.templateAttachmentsSkin, "default");
    ASSERT_EQ(rig.slotBodyParts.size(), 3u);
    // An index into the skeleton's animation list, here its second entry. The -1 on the next part
    // is what an entry without the field gets, and it lies outside the list.
    EXPECT_EQ(rig.slotBodyParts[0].animIndex, 1);
    EXPECT_EQ(rig.slotBodyParts[1].animIndex, -1) << "default";
    EXPECT_EQ(rig.slotBodyParts[2].audio, "Voices/mouth");
    EXPECT_EQ(rig.CategroyName, "Animals");
    EXPECT_EQ(rig.CharacterIndexInCategroy, "1");
    EXPECT_FLOAT_EQ(rig.targetCamSizeAtEnd, 6);
    // The file gives only the size at the end; a field that is left out keeps the default of
    // CharacterRigData instead of becoming 0.
    EXPECT_FLOAT_EQ(rig.targetCamSize, 10) << "default";
    EXPECT_EQ(rig.gameplayBackgroundColor, (engine::Color32{245, 230, 200, 255}));
    EXPECT_FALSE(rig.isNumbered);
    // An empty name is not an error: the lookup falls back to the first page, so a character with
    // one page need not name it.
    EXPECT_EQ(SourceMaterialOf(rig, data), page.material) << "empty sourceMaterial: the first page's";
}

TEST(CharacterLoaderTest, BugLoadsWithItsWeightedBodyAndDuplicates) {
    // With a trailing separator the last component of the path is empty, so the loader cannot
    // simply take filename() as the character's name.
    auto loaded = LoadCharacter(kFixtures / "bug/");
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    EXPECT_EQ(loaded.value.name, "bug") << "a trailing separator does not hide the name";
    auto data = loaded.value.skeletonData;
    // No update call comes between building the skeleton and reading world vertices, so a new
    // skeleton must be usable in its setup pose straight away.
    skeleton::Skeleton s(data);
    Slot& body = *s.FindSlot("body");
    // A dynamic cast here, because the kind of attachment is itself under test: a region would
    // give null and stop at the ASSERT.
    auto mesh = std::dynamic_pointer_cast<MeshAttachment>(body.GetAttachment());
    ASSERT_TRUE(mesh);
    ASSERT_TRUE(mesh->IsWeighted());
    // The caller provides the buffer, and WorldVerticesLength counts floats, not vertices: four
    // corners need 8. The comparison loop below reads exactly 8, so the mesh must have at least
    // four vertices.
    std::vector<float> v(mesh->WorldVerticesLength());
    mesh->ComputeWorldVertices(body, v.data());
    // Every weighted vertex lands on the same quad from (-0.8, 0.1) to (0.8, 0.9).
    const float want[] = {-0.8f, 0.1f, 0.8f, 0.1f, 0.8f, 0.9f, -0.8f, 0.9f};
    // Corners run bottom-left, bottom-right, top-right, top-left, each as x then y. Weighted
    // vertices are stored relative to their bones, so a wrong bone index, weight or bone transform
    // would move a corner off the quad.
    for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(v[i], want[i], 1e-5) << i;
    // The colour comes from the slot's setup value, stored in the file as a byte and scaled to
    // 0..1.
    EXPECT_FLOAT_EQ(s.FindSlot("wing-right")->color.a, 192 / 255.0f);
    // Equal sizes show that "art" offers as many entries as the default skin.
    EXPECT_EQ(data->FindSkin("art")->Size(), data->DefaultSkin()->Size());

    const CharacterRigData& rig = loaded.value.rig;
    EXPECT_EQ(rig.slotBodyParts.size(), 4u);
    ASSERT_EQ(rig.extraSlotBodyParts.size(), 1u);
    // Extra parts are kept in a list of their own and do not count towards the 4 body parts, so
    // duplicate rows do not have to cover them.
    EXPECT_EQ(rig.extraSlotBodyParts[0].slot, "leg");
    EXPECT_TRUE(rig.isLeftFaced);
    EXPECT_TRUE(rig.hasDuplicateAnim);
    EXPECT_EQ(rig.duplicateAnimCount, 1);
    // Entries of a duplicate row correspond by index to slotBodyParts, so index 3 stands for the
    // fourth body part. A part without a duplicate still needs an empty entry, as at index 0, or
    // the later ones would shift.
    EXPECT_EQ(rig.duplicateSlotBodyParts[0].slotBodyParts[3].key, "wing-right");
    EXPECT_TRUE(rig.duplicateSlotBodyParts[0].slotBodyParts[0].slot.empty());
    // Six hex digits give only red, green and blue; a colour without alpha has to come out opaque,
    // not invisible.
    EXPECT_EQ(rig.gameplayBackgroundColor, (engine::Color32{200, 230, 245, 255})) << "alpha ff when left out";
    EXPECT_EQ(rig.AppreciationAudio, "Voices/well-done");
    EXPECT_EQ(data->animations[1]->events[1].intValue, 2);
}

TEST(CharacterLoaderTest, BrokenFoldersAreSkippedWithOneLine) {
    TempFolder tmp("folders");
    struct Case {
        // A single change made to an otherwise good copy, and the beginning of the line it must
        // cause. Only the beginning is compared, because the part in brackets gives the cause
        // reported by the system or the image decoder, and that wording can differ between
        // platforms.
        const char* what;
        std::function<void(const fs::path&)> breakIt;
        std::string expectedStart;
    };
    // The image cases name "blob.png" because the copied atlas still refers to it under that name,
    // although the folder is called dino. The name ".." contains no separator, so looking for
    // slashes alone would let it through. The rig that is written has a single body part with an
    // unknown slot, so that is the first fault to be found.
    const Case cases[] = {
        {"missing rig", [](const fs::path& d) { fs::remove(d / "rig.json"); }, "dino/rig.json: cannot be read ("},
        {"missing skeleton", [](const fs::path& d) { fs::remove(d / "skeleton.json"); }, "dino/skeleton.json: cannot be read ("},
        {"missing page image", [](const fs::path& d) { fs::remove(d / "blob.png"); }, "dino/blob.png: cannot be read ("},
        {"page image not a PNG", [](const fs::path& d) { Write(d / "blob.png", "GIF89a"); }, "dino/blob.png: not a usable PNG image ("},
        {"broken rig", [](const fs::path& d) { Write(d / "rig.json", R"({"format": "sketchory-rig 1", "slotBodyParts": [{"slot": "tial"}]})"); },
         "dino/rig.json: slotBodyParts[0]: unknown slot \"tial\""},
        {"unsafe page name", [](const fs::path& d) { Write(d / "atlas.json", R"({"format": "sketchory-atlas 1", "pages": [{"file": "..", "width": 1, "height": 1, "regions": []}]})"); },
         "dino/atlas.json: page \"..\": the file must be a plain file name"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so the damage done by one does not affect the next.
        fs::path dino = tmp.CopyOf("blob", "dino");
        c.breakIt(dino);
        auto r = LoadCharacter(dino);
        EXPECT_FALSE(r.Ok()) << c.what;
        // This holds for the rig cases too: the skeleton can be read by then, since a rig is
        // checked against it, and the loader must still give nothing back.
        EXPECT_EQ(r.value.skeletonData, nullptr) << c.what;
        // substr with a start of 0 cannot throw; an error shorter than the expected start simply
        // compares unequal and is printed.
        EXPECT_EQ(r.error.substr(0, c.expectedStart.size()), c.expectedStart) << c.what << ": " << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << c.what;
        // Frees the name for the next round; copying onto files that exist would throw.
        fs::remove_all(dino);
    }
    // A folder that does not exist ends as an ordinary error result, not as an exception.
    EXPECT_FALSE(LoadCharacter(tmp.root / "nobody").Ok());
}
