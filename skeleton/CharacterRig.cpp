// The rig settings reader and its checks against the skeleton data.
// Leans on JsonFields.h for typed access and engine::Files for name checks.
#include "skeleton/CharacterRig.h"

#include <exception>

#include "engine/core/Files.h"
#include "skeleton/Atlas.h"
#include "skeleton/JsonFields.h"
#include "skeleton/Skin.h"

namespace skeleton {
namespace {
using json::Fields;
using json::Quote;
using Json = nlohmann::json;

// Reads the rig settings in one pass and checks every name against the skeleton while reading, so
// that a successful result needs no second check. ReadRigJson handles the top-level fields and
// hands each body part entry, wherever it occurs, to one RigReader. Problems are thrown by
// Fields::Fail from any depth and turned into a failed result in one place, at the end of
// ReadRigJson. SourceMaterialOf later finds the page by the same exact name comparison as the
// check made here, across all atlases.
bool HasPage(const SkeletonData& data, const std::string& name) {
    for (const auto& atlas : data.atlases)
        for (const auto& page : atlas->pages)
            if (page->name == name) return true;
    return false;
}

// Reads body part entries for one rig file. It holds references to the skeleton data and the file
// name, so it must not outlive either.
class RigReader {
public:
    RigReader(const SkeletonData& data, const std::string& file) : data(data), file(file) {}

    // `painted`: a body part of slotBodyParts, whose drawings are files in the drawing
    // folder, written under the key and found under the slot: both must be the same plain
    // file name.
    SlotBodyPartData Part(const Json& j, const std::string& where, const Skin& templateSkin, bool painted = false) const {
        // `where` becomes part of each message, for example "dino/rig.json: slotBodyParts[2]".
        Fields f(j, file + ": " + where, {"slot", "key", "animIndex", "audio"});
        SlotBodyPartData p;
        p.slot = f.String("slot");
        p.key = f.String("key");
        if (painted) {
            // Empty names pass here: an entry may leave out its slot, its key or both, and only
            // names that are given get checked.
            for (const std::string* name : {&p.slot, &p.key})
                if (!name->empty() && !engine::Files::IsSafeName(*name))
                    f.Fail(Quote(*name) + " cannot name a saved drawing (no separators, no \"..\")");
            if (!p.slot.empty() && !p.key.empty() && p.slot != p.key)
                f.Fail("key " + Quote(p.key) + " differs from its slot " + Quote(p.slot) +
                       " (drawings are saved under the key and found under the slot)");
        }
        p.audio = f.String("audio");
        if (!p.audio.empty() && !engine::Files::IsSafeRelativePath(p.audio))
            f.Fail("\"audio\" " + Quote(p.audio) + " must be a relative resource path without \"..\"");
        // -1 is both the fallback and the lowest value allowed, so "no animation" can be left out
        // or written as -1.
        p.animIndex = f.Int("animIndex", -1, -1, INT32_MAX);
        // With 3 animations the indices 0 to 2 pass and 3 is refused. The size is cast to int so
        // that -1 is not converted to a huge unsigned number and refused too.
        if (p.animIndex >= int(data.animations.size()))
            f.Fail("\"animIndex\" " + std::to_string(p.animIndex) + " is past the last animation (the skeleton has " +
                   std::to_string(data.animations.size()) + ")");
        // The key is looked up within its slot, so a key given without a slot is not checked
        // against the skin.
        if (!p.slot.empty()) {
            int slot = data.FindSlotIndex(p.slot);
            // Fail throws, so the lookup below never sees a negative slot index.
            if (slot < 0) f.Fail("unknown slot " + Quote(p.slot));
            if (!p.key.empty() && !templateSkin.GetAttachment(slot, p.key))
                f.Fail("attachment " + Quote(p.key) + " is not in skin " + Quote(templateSkin.name) + " for slot " + Quote(p.slot));
        }
        return p;
    }

    // Reads a list of entries in file order. A missing list counts as empty; a caller that
    // requires one has to check for itself.
    std::vector<SlotBodyPartData> Parts(const Fields& f, const char* key, const Skin& templateSkin, bool painted = false) const {
        std::vector<SlotBodyPartData> out;
        const Json& list = f.Array(key, false);
        for (size_t i = 0; i < list.size(); ++i)
            out.push_back(Part(list[i], std::string(key) + "[" + std::to_string(i) + "]", templateSkin, painted));
        return out;
    }

private:
    const SkeletonData& data;
    const std::string& file;
};
}  // namespace

// Everything that can throw sits inside the try block, so callers see errors only as a failed
// result.
LoadResult<CharacterRigData> ReadRigJson(std::string_view text, const SkeletonData& data, const std::string& file) {
    using Result = LoadResult<CharacterRigData>;
    try {
        // Must stay alive while `f` and the references taken from it are in use. The values kept
        // in `rig` are copies.
        Json root = json::ParseObject(text, file);
        Fields f(root, file,
                 {"format", "templateAttachmentsSkin", "sourceMaterial", "slotBodyParts", "extraSlotBodyParts", "CharacterIndex",
                  "CategroyName", "CharacterIndexInCategroy", "targetCamSizeAtEnd", "targetCamSize", "currentCamPosition",
                  "gameplayBackgroundColor", "isReplayAnimChar", "isLeftFaced", "isNumbered", "charNumber", "numberSprite1",
                  "numberSprite2", "hasDuplicateAnim", "duplicateAnimCount", "duplicateSlotBodyParts", "AppreciationAudio"});
        // Tested before the other values, so a file in another format is reported as such and not
        // by some later detail. A missing "format" reads as an empty string and fails here too.
        if (f.String("format") != "sketchory-rig 1") f.Fail("\"format\" must be \"sketchory-rig 1\"");
        CharacterRigData rig;
        rig.templateAttachmentsSkin = f.String("templateAttachmentsSkin", rig.templateAttachmentsSkin);
        std::shared_ptr<Skin> templateSkin = data.FindSkin(rig.templateAttachmentsSkin);
        // Later lines dereference templateSkin without a test; they depend on this throw.
        if (!templateSkin) f.Fail("\"templateAttachmentsSkin\": unknown skin " + Quote(rig.templateAttachmentsSkin));
        rig.sourceMaterial = f.String("sourceMaterial");
        // An empty name is accepted, since SourceMaterialOf then picks a page by itself.
        if (!rig.sourceMaterial.empty() && !HasPage(data, rig.sourceMaterial))
            f.Fail("\"sourceMaterial\": no atlas page " + Quote(rig.sourceMaterial));

        RigReader reader(data, file);
        // Parts would read a missing list as empty, so this test is what gives "missing" and
        // "empty" separate messages.
        if (!f.Has("slotBodyParts")) f.Fail("\"slotBodyParts\" is missing");
        rig.slotBodyParts = reader.Parts(f, "slotBodyParts", *templateSkin, true);
        if (rig.slotBodyParts.empty()) f.Fail("\"slotBodyParts\" must list at least one body part");
        rig.extraSlotBodyParts = reader.Parts(f, "extraSlotBodyParts", *templateSkin);
        if (f.Has("numberSprite1")) rig.numberSprite1 = reader.Part(f.Object("numberSprite1"), "numberSprite1", *templateSkin);
        if (f.Has("numberSprite2")) rig.numberSprite2 = reader.Part(f.Object("numberSprite2"), "numberSprite2", *templateSkin);

        rig.CharacterIndex = f.Int("CharacterIndex", 0, INT32_MIN, INT32_MAX);
        rig.CategroyName = f.String("CategroyName");
        rig.CharacterIndexInCategroy = f.String("CharacterIndexInCategroy");
        // The fallback is the struct's own initial value, so the default is stated in one place
        // only.
        rig.targetCamSizeAtEnd = f.Float("targetCamSizeAtEnd", rig.targetCamSizeAtEnd);
        rig.targetCamSize = f.Float("targetCamSize", rig.targetCamSize);
        if (f.Has("currentCamPosition")) {
            std::vector<float> p = f.Floats("currentCamPosition");
            // Comes before the indexing below, which needs exactly three numbers.
            if (p.size() != 3) f.Fail("\"currentCamPosition\" must be [x, y, z]");
            rig.currentCamPosition = {p[0], p[1], p[2]};
        }
        if (f.Has("gameplayBackgroundColor")) {
            std::string text = f.String("gameplayBackgroundColor");
            auto bytes = json::ParseHexBytes(text);
            if (!bytes) f.Fail("\"gameplayBackgroundColor\" must be a colour \"rrggbb\" or \"rrggbbaa\" in hex, not " + Quote(text));
            rig.gameplayBackgroundColor = {(*bytes)[0], (*bytes)[1], (*bytes)[2], (*bytes)[3]};
        }
        rig.isReplayAnimChar = f.Bool("isReplayAnimChar", false);
        rig.isLeftFaced = f.Bool("isLeftFaced", false);
        rig.isNumbered = f.Bool("isNumbered", false);
        rig.charNumber = f.Int("charNumber", 0, INT32_MIN, INT32_MAX);
        rig.hasDuplicateAnim = f.Bool("hasDuplicateAnim", false);
        const Json& rows = f.Array("duplicateSlotBodyParts", false);
        for (size_t j = 0; j < rows.size(); ++j) {
            std::string where = "duplicateSlotBodyParts[" + std::to_string(j) + "]";
            Fields row(rows[j], file + ": " + where, {"slotBodyParts"});
            SlotBodyPartRow r;
            // The list is required in each row but may be empty; its length matters only for the
            // rows counted by duplicateAnimCount.
            const Json& list = row.Array("slotBodyParts", true);
            for (size_t i = 0; i < list.size(); ++i)
                r.slotBodyParts.push_back(reader.Part(list[i], where + ".slotBodyParts[" + std::to_string(i) + "]", *templateSkin));
            rig.duplicateSlotBodyParts.push_back(std::move(r));
        }
        // Read after the rows because their number is the upper limit: with 2 rows a count of 3 is
        // refused. This keeps the index in the loop below within range.
        rig.duplicateAnimCount = f.Int("duplicateAnimCount", 0, 0, int(rig.duplicateSlotBodyParts.size()));
        // Entry i of a row belongs to body part i, so a used row must not be shorter than
        // slotBodyParts. With 5 body parts, a row of 4 fails and a row of 6 passes. Rows past the
        // count, or all rows when hasDuplicateAnim is false, may have any length.
        if (rig.hasDuplicateAnim)
            for (int j = 0; j < rig.duplicateAnimCount; ++j)
                if (rig.duplicateSlotBodyParts[size_t(j)].slotBodyParts.size() < rig.slotBodyParts.size())
                    f.Fail("duplicateSlotBodyParts[" + std::to_string(j) + "] has " +
                           std::to_string(rig.duplicateSlotBodyParts[size_t(j)].slotBodyParts.size()) + " entries but there are " +
                           std::to_string(rig.slotBodyParts.size()) + " body parts");
        rig.AppreciationAudio = f.String("AppreciationAudio");
        if (!rig.AppreciationAudio.empty() && !engine::Files::IsSafeRelativePath(rig.AppreciationAudio))
            f.Fail("\"AppreciationAudio\" " + Quote(rig.AppreciationAudio) + " must be a relative resource path without \"..\"");
        return Result::Success(std::move(rig));
    } catch (const json::JsonError& e) {
        // The message already names the file and the item, so it is passed on unchanged.
        return Result::Failure(e.message);
    } catch (const std::exception& e) {
        // Anything else a malformed file can raise ends as its one line too.
        return Result::Failure(file + ": cannot be read (" + e.what() + ")");
    }
}

// An empty sourceMaterial matches the first page met, so atlases without pages are passed over. If
// several pages share the name, the first in atlas order wins.
std::shared_ptr<engine::Material> SourceMaterialOf(const CharacterRigData& rig, const SkeletonData& data) {
    for (const auto& atlas : data.atlases)
        for (const auto& page : atlas->pages)
            if (rig.sourceMaterial.empty() || page->name == rig.sourceMaterial) return page->material;
    return nullptr;
}

}  // namespace skeleton
