// The skeleton file reader: bones, slots and skins here, events and animations in
// AnimationJson.cpp.
#include "skeleton/SkeletonJson.h"

#include <cmath>
#include <exception>

#include "skeleton/AnimationJson.h"
#include "skeleton/JsonFields.h"
#include "skeleton/MeshAttachment.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/Skin.h"

namespace skeleton {
namespace {
using json::Fields;
using json::Quote;
using Json = nlohmann::json;

// Turns skeleton text into SkeletonData in one ordered pass: bones, slots, skins, the check of
// setup attachments, then events and animations, since later steps look up names that earlier ones
// stored. Reader holds the target data, atlas, scale and file label, and bad input leaves its
// methods as a JsonError. ReadSkeletonJson turns that into a failure result, so half-filled data
// is dropped and not handed out. Bone and attachment positions and sizes are multiplied by the
// file's scale as they are read, while angles, scale factors and weights stay as written.
constexpr int kMaxMeshVertices = 65535;

// Names an element by position for errors raised before its own name is known, such as
// "dino/skeleton.json: bones[2]".
std::string Indexed(const std::string& file, const char* list, size_t i) {
    return file + ": " + list + "[" + std::to_string(i) + "]";
}

// Keeps references to the data and the file label and a borrowed atlas pointer, so all of them
// must outlive the reader. A null atlas means that region names are recorded but not resolved.
class Reader {
public:
    Reader(SkeletonData& data, Atlas* atlas, float scale, const std::string& file)
        : data(data), atlas(atlas), scale(scale), file(file) {}

    // Each parent must already be in the list when its child is read. That puts parents at lower
    // indices than their children and makes cycles impossible.
    void Bones(const Json& bones) {
        static const std::initializer_list<std::string_view> keys = {"name", "parent", "x", "y", "rotation", "scaleX",
                                                                      "scaleY", "shearX", "shearY", "length", "transform"};
        if (bones.empty()) throw json::JsonError{file + ": has no bones"};
        for (size_t i = 0; i < bones.size(); ++i) {
            std::string name = Fields::NameOf(bones[i], Indexed(file, "bones", i), "name");
            Fields f(bones[i], file + ": bone " + Quote(name), keys);
            // Tested before AddBone, so the lookup sees only the earlier bones and cannot match
            // this one.
            if (data.FindBone(name)) f.Fail("is defined twice");
            const BoneData* parent = nullptr;
            if (auto parentName = f.NullableString("parent")) {
                if (i == 0) f.Fail("the first bone is the root and cannot have a parent");
                parent = data.FindBone(*parentName);
                if (!parent) {
                    // This search only chooses the message, as both outcomes fail. Later entries
                    // have not been validated yet, and value() throws on anything but an object,
                    // hence the is_object test first.
                    bool later = false;
                    for (size_t k = i + 1; k < bones.size(); ++k)
                        later = later || (bones[k].is_object() && bones[k].value("name", Json()) == *parentName);
                    if (later) f.Fail("parent " + Quote(*parentName) + " must come before it");
                    f.Fail("unknown parent " + Quote(*parentName));
                }
            } else if (i > 0) {
                f.Fail("needs a parent (only the first bone is a root)");
            }
            BoneData& b = data.AddBone(name, parent);
            // With a scale of 0.5, an x of 40 is stored as 20. Position and length are distances
            // and get scaled, while scaleX and scaleY are plain factors and do not.
            b.x = f.Float("x", 0) * scale;
            b.y = f.Float("y", 0) * scale;
            b.rotation = f.Float("rotation", 0);
            b.scaleX = f.Float("scaleX", 1);
            b.scaleY = f.Float("scaleY", 1);
            b.shearX = f.Float("shearX", 0);
            b.shearY = f.Float("shearY", 0);
            b.length = f.Float("length", 0) * scale;
            std::string mode = f.String("transform", "normal");
            if (mode == "normal") b.transformMode = TransformMode::Normal;
            else if (mode == "no-rotation") b.transformMode = TransformMode::NoRotation;
            else if (mode == "no-scale") b.transformMode = TransformMode::NoScale;
            else if (mode == "only-translation") b.transformMode = TransformMode::OnlyTranslation;
            else f.Fail("\"transform\" must be \"normal\", \"no-rotation\", \"no-scale\" or \"only-translation\", not " + Quote(mode));
        }
    }

    // Needs the bones in place, because each slot keeps a pointer to its bone's data. File order
    // becomes the slot index.
    void Slots(const Json& slots) {
        static const std::initializer_list<std::string_view> keys = {"name", "bone", "attachment", "color"};
        for (size_t i = 0; i < slots.size(); ++i) {
            std::string name = Fields::NameOf(slots[i], Indexed(file, "slots", i), "name");
            Fields f(slots[i], file + ": slot " + Quote(name), keys);
            if (data.FindSlot(name)) f.Fail("is defined twice");
            std::string boneName = f.RequiredName("bone");
            const BoneData* bone = data.FindBone(boneName);
            if (!bone) f.Fail("unknown bone " + Quote(boneName));
            SlotData& s = data.AddSlot(name, *bone);
            // Only the name is stored, as the skins that hold the attachments are read later;
            // CheckSetupAttachments tests it then. An empty string stands for no attachment.
            s.attachmentName = f.NullableString("attachment").value_or("");
            s.color = f.Color("color", glm::vec4(1.0f));
        }
    }

    void Skins(const Json& skins) {
        static const std::initializer_list<std::string_view> keys = {"name", "base", "attachments"};
        for (size_t i = 0; i < skins.size(); ++i) {
            std::string name = Fields::NameOf(skins[i], Indexed(file, "skins", i), "name");
            Fields f(skins[i], file + ": skin " + Quote(name), keys);
            if (data.FindSkin(name)) f.Fail("is defined twice");
            auto skin = std::make_shared<Skin>(name);
            if (auto baseName = f.NullableString("base")) {
                std::shared_ptr<Skin> base = data.FindSkin(*baseName);
                if (!base) f.Fail("unknown base skin " + Quote(*baseName) + " (a base must come before the skins built on it)");
                // The base goes in first so that entries set afterwards under the same slot and
                // name can replace it.
                skin->AddSkin(*base);
            }
            Skin own("");  // this skin's own entries, to tell a repeat from an override of the base
            const Json& list = f.Array("attachments", true);
            for (size_t k = 0; k < list.size(); ++k) Attachment(list[k], *skin, own, f.Where(), k);
            // Added only once it is complete, so a skin that names itself as its base is not found
            // and fails.
            data.skins.push_back(std::move(skin));
        }
    }

    // Must run after all skins are read, since an attachment in any one of them is enough to
    // satisfy a slot.
    void CheckSetupAttachments() {
        for (const auto& s : data.slots)
            if (!s->attachmentName.empty() && !json::AnySkinHas(data, s->index, s->attachmentName))
                throw json::JsonError{file + ": slot " + Quote(s->name) + ": setup attachment " + Quote(s->attachmentName) +
                                      " is in no skin"};
    }

private:
    // Reads the fields both kinds share, leaves the rest to Region or Mesh, and registers the
    // result twice: in `own` to catch repeats and in `skin` as the real entry.
    void Attachment(const Json& j, Skin& skin, Skin& own, const std::string& skinWhere, size_t index) {
        static const std::initializer_list<std::string_view> regionKeys = {
            "slot", "name", "type", "region", "x", "y", "rotation", "scaleX", "scaleY", "width", "height", "color"};
        static const std::initializer_list<std::string_view> meshKeys = {"slot", "name", "type", "region", "color",
                                                                          "uvs", "triangles", "vertices", "weights"};
        std::string name = Fields::NameOf(j, skinWhere + ": attachments[" + std::to_string(index) + "]", "name");
        // The kind decides which fields are allowed; a malformed "type" is reported below.
        auto typeField = j.find("type");
        // A missing type means a region. A type that is not a string becomes "?", which matches
        // neither kind and fails below; the iterator can be read there because a missing field has
        // already become "region".
        std::string type = typeField == j.end() ? "region" : typeField->is_string() ? typeField->get<std::string>() : "?";
        bool mesh = type == "mesh";
        Fields f(j, skinWhere + ": attachment " + Quote(name), mesh ? meshKeys : regionKeys);
        if (type != "region" && type != "mesh")
            f.Fail("\"type\" must be \"region\" or \"mesh\", not " + (typeField->is_string() ? Quote(type) : typeField->dump()));
        std::string slotName = f.RequiredName("slot");
        int slotIndex = data.FindSlotIndex(slotName);
        if (slotIndex < 0) f.Fail("unknown slot " + Quote(slotName));
        if (own.GetAttachment(slotIndex, name)) f.Fail("is defined twice for slot " + Quote(slotName));
        // The region name falls back on the attachment's name, so a file needs the field only
        // where the two differ.
        std::string regionName = f.String("region", name);
        std::shared_ptr<AtlasRegion> region;
        if (atlas) {
            region = atlas->FindRegion(regionName);
            if (!region) f.Fail("region " + Quote(regionName) + " is not in the atlas");
        }
        std::shared_ptr<skeleton::Attachment> made;
        if (mesh) made = Mesh(f, name);
        else made = Region(f, name, region.get());
        made->path = regionName;
        made->region = region;
        made->color = f.Color("color", glm::vec4(1.0f));
        // Both skins share one attachment object. The pointer is copied here and moved in the next
        // call, so the two calls cannot swap places.
        own.SetAttachment(slotIndex, name, made);
        skin.SetAttachment(slotIndex, name, std::move(made));
    }

    // Size comes from the file or else from the region's original size, and is scaled either way.
    // A region 128 wide with no "width" and a scale of 0.5 ends up 64 wide.
    std::shared_ptr<RegionAttachment> Region(const Fields& f, const std::string& name, const AtlasRegion* region) {
        auto r = std::make_shared<RegionAttachment>(name);
        r->x = f.Float("x", 0) * scale;
        r->y = f.Float("y", 0) * scale;
        r->rotation = f.Float("rotation", 0);
        r->scaleX = f.Float("scaleX", 1);
        r->scaleY = f.Float("scaleY", 1);
        if (!region && (!f.Has("width") || !f.Has("height"))) f.Fail("needs \"width\" and \"height\" (there is no atlas)");
        r->width = f.Float("width", region ? float(region->originalWidth) : 0) * scale;
        r->height = f.Float("height", region ? float(region->originalHeight) : 0) * scale;
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // sizes.
        if (!(r->width > 0) || !(r->height > 0)) f.Fail("\"width\" and \"height\" must be above 0");
        return r;
    }

    std::shared_ptr<MeshAttachment> Mesh(const Fields& f, const std::string& name) {
        MeshGeometry g;
        g.regionUVs = f.Floats("uvs");
        if (g.regionUVs.size() % 2 != 0) f.Fail("\"uvs\" has an odd number of values (" + std::to_string(g.regionUVs.size()) + ")");
        // Only the UVs are filled in at this point, so they fix the vertex count that triangles
        // and positions must agree with.
        size_t n = g.VertexCount();
        // Both limits must be tested before the triangles are read: with no vertices the highest
        // allowed index would be -1, and the upper limit keeps the cast of n to int in range.
        if (n < 3) f.Fail("\"uvs\" must describe at least 3 vertices");
        if (n > size_t(kMaxMeshVertices)) f.Fail("has more than " + std::to_string(kMaxMeshVertices) + " vertices");
        for (int t : f.Ints("triangles", 0, int(n) - 1)) g.triangles.push_back(uint32_t(t));
        if (g.triangles.empty() || g.triangles.size() % 3 != 0)
            f.Fail("\"triangles\" must hold whole triangles, 3 indices each (it has " + std::to_string(g.triangles.size()) + ")");
        bool plain = f.Has("vertices"), weighted = f.Has("weights");
        // The flags are equal when both fields are present or both are absent, and either case is
        // an error.
        if (plain == weighted) f.Fail("needs exactly one of \"vertices\" and \"weights\"");
        if (plain) {
            g.vertices = f.Floats("vertices");
            if (g.vertices.size() % 2 != 0) f.Fail("\"vertices\" has an odd number of values (" + std::to_string(g.vertices.size()) + ")");
            // Both lists hold pairs, so equal lengths mean one position per UV; 4 vertices need 8
            // values in each.
            if (g.vertices.size() != g.regionUVs.size())
                f.Fail("\"vertices\" has " + std::to_string(g.vertices.size() / 2) + " vertices but \"uvs\" has " + std::to_string(n));
            for (float& v : g.vertices) v *= scale;
        } else {
            Weights(f, f.Floats("weights"), n, g);
        }
        auto m = std::make_shared<MeshAttachment>(name);
        m->SetGeometry(std::move(g));
        return m;
    }

    // [count, bone, x, y, weight, bone, x, y, weight, ..., count, ...] -> bones and triples.
    void Weights(const Fields& f, const std::vector<float>& w, size_t vertexCount, MeshGeometry& g) {
        // Counts and bone indices share a float list with coordinates, so each must be shown to be
        // whole before it is cast. NaN fails this test because it equals nothing.
        auto whole = [](float v) { return v == std::floor(v); };
        // Index of the next unread value. With a scale of 0.5, a vertex given as 2, 0, 10, 0,
        // 0.75, 3, 4, 0, 0.25 appends 2, 0, 3 to the bones and 5, 0, 0.75, 2, 0, 0.25 to the
        // vertices, and moves this on by 9.
        size_t pos = 0;
        for (size_t v = 0; v < vertexCount; ++v) {
            std::string at = "\"weights\", vertex " + std::to_string(v) + ": ";
            if (pos >= w.size())
                f.Fail("\"weights\" ends after " + std::to_string(v) + " of " + std::to_string(vertexCount) + " vertices");
            float count = w[pos++];
            if (!whole(count) || count < 1 || count > float(data.bones.size()))
                f.Fail(at + "bone count must be a whole number from 1 to " + std::to_string(data.bones.size()));
            g.bones.push_back(int(count));
            for (int k = 0; k < int(count); ++k) {
                // Each influence takes four values, so one test here covers the four reads below.
                if (pos + 4 > w.size()) f.Fail(at + "ends inside its bone list");
                float bone = w[pos];
                if (!whole(bone) || bone < 0 || bone >= float(data.bones.size()))
                    f.Fail(at + "bone index " + std::to_string(int(bone)) + " is out of range 0.." + std::to_string(data.bones.size() - 1));
                g.bones.push_back(int(bone));
                g.vertices.push_back(w[pos + 1] * scale);
                g.vertices.push_back(w[pos + 2] * scale);
                // A weight is a share of influence and not a distance, so it is not scaled.
                g.vertices.push_back(w[pos + 3]);
                pos += 4;
            }
        }
        // The checks above keep pos within the list, so a difference here means unread values and
        // the subtraction cannot wrap.
        if (pos != w.size())
            f.Fail("\"weights\" has " + std::to_string(w.size() - pos) + " values left over after " + std::to_string(vertexCount) + " vertices");
    }

    SkeletonData& data;
    Atlas* atlas;
    float scale;
    const std::string& file;
};
}  // namespace

LoadResult<std::shared_ptr<SkeletonData>> ReadSkeletonJson(std::string_view text, std::shared_ptr<Atlas> atlas,
                                                           const std::string& file) {
    using Result = LoadResult<std::shared_ptr<SkeletonData>>;
    try {
        Json root = json::ParseObject(text, file);
        Fields top(root, file, {"format", "name", "scale", "bones", "slots", "skins", "events", "animations"});
        // Tested before any list is read, so a file in another format is reported as such and not
        // through some detail inside it.
        if (top.String("format") != "sketchory-skeleton 1") top.Fail("\"format\" must be \"sketchory-skeleton 1\"");
        auto data = std::make_shared<SkeletonData>();
        data->name = top.String("name");
        float scale = top.Float("scale", 1);
        // The negated comparison also refuses NaN.
        if (!(scale > 0)) top.Fail("\"scale\" must be above 0");
        // The data shares ownership of the atlas, which keeps it alive after loading; the reader
        // below only borrows it.
        if (atlas) data->atlases.push_back(atlas);
        Reader reader(*data, atlas.get(), scale, file);
        reader.Bones(top.Array("bones", true));
        reader.Slots(top.Array("slots", false));
        reader.Skins(top.Array("skins", false));
        reader.CheckSetupAttachments();
        // Events go in before the animations that fire them.
        json::ReadEvents(top.Array("events", false), *data, file);
        json::ReadAnimations(top.Array("animations", false), *data, scale, file);
        return Result::Success(std::move(data));
    } catch (const json::JsonError& e) {
        return Result::Failure(e.message);
    } catch (const std::exception& e) {
        // Anything else a malformed file can raise ends as its one line too.
        return Result::Failure(file + ": cannot be read (" + e.what() + ")");
    }
}

}  // namespace skeleton
