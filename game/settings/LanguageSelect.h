// The language rows. LanguageSelect: one Language component per button, the choice
// stored under "CurrentLanguage" as a Languages name. daubly::ChangeLanguage: ticks keyed
// by their buttons' object names, the choice stored under "Language", and the localised
// pictures re-fitted to their own size after a change. Choosing a language also switches
// the localisation layer, so texts, pictures and voices follow at once.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/settings/LanguageConstants.h"

namespace Quillby::Core {

class Language : public engine::ComponentOf<Language> {
public:
    engine::Ref<engine::Image> tickImage;
    Languages _language = Languages::English;

    engine::Image* Tick() const { return tickImage.Get(); }
    Languages language() const { return _language; }
};

class LanguageSelect : public engine::ComponentOf<LanguageSelect> {
public:
    std::vector<engine::Ref<Language>> languages;

    void SelectLanguage(Language* languageOfButton);  // null: nothing changes
    Language* GetSelectedLanguage() const;

protected:
    void Start() override;
};

}  // namespace Quillby::Core

namespace daubly {

class ChangeLanguage : public engine::ComponentOf<ChangeLanguage> {
public:
    static constexpr const char* kLanguageKey = "Language";
    static constexpr float kRefitSeconds = 2.0f;

    std::vector<engine::Ref<engine::Object>> LanguageChecks;  // each a child of its button
    std::vector<engine::Ref<engine::Image>> LocalImages;

    void OnSelectLanguage(engine::Transform* SelectedLanguage);
    engine::Routine WaitWhile(std::function<void()> CallBack, float seconds);

protected:
    void Start() override;

private:
    void Refit();
};

}  // namespace daubly
