// The help section's questions: each opens and closes its answer; its marker picture
// shows "UI/Toggle Button/True" when open and "False" when closed, and its question text
// takes the selected or unselected colour.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/gfx/Color.h"
#include "engine/ui/Accordion.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quillby::Core {

struct AccordionData {
    engine::Ref<engine::AccordionElement> accordion;
    engine::Ref<engine::Text> questionText;
    engine::Ref<engine::Image> toggleImage;

    engine::AccordionElement* Accordion() const { return accordion.Get(); }
    engine::Text* QuestionText() const { return questionText.Get(); }
    engine::Image* ToggleImage() const { return toggleImage.Get(); }
};

class ModifyAccordion : public engine::ComponentOf<ModifyAccordion> {
public:
    std::vector<AccordionData> accordionElements;
    engine::Color32 selectedColor{238, 140, 40, 255};
    engine::Color32 unselectedColor{64, 69, 92, 255};

    void Show(const AccordionData& data, bool opened);

protected:
    void Start() override;
};

}  // namespace Quillby::Core
