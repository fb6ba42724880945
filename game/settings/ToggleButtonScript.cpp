/*
 * Drives a settings switch whose state lives in the engine preferences as an integer: 0 means on
 * and other values mean off, so a key that was never written shows as on. OnEnable and
 * OnButtonClickResponse branch on buttonType. A tap flips the stored value first and redraws
 * afterwards, because the update methods read the preference again instead of taking a value.
 * MoveHandle slides the knob for all three kinds.
 */
#include "game/settings/ToggleButtonScript.h"

#include "engine/core/Engine.h"
#include "engine/gfx/Sprite.h"
#include "game/flow/SelectedCharacter.h"
#include "game/flow/ServiceManager.h"
#include "game/services/OutsideServices.h"
#include "game/settings/LanguageConstants.h"
#include "tween/Shortcuts.h"
#include "tween/Tweening.h"

namespace {
constexpr const char* kMusicState = "MusicState";
constexpr const char* kSoundState = "SoundState";
constexpr const char* kHapticsState = "HapticsState";

// Turns 0 into 1 and any other value into 0; a missing key reads as 0, so the first tap stores 1.
void Flip(engine::Preferences& prefs, const char* key) { prefs.SetInt(key, prefs.GetInt(key, 0) == 0 ? 1 : 0); }
}  // namespace

void ToggleButtonScript::OnEnable() {
    switch (buttonType) {
        case SettingsButtonType::Music_Btn: UpdateMusicUI(); break;
        case SettingsButtonType::Sound_Btn: UpdateSoundUI(); break;
        case SettingsButtonType::Haptics_btn: UpdateHapticsUI(); break;
        case SettingsButtonType::None: break;
    }
}

void ToggleButtonScript::OnButtonClickResponse() {
    switch (buttonType) {
        case SettingsButtonType::Music_Btn: MusicControl(); break;
        case SettingsButtonType::Sound_Btn: SoundControl(); break;
        case SettingsButtonType::Haptics_btn: HapticsControl(); break;
        case SettingsButtonType::None: break;
    }
}

void ToggleButtonScript::MusicControl() {
    Flip(GetEngine().Prefs(), kMusicState);
    UpdateMusicUI();
    // Without a service manager or a selected character the music call is skipped; the new state
    // is stored and drawn by then.
    auto* services = Quillby::Sketchory::ServiceManager::instance();
    if (auto* holder = services ? services->selectedCharacter.Get() : nullptr) holder->ControlBGMusic();
}

void ToggleButtonScript::SoundControl() {
    Flip(GetEngine().Prefs(), kSoundState);
    UpdateSoundUI();
}

void ToggleButtonScript::HapticsControl() {
    Flip(GetEngine().Prefs(), kHapticsState);
    UpdateHapticsUI();
    // Read after the flip, so 0 here means haptics has just been switched on.
    if (GetEngine().Prefs().GetInt(kHapticsState, 0) == 0) Quillby::Sketchory::OutsideServices::Vibration().Pulse(0.5f, 80);
}

void ToggleButtonScript::UpdateMusicUI() {
    const bool off = GetEngine().Prefs().GetInt(kMusicState, 0) != 0;
    MoveHandle(off ? kKnobOff : kKnobOn);
    if (engine::Image* track = toggleImage.Get()) {
        auto texture = off ? Quillby::Core::LanguageConstants::ToggleOff() : Quillby::Core::LanguageConstants::ToggleOn();
        // A missing texture leaves the track's present picture in place.
        if (texture) track->sprite = engine::Sprite::FromTexture(texture);
    }
}

void ToggleButtonScript::UpdateSoundUI() { MoveHandle(GetEngine().Prefs().GetInt(kSoundState, 0) != 0 ? kKnobOff : kKnobOn); }

void ToggleButtonScript::UpdateHapticsUI() {
    MoveHandle(GetEngine().Prefs().GetInt(kHapticsState, 0) != 0 ? kKnobOff : kKnobOn);
}

void ToggleButtonScript::MoveHandle(float xvalue) {
    if (engine::RectTransform* knob = handle.Get()) tween::AnchorPosX(*knob, xvalue, kKnobSeconds);
}
