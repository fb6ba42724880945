// Texture atlases: pages (one image each) and the named regions packed on them, in page
// pixels with the origin at the lower left. A page carries two textures: the pixels as
// stored (normally straight alpha; what pictures are cut from) and the premultiplied copy
// its material draws with. Not a packer; the atlas file is read by AtlasJson.h.
#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Texture;
class Material;
}  // namespace engine

namespace skeleton {

enum class PageFilter { Linear, Nearest };
enum class PageWrap { Clamp, Repeat };

struct AtlasPage {
    std::string name;             // the image's file name inside the character folder
    int width = 0, height = 0;    // nominal size; the texture may have been scaled
    PageFilter filter = PageFilter::Linear;
    PageWrap wrap = PageWrap::Clamp;
    // True when `texture` itself holds premultiplied colours (a page image stored that way,
    // or the page of a re-mapped copy); `texture` and the material's then coincide.
    bool premultipliedTexture = false;

    std::shared_ptr<engine::Texture> texture;    // the pixels pictures are cut from
    std::shared_ptr<engine::Material> material;  // Premultiplied mode, "_MainTex" = premultiplied pixels
};

struct AtlasRegion {
    std::string name;
    std::shared_ptr<AtlasPage> page;
    // Packed rectangle on the page, pixels, origin at the page's lower left.
    int x = 0, y = 0, width = 0, height = 0;
    // Trimming: the packed pixels are the part of an originalWidth x originalHeight image
    // whose lower-left corner lies at (offsetX, offsetY) in it. Untrimmed: 0, 0, width, height.
    int offsetX = 0, offsetY = 0;
    int originalWidth = 0, originalHeight = 0;

    // Texture coordinates of the packed rectangle's lower-left (u, v) and upper-right (u2, v2)
    // corners on the page (v = 0 is the page's bottom row).
    float U() const;
    float V() const;
    float U2() const;
    float V2() const;
};

class Atlas {
public:
    std::vector<std::shared_ptr<AtlasPage>> pages;
    std::vector<std::shared_ptr<AtlasRegion>> regions;

    std::shared_ptr<AtlasRegion> FindRegion(std::string_view name) const;  // null when absent
};

}  // namespace skeleton
