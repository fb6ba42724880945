/*
 * Builds the overlay's interface elements from two rectangle makers, one anchored at a point and
 * one stretched over its parent. Images, texts and buttons are then added as components on those
 * rectangles. A labelled button chains the steps: rectangle, picture, button, then label, and the
 * picture has to come before the button, which looks it up. Nothing is kept between calls.
 */
#include "app/scenes/OverlayWidgets.h"

#include "app/scenes/OverlayPictures.h"
#include "app/scenes/SceneAssets.h"
#include "engine/core/Object.h"
#include "engine/gfx/Sprite.h"
#include "game/settings/Localization.h"

namespace app::overlay {

engine::RectTransform* Box(engine::Engine& e, const std::string& name, engine::Object* parent, glm::vec2 anchor,
                           glm::vec2 position, glm::vec2 size, glm::vec2 pivot) {
    engine::RectTransform* r = engine::CreateUiObject(e, name, parent);
    r->SetAnchors(anchor, anchor);
    // Only x is tested, so the default pivot of -1, -1 with anchor 1, 1 gives pivot 1, 1, and the
    // position then measures from corner to corner.
    r->SetPivot(pivot.x < 0 ? anchor : pivot);
    r->SetAnchoredPosition(position);
    r->SetSizeDelta(size);
    return r;
}

engine::RectTransform* Fill(engine::Engine& e, const std::string& name, engine::Object* parent) {
    engine::RectTransform* r = engine::CreateUiObject(e, name, parent);
    // With anchors on opposite corners the size delta is added to the parent's size, so zero means
    // exactly as large as the parent.
    r->SetAnchors({0, 0}, {1, 1});
    r->SetSizeDelta({0, 0});
    r->SetAnchoredPosition({0, 0});
    return r;
}

engine::Image* Picture(engine::Object* object, const std::string& relative, engine::Color fallback) {
    auto* image = object->AddComponent<engine::Image>();
    if (auto texture = OverlayPicture(relative)) {
        texture->SetWrapMode(engine::TextureWrapMode::Clamp);  // no seam from the opposite edge
        image->sprite = engine::Sprite::FromTexture(texture);
    } else {
        // The fallback colour is applied only without a texture; a loaded picture is not tinted by
        // it.
        image->color = fallback;
    }
    return image;
}

engine::Text* Label(engine::Engine& e, engine::Object* parent, const std::string& name, const std::string& key,
                    int fontSize, engine::Color colour, engine::TextAnchor alignment, const std::string& literal) {
    engine::RectTransform* r = Fill(e, name, parent);
    auto* text = r->GetObject().AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->color = colour;
    text->alignment = alignment;
    // The text lies over its parent, so it must not catch presses meant for a button below.
    text->raycastTarget = false;
    // A literal gets no LocalizedText, so it carries no key to be looked up again.
    if (key.empty()) {
        text->text = literal;
    } else {
        text->text = Quillby::Core::Localization::Get(key);
        r->GetObject().AddComponent<Quillby::Core::LocalizedText>()->key = key;
    }
    return text;
}

engine::Button* MakeButton(engine::Object* object) {
    auto* button = object->AddComponent<engine::Button>();
    // The Image must already be on the object, so call Picture first.
    button->targetGraphic = object->GetComponent<engine::Image>();
    return button;
}

engine::Button* LabelledButton(engine::Engine& e, engine::Object* parent, const std::string& name, glm::vec2 anchor,
                               glm::vec2 position, glm::vec2 size, const std::string& picture, const std::string& key,
                               int fontSize, engine::Color labelColour, glm::vec2 pivot) {
    engine::RectTransform* r = Box(e, name, parent, anchor, position, size, pivot);
    Picture(&r->GetObject(), picture, {0.95f, 0.95f, 0.98f, 1});
    engine::Button* button = MakeButton(&r->GetObject());
    // An empty key means no label object at all.
    if (!key.empty()) Label(e, &r->GetObject(), name + " Label", key, fontSize, labelColour);
    return button;
}

}  // namespace app::overlay
