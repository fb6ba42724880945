// Toggles: a click flips the value and tells listeners the new one; setting the value
// in code tells them only of changes; the checkmark shows only while on.
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using uitest::UiWorld;

TEST(ToggleTest, ClicksAndSettersNotifyChanges) {
    UiWorld w;
    RectTransform* rt = w.Box("switch", nullptr, {0, 0}, {120, 60});
    auto* toggle = rt->GetObject().AddComponent<Toggle>();
    RectTransform* check = w.Box("check", &rt->GetObject(), {0, 0}, {40, 40});
    check->GetObject().GetComponent<Image>()->raycastTarget = false;
    toggle->graphic = check->GetObject().GetComponent<Image>();
    std::vector<bool> heard;
    toggle->onValueChanged.Join([&](bool on) { heard.push_back(on); });

    w.Frame();
    EXPECT_FLOAT_EQ(check->GetObject().GetComponent<Image>()->StateTint().a, 0) << "off: checkmark hidden";
    w.Click({896, 504});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_FLOAT_EQ(check->GetObject().GetComponent<Image>()->StateTint().a, 1);
    w.Click({896, 504});
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));

    toggle->SetIsOn(false);  // unchanged: quiet
    toggle->SetIsOn(true);
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(toggle->IsOn());

    toggle->interactable = false;
    w.Click({896, 504});
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(heard.size(), 3u);
}
