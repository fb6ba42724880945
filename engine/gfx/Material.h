// Materials: a shading mode plus named properties (textures, floats, vectors, a colour)
// that renderers read. The built-in modes are the few the game needs; there is no shader
// language. Property names follow the usual convention: "_MainTex", "_Color".
#pragma once
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>

namespace engine {

class Texture;

enum class ShadingMode {
    UnlitTexture,   // main texture x colour x vertex colour, straight alpha (the canvas)
    Premultiplied,  // colours premultiplied by alpha (skeletons)
    FillReveal,     // main texture inside a disc around "_Mouse" growing with "_FillValue" 0..1
    Sprite,         // sprite texture x colour, straight alpha
    Interface,      // screen-space interface, straight alpha
    Opaque,         // no blending
};

class Material {
public:
    explicit Material(ShadingMode mode = ShadingMode::UnlitTexture, std::string name = {})
        : name(std::move(name)), mode(mode) {}

    std::string name;
    ShadingMode mode;

    // Named properties. A property "exists" once it has been set.
    bool HasProperty(const std::string& property) const;
    void SetTexture(const std::string& property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;  // null when unset
    void SetFloat(const std::string& property, float value);
    float GetFloat(const std::string& property, float fallback = 0.0f) const;
    void SetVector(const std::string& property, glm::vec4 value);
    glm::vec4 GetVector(const std::string& property, glm::vec4 fallback = glm::vec4(0.0f)) const;

    // The main texture ("_MainTex") and colour ("_Color", white by default).
    std::shared_ptr<Texture> MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    glm::vec4 Color() const { return GetVector("_Color", glm::vec4(1.0f)); }
    void SetColor(glm::vec4 c) { SetVector("_Color", c); }

private:
    std::map<std::string, std::shared_ptr<Texture>> textures;
    std::map<std::string, float> floats;
    std::map<std::string, glm::vec4> vectors;
};

}  // namespace engine
