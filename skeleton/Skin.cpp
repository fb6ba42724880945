// Skin entries by slot.
// Per-slot lists searched linearly: a slot has a handful of entries.
#include "skeleton/Skin.h"

#include <algorithm>

#include "skeleton/MeshAttachment.h"

namespace skeleton {

// Keeps one vector of entries per slot, so a lookup indexes by slot and then compares names.
// AddSkin and CopySkin feed another skin's entries through SetAttachment, which replaces on a name
// match and so keeps names unique within a slot. Slot numbers outside the vector read as empty,
// and a negative one is ignored on writing.
void Skin::SetAttachment(int slotIndex, const std::string& entryName, std::shared_ptr<Attachment> attachment) {
    if (slotIndex < 0) return;
    if (!attachment) {
        RemoveAttachment(slotIndex, entryName);
        return;
    }
    // Slot 5 on an empty skin makes six lists, 0 to 4 empty. Growing can move the lists, so a
    // reference from GetAttachments must not be held across this call.
    if (size_t(slotIndex) >= bySlot.size()) bySlot.resize(size_t(slotIndex) + 1);
    for (Entry& e : bySlot[size_t(slotIndex)])
        if (e.name == entryName) {
            e.attachment = std::move(attachment);
            return;
        }
    bySlot[size_t(slotIndex)].push_back({slotIndex, entryName, std::move(attachment)});
}

std::shared_ptr<Attachment> Skin::GetAttachment(int slotIndex, std::string_view entryName) const {
    for (const Entry& e : GetAttachments(slotIndex))
        if (e.name == entryName) return e.attachment;
    return nullptr;
}

void Skin::RemoveAttachment(int slotIndex, std::string_view entryName) {
    if (slotIndex < 0 || size_t(slotIndex) >= bySlot.size()) return;
    std::erase_if(bySlot[size_t(slotIndex)], [&](const Entry& e) { return e.name == entryName; });
}

const std::vector<Skin::Entry>& Skin::GetAttachments(int slotIndex) const {
    // A static, because the function returns a reference that must outlive the call.
    static const std::vector<Entry> none;
    if (slotIndex < 0 || size_t(slotIndex) >= bySlot.size()) return none;
    return bySlot[size_t(slotIndex)];
}

std::vector<Skin::Entry> Skin::AllEntries() const {
    std::vector<Entry> out;
    for (const auto& slot : bySlot) out.insert(out.end(), slot.begin(), slot.end());
    return out;
}

size_t Skin::Size() const {
    size_t n = 0;
    for (const auto& slot : bySlot) n += slot.size();
    return n;
}

void Skin::AddSkin(const Skin& other) {
    if (&other == this) return;
    for (const Entry& e : other.AllEntries()) SetAttachment(e.slotIndex, e.name, e.attachment);
}

void Skin::CopySkin(const Skin& other) {
    // AllEntries returns a separate vector, so SetAttachment may change this skin's lists during
    // the loop even when `other` is this skin.
    for (const Entry& e : other.AllEntries()) {
        std::shared_ptr<Attachment> copy;
        // No null check is needed: SetAttachment turns a null attachment into a removal and never
        // stores it.
        if (e.attachment->Type() == AttachmentType::Mesh)
            copy = static_cast<const MeshAttachment&>(*e.attachment).NewLinkedMesh();
        else
            copy = e.attachment->Copy();
        SetAttachment(e.slotIndex, e.name, std::move(copy));
    }
}

}  // namespace skeleton
