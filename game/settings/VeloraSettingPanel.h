// The selection screen's top bar: pulses the two page arrows, shows the banner, opens the
// overlay's settings panel and, behind the parental gate, the maker's video channel.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Quillby::Sketchory {

class VeloraSettingPanel : public engine::ComponentOf<VeloraSettingPanel> {
public:
    std::vector<engine::Ref<engine::RectTransform>> directionalBtn;  // 0 and 1: the page arrows

    void OpenPanel();
    void ClickYoutube();

protected:
    void Start() override;
};

}  // namespace Quillby::Sketchory
