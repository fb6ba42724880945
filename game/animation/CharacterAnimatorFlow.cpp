// The animation scene's finish record, numeral copies, next character and home.
#include <iomanip>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/animation/CharacterAnimator.h"
#include "game/flow/CharacterTemplates.h"
#include "game/flow/Constants.h"
#include "game/flow/SelectedCharacter.h"
#include "game/flow/ServiceManager.h"
#include "game/services/Advertising.h"
#include "game/services/Analytics.h"
#include "game/services/AnalyticsGate.h"
#include "game/services/EventVocabulary.h"
#include "game/skin/changeSpineTextures.h"
#include "skeleton/Skeleton.h"
#include "tween/Shortcuts.h"

namespace Quillby::Sketchory {
namespace {
// The user's own culture for the share text, the classic one when the environment names none.
std::locale Culture() {
    try {
        return std::locale("");
    } catch (const std::exception&) {
        return std::locale::classic();
    }
}

void ReturnToSelection(engine::Engine& e) {
    engine::SceneManager& scenes = e.Scenes();
    scenes.LoadScene(1);
    // Added beside the selection scene only if registered, so the way back works without it.
    if (scenes.IsRegistered("Quillby")) scenes.LoadSceneAsync("Quillby", engine::LoadSceneMode::Additive);
    CharacterTemplates::ReleaseUnreferenced();
}
}  // namespace

void CharacterAnimator::OnEnable() {
    Advertising::HideBanner();
    if (engine::Button* next = nextCharacterBtn.Get())
        if (auto* rect = next->GetObject().GetComponent<engine::RectTransform>())
            tween::AnchorPosX(*rect, -35.0f, 0.5f).SetEase(tween::Ease::Linear).SetLoops(-1, tween::LoopType::Yoyo);
    // After a failed SetUp finishedCharacterIndex was never taken from a rig, so recording would
    // mark a character nobody finished.
    if (setUp) CompletionRecord();
}

void CharacterAnimator::OnDisable() { Advertising::ShowBanner(); }

// The result is a fraction, not a percentage; a total of zero gives a zero share instead of a
// division.
std::string CharacterAnimator::ShareText(int completed, int total, const std::locale& culture) {
    std::ostringstream out;
    out.imbue(culture);
    out << std::fixed << std::setprecision(2) << (total != 0 ? float(completed) / float(total) : 0.0f);
    return out.str();
}

void CharacterAnimator::CompletionRecord() {
    engine::Preferences& prefs = GetEngine().Prefs();
    const std::string key = "FinishedCharacter_" + std::to_string(finishedCharacterIndex);
    // Each character counts once: when its flag is already 1, the total, the share and the events
    // are left alone. A first finish with 12 stored makes the total 13 and, out of 50, the share
    // 0.26.
    if (prefs.GetInt(key, 0) == 1) return;
    prefs.SetInt(key, 1);
    const int total = prefs.GetInt("TotalCompleted", 0);
    characterCompleted = total != 0 ? total + 1 : 1;
    prefs.SetInt("TotalCompleted", characterCompleted);
    percentCompleted = ShareText(characterCompleted, totalCharacter, Culture());
    AnalyticsGate::LogEvent(std::string(NameOf(EventName::Consumption)) + Analytics::PointRemover(percentCompleted));
    Analytics::LogEvent(EventName::Consumption, {{std::string(NameOf(EventKeys::percentage)), percentCompleted}});
    Analytics::SetUserProperty(EventTexts::DrawingCompletedProperty, std::to_string(characterCompleted));
}

// For 2 to 10 the list has exactly as many places as the number, the original included. Only 2
// uses the heights passed in; the other numerals have fixed ones.
std::vector<glm::vec3> CharacterAnimator::NumeralLayout(int number, float characterY, float copyY) {
    switch (number) {
        case 2: return {{-7, characterY, 10}, {7, copyY, 10}};
        case 3: return {{-10, -5, 10}, {0, -5, 10}, {10, -5, 10}};
        case 4: return {{-5, 0, 10}, {9, 0, 10}, {-5, -9, 10}, {9, -9, 10}};
        case 5: return {{1.4f, -5, 10}, {-8, 0, 10}, {11, 0, 10}, {-8, -9, 10}, {11, -10, 10}};
        case 6: return {{-10, 0, 10}, {0, 0, 10}, {10, 0, 10}, {-10, -10, 10}, {0, -10, 10}, {10, -10, 10}};
        case 7: return {{-10, 10, 10}, {0, 10, 10}, {10, 10, 10}, {-10, -10, 10}, {0, -10, 10}, {10, -10, 10}, {0, 0, 10}};
        case 8:
            return {{-10, 10, 10}, {0, 10, 10}, {10, 10, 10}, {-10, -10, 10}, {0, -10, 10}, {10, -10, 10}, {-5, 0, 10}, {5, 0, 10}};
        case 9:
            return {{-10, 10, 10}, {0, 10, 10}, {10, 10, 10}, {-10, -10, 10}, {0, -10, 10},
                    {10, -10, 10},  {-10, 0, 10}, {0, 0, 10},  {10, 0, 10}};
        case 10:
            return {{-10, 10, 10}, {0, 10, 10}, {10, 10, 10}, {-10, -10, 10}, {0, -10, 10},
                    {10, -10, 10},  {-10, 0, 10}, {0, 0, 10},  {10, 0, 10},   {20, 0, 10}};
        default: return {};
    }
}

void CharacterAnimator::numberingAnimationsController(int number) {
    if (!character) return;
    engine::Transform& t = character->GetTransform();
    const float y = t.Position().y;
    const std::vector<glm::vec3> layout = NumeralLayout(number, y, y);
    if (layout.empty()) return;
    t.SetLocalPosition(layout[0]);
    t.SetLocalEulerAngles({0.0f, 2.0f, 0.0f});
    // targetPos still holds kStand, whose x is 0. A character placed at x -7 with IsMovingRight
    // true would otherwise start walking there on the next Step.
    targetPos = layout[0];
    // Place 0 is the original's, so place i goes to copy slot i - 1, and ten places fill the nine
    // slots.
    for (size_t i = 1; i < layout.size() && i - 1 < obj.size(); ++i) {
        engine::Object* copy = GetEngine().Instantiate(*character, &GetObject(), false);
        copy->GetTransform().SetLocalPosition(layout[i]);
        // The angle grows with the copy's place and stops at 5: i = 1 gives 2 degrees, i = 4 and
        // later give 5.
        copy->GetTransform().SetLocalEulerAngles({0.0f, float(std::min<size_t>(i + 1, 5)), 0.0f});
        obj[i - 1].Reset(copy);
        auto* anim = copy->GetComponent<skeleton::SkeletonAnimation>();
        objAnimation[i - 1].Reset(anim);
        // The copy shares the original's skin object: blank its numeral in a skin of its own,
        // or the original would lose its numeral too.
        if (anim && anim->GetSkeleton() && anim->GetSkeleton()->GetSkin()) {
            auto own = std::make_shared<skeleton::Skin>(anim->GetSkeleton()->GetSkin()->name);
            own->AddSkin(*anim->GetSkeleton()->GetSkin());
            anim->GetSkeleton()->SetSkin(own);
        }
        if (auto* copyRig = copy->GetComponent<changeSpineTextures>()) {
            copyRig->removeNumber1();
            if (number == 8 || number == 10) copyRig->removeNumber2();
        }
        // Only the original is meant to answer the raycast in Update, so a collider cloned along
        // with it is removed from the copy.
        if (auto* collider = copy->GetComponent<engine::MeshCollider>()) GetEngine().Destroy(collider);
    }
    // Started in one pass once all copies are placed, and unlooped. The animations come from the
    // original's anims, so SetUp must have filled it first; empty slots are skipped.
    for (auto& a : objAnimation)
        if (skeleton::SkeletonAnimation* anim = a.Get()) Play(*anim, CopyAnimationIndex(), false);
}

int CharacterAnimator::currentDrawing() const {
    ServiceManager* services = ServiceManager::instance();
    SelectedCharacter* holder = services ? services->selectedCharacter.Get() : nullptr;
    return holder ? holder->characterIndex : 0;
}

void CharacterAnimator::LoadNextChacter() {
    if (IsLeaving()) return;
    ServiceManager* services = ServiceManager::instance();
    const int current = currentDrawing();
    // current is stored as NextID as it stands, with nothing added: in a list of 5, current 4 goes
    // on and stores 4, while current 5 goes home. Without services the way is home too.
    if (services && current < int(services->drawingData.charactersData.size())) {
        engine::Log::Info("inside Next character loading ");
        engine::Log::Info("$$ Current Drawing" + std::to_string(current));
        GetEngine().Prefs().SetInt("NextID", current);
        services->isNext = true;
        Analytics::LogEvent(EventTexts::HomeButtonTapped, {{EventTexts::PlacementKey, std::string(EventTexts::AnimationPlacement)}});
        // Keeping the handle makes IsLeaving true, so another tap on either way out is ignored
        // while the routine runs.
        leaving = StartRoutine(LoadNewCharacter());
        return;
    }
    LoadMainScene();
    engine::Log::Info("Home Screen");
}

void CharacterAnimator::LoadMainScene() {
    if (IsLeaving()) return;
    leaving = StartRoutine(ShowLoadingPanel());
    // Set before the selection scene loads, since the routine first waits 1.2 seconds in all.
    Constants::crossPromoTime = true;
}

// Unlike ShowLoadingPanel, this leaves charactersData filled, so the list NextID was checked
// against is not cleared on the way.
engine::Routine CharacterAnimator::LoadNewCharacter() {
    if (ServiceManager* services = ServiceManager::instance()) services->OpenLoadingPanel();
    co_await engine::WaitSeconds{0.5f};
    Advertising::ShowInterstitial();
    ReturnToSelection(GetEngine());
}

// SetUp also starts this when there is no character to show, so it has to work without services:
// the panel, the placement and the clearing are then skipped, and the selection scene is still
// loaded.
engine::Routine CharacterAnimator::ShowLoadingPanel() {
    if (ServiceManager* services = ServiceManager::instance()) {
        services->OpenLoadingPanel();
        services->placement = Placement::drawing_exit;
        services->drawingData.charactersData.clear();
    }
    co_await engine::WaitSeconds{0.5f};
    Advertising::ShowInterstitial();
    co_await engine::WaitSeconds{0.7f};
    ReturnToSelection(GetEngine());
}

}  // namespace Quillby::Sketchory
