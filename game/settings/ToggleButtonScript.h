// One switch of the settings panel (music, sound or haptics): shows its stored state when
// enabled, flips it on a tap. The knob glides to x = -12 (off) or 12 (on) over 0.5 s; the
// music switch also swaps its track picture and starts or stops the music at once. Sound
// and haptics only store their state; switching haptics on gives one short pulse where a
// device can vibrate, so a parent feels that it works.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

enum class SettingsButtonType { None = 0, Music_Btn = 1, Sound_Btn = 2, Haptics_btn = 3 };

class ToggleButtonScript : public engine::ComponentOf<ToggleButtonScript> {
public:
    SettingsButtonType buttonType = SettingsButtonType::None;
    engine::Ref<engine::RectTransform> handle;  // the knob
    engine::Ref<engine::Image> toggleImage;     // the track

    static constexpr float kKnobOn = 12.0f, kKnobOff = -12.0f, kKnobSeconds = 0.5f;

    void OnButtonClickResponse();
    void MusicControl();
    void SoundControl();
    void HapticsControl();
    void UpdateMusicUI();
    void UpdateSoundUI();
    void UpdateHapticsUI();
    void MoveHandle(float xvalue);

protected:
    void OnEnable() override;
};
