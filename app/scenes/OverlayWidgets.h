// Small builders for the overlay's interface: rectangles, pictures from the asset tree,
// localised labels and buttons. Positions and sizes are canvas units of the overlay's
// 1792 x 1008 layout (origin of a rectangle at its anchors, y up).
#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Engine.h"
#include "engine/gfx/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace app::overlay {

inline constexpr engine::Color kInk{0.25f, 0.27f, 0.36f, 1};
inline constexpr engine::Color kAccent{0.93f, 0.55f, 0.16f, 1};
inline constexpr engine::Color kLinkBlue{0.22f, 0.42f, 0.72f, 1};

// A rectangle anchored at `anchor` (both corners) of its parent, its pivot there too
// unless `pivot` says otherwise (x < 0: the anchor).
engine::RectTransform* Box(engine::Engine& e, const std::string& name, engine::Object* parent, glm::vec2 anchor,
                           glm::vec2 position, glm::vec2 size, glm::vec2 pivot = {-1, -1});
// A rectangle stretched over the whole parent.
engine::RectTransform* Fill(engine::Engine& e, const std::string& name, engine::Object* parent);
// The picture `relative` of the asset tree on the object (a plain `fallback` rectangle when missing).
engine::Image* Picture(engine::Object* object, const std::string& relative, engine::Color fallback = {1, 1, 1, 1});
// A label showing the current language's text of `key` (LocalizedText), or `literal` when key is empty.
engine::Text* Label(engine::Engine& e, engine::Object* parent, const std::string& name, const std::string& key,
                    int fontSize, engine::Color colour = kInk, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                    const std::string& literal = "");
// A button over the object's picture (the object gets a Button whose target is that image).
engine::Button* MakeButton(engine::Object* object);
// A button with a picture and a label of `key` on it.
engine::Button* LabelledButton(engine::Engine& e, engine::Object* parent, const std::string& name, glm::vec2 anchor,
                               glm::vec2 position, glm::vec2 size, const std::string& picture, const std::string& key,
                               int fontSize, engine::Color labelColour = kInk, glm::vec2 pivot = {-1, -1});

}  // namespace app::overlay
