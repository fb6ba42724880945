/*
 * Drives two language rows that store their choice under separate preference keys. Both move the
 * ticks, store the name and switch Localization, but LanguageSelect matches enumeration values
 * while ChangeLanguage matches object names. Neither writes the other's key.
 */
#include "game/settings/LanguageSelect.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/settings/Localization.h"

namespace Quillby::Core {

// Selecting the stored language again sets the ticks and passes the choice to Localization; if no
// button matches, nothing changes.
void LanguageSelect::Start() { SelectLanguage(GetSelectedLanguage()); }

Language* LanguageSelect::GetSelectedLanguage() const {
    Languages stored;
    if (!ParseLanguage(LanguageConstants::Language(), stored)) return nullptr;
    for (const auto& entry : languages)
        if (Language* l = entry.Get(); l && l->language() == stored) return l;
    return nullptr;
}

void LanguageSelect::SelectLanguage(Language* languageOfButton) {
    if (!languageOfButton) return;
    for (const auto& entry : languages)
        if (Language* l = entry.Get())
            if (engine::Image* tick = l->Tick()) tick->GetObject().SetActive(l->language() == languageOfButton->language());
    const std::string name = NameOf(languageOfButton->language());
    LanguageConstants::SetLanguage(name);
    Localization::SetLanguage(name);
}

}  // namespace Quillby::Core

namespace daubly {

void ChangeLanguage::Start() {
    const std::string stored = GetEngine().Prefs().GetString(kLanguageKey, "");
    for (const auto& check : LanguageChecks) {
        engine::Object* tick = check.Get();
        if (!tick) continue;
        tick->SetActive(false);
        // Matches the name of the tick's parent, the button, against the stored text.
        if (!stored.empty() && tick->Parent() && tick->Parent()->name == stored) tick->SetActive(true);
    }
    if (stored.empty() && !LanguageChecks.empty())
        if (engine::Object* first = LanguageChecks.front().Get()) first->SetActive(true);
    StartRoutine(WaitWhile([this] { Refit(); }, 0.0f));
}

// Expects the transform of the tick, not of the button: the language is read from its parent.
void ChangeLanguage::OnSelectLanguage(engine::Transform* SelectedLanguage) {
    if (!SelectedLanguage) return;
    for (const auto& check : LanguageChecks)
        if (engine::Object* tick = check.Get()) tick->SetActive(false);
    engine::Object& tick = SelectedLanguage->GetObject();
    tick.SetActive(true);
    if (engine::Object* button = tick.Parent()) {
        // The button's name becomes the stored value, so it must equal a Languages name exactly,
        // "Portoguese" included, for StartLanguage to accept it.
        GetEngine().Prefs().SetString(kLanguageKey, button->name);
        Quillby::Core::Localization::SetLanguage(button->name);
    }
    StartRoutine(WaitWhile([this] { Refit(); }, kRefitSeconds));
}

// The callback is taken by value because a coroutine keeps its own copy of such parameters; a
// reference to the caller's temporary would dangle after the wait.
engine::Routine ChangeLanguage::WaitWhile(std::function<void()> CallBack, float seconds) {
    co_await engine::WaitSeconds{seconds};
    if (CallBack) CallBack();
}

void ChangeLanguage::Refit() {
    for (const auto& entry : LocalImages)
        if (engine::Image* image = entry.Get()) image->SetNativeSize();
}

}  // namespace daubly
