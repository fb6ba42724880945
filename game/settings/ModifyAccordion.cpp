/*
 * Connects each question's accordion to its marker and text colour: Start joins the change events,
 * and each event passes the new open state to Show. Show can also be called directly to paint a
 * state.
 */
#include "game/settings/ModifyAccordion.h"

#include "engine/gfx/Sprite.h"
#include "game/settings/Localization.h"

namespace Quillby::Core {

namespace {
engine::Color ToColor(engine::Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }
}  // namespace

void ModifyAccordion::Start() {
    for (size_t i = 0; i < accordionElements.size(); ++i) {
        engine::AccordionElement* element = accordionElements[i].Accordion();
        if (!element) continue;
        // Captures the index, not a pointer, because growth of the vector would move its elements;
        // the index is checked again when the event arrives.
        element->onValueChanged.Join([this, i](bool opened) {
            if (i < accordionElements.size()) Show(accordionElements[i], opened);
        });
    }
}

void ModifyAccordion::Show(const AccordionData& data, bool opened) {
    if (engine::Image* marker = data.ToggleImage())
        if (auto texture = Localization::Resource(std::string("UI/Toggle Button/") + (opened ? "True" : "False")))
            marker->sprite = engine::Sprite::FromTexture(texture);
    if (engine::Text* question = data.QuestionText()) question->color = ToColor(opened ? selectedColor : unselectedColor);
}

}  // namespace Quillby::Core
