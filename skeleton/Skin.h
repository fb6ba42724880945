// A skin: attachments keyed by (slot index, name). Entries of one slot keep the order in
// which they were added; replacing an entry keeps its place. Attachments are shared, so
// adding another skin's entries makes both skins point at the same objects (CopySkin
// makes copies instead). Not bound to a skeleton: slot indices refer to the data's slots.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace skeleton {

class Attachment;

class Skin {
public:
    explicit Skin(std::string name) : name(std::move(name)) {}

    struct Entry {
        int slotIndex;
        std::string name;
        std::shared_ptr<Attachment> attachment;
    };

    std::string name;

    // Adds or replaces (in place) the entry; a null attachment removes it.
    void SetAttachment(int slotIndex, const std::string& entryName, std::shared_ptr<Attachment> attachment);
    std::shared_ptr<Attachment> GetAttachment(int slotIndex, std::string_view entryName) const;  // null when absent
    void RemoveAttachment(int slotIndex, std::string_view entryName);

    // One slot's entries in order (empty for an unknown slot); every entry, slot by slot.
    const std::vector<Entry>& GetAttachments(int slotIndex) const;
    std::vector<Entry> AllEntries() const;
    size_t Size() const;

    // Every entry of `other` into this skin (replacing entries under the same key), sharing
    // its attachment objects; CopySkin puts in copies, meshes linked to their originals.
    void AddSkin(const Skin& other);
    void CopySkin(const Skin& other);
    void Clear() { bySlot.clear(); }

private:
    std::vector<std::vector<Entry>> bySlot;
};

}  // namespace skeleton
