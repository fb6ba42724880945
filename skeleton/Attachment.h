// What a slot shows: the common part of the two attachment kinds (region and mesh), an
// image from an atlas region with a tint. Attachments are shared between skins and slots
// (shared_ptr) and never change while shared, except through a skin's owner.
// Not a drawing routine (SkeletonMeshBuilder.h); leans on Atlas.h.
#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "skeleton/Atlas.h"

namespace skeleton {

enum class AttachmentType { Region, Mesh };

class Attachment {
public:
    virtual ~Attachment() = default;
    Attachment& operator=(const Attachment&) = delete;

    virtual AttachmentType Type() const = 0;
    // An independent copy; a mesh's copy gets its own geometry (see MeshAttachment::NewLinkedMesh
    // for one that shares it).
    virtual std::shared_ptr<Attachment> Copy() const = 0;

    std::string name;                     // the key it is stored under in skins
    std::string path;                     // atlas region name it was made from
    std::shared_ptr<AtlasRegion> region;  // null: no image (draws nothing)
    glm::vec4 color{1.0f};                // tint, straight r, g, b, a in 0..1

    // The material its region's page draws with; null without region or page.
    std::shared_ptr<engine::Material> Material() const;

protected:
    explicit Attachment(std::string name) : name(name), path(std::move(name)) {}
    Attachment(const Attachment&) = default;
};

}  // namespace skeleton
