/*
 * Stores a material's properties in three maps keyed by name, one for each kind of value. The
 * kinds are independent, so one name may hold both a texture and a float. Reading an unset name
 * adds no entry.
 */
#include "engine/gfx/Material.h"

namespace engine {

// Only the key counts, so a texture set to null still exists.
bool Material::HasProperty(const std::string& p) const {
    return textures.count(p) || floats.count(p) || vectors.count(p);
}

void Material::SetTexture(const std::string& p, std::shared_ptr<Texture> t) { textures[p] = std::move(t); }

std::shared_ptr<Texture> Material::GetTexture(const std::string& p) const {
    auto it = textures.find(p);
    return it == textures.end() ? nullptr : it->second;
}

void Material::SetFloat(const std::string& p, float v) { floats[p] = v; }

float Material::GetFloat(const std::string& p, float fallback) const {
    auto it = floats.find(p);
    return it == floats.end() ? fallback : it->second;
}

void Material::SetVector(const std::string& p, glm::vec4 v) { vectors[p] = v; }

glm::vec4 Material::GetVector(const std::string& p, glm::vec4 fallback) const {
    auto it = vectors.find(p);
    return it == vectors.end() ? fallback : it->second;
}

}  // namespace engine
