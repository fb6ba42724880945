// The service object's find-or-create accessor, the lazy scene references and the
// loading-panel calls.
#include "game/flow/ServiceManager.h"

#include "engine/core/Engine.h"
#include "game/settings/Settings.h"
#include "tween/To.h"

namespace Quillby::Sketchory {

ServiceManager* ServiceManager::instance() {
    if (ServiceManager* s = stored.Get()) return s;
    if (!engine::Engine::HasCurrent()) return nullptr;
    engine::Engine& e = engine::Engine::Current();
    ServiceManager* s = e.FindObjectOfType<ServiceManager>(true);
    if (!s) s = e.CreateObject("ServiceManager")->AddComponent<ServiceManager>();
    // Applied to a found object as well as a created one. Calls that hit the stored reference
    // return earlier and never get here.
    e.DontDestroyOnLoad(&s->GetObject());
    stored.Reset(s);
    return s;
}

// The stored reference empties when its scene goes away, which triggers a new search. A failed
// search stores null, so the next call searches again.
ReferenceManager* ServiceManager::referenceManager() {
    if (ReferenceManager* r = references.Get()) return r;
    references.Reset(GetEngine().FindObjectOfType<ReferenceManager>(true));
    return references.Get();
}

void ServiceManager::OpenLoadingPanel() {
    if (Quillby::Core::Settings* s = settings.Get()) s->OpenLoadingPanel();
}

void ServiceManager::CloseLoadingPanel() {
    if (Quillby::Core::Settings* s = settings.Get()) s->CloseLoadingPanel();
}

// Reads a static flag, so it answers even when no overlay is loaded.
bool ServiceManager::LoadingPanelWasOpened() const { return Quillby::Core::Settings::isLoading; }

void ServiceManager::CloseLoadingPanelAfter(float seconds) {
    // The callback holds a Ref rather than a bare pointer, so it does nothing if this object is
    // gone when the delay ends. The settings are looked up at that moment, not now.
    engine::Ref<ServiceManager> self(this);
    tween::DelayedCall(seconds, [self] {
        if (self) self->CloseLoadingPanel();
    }, true).SetTarget(*this);
}

}  // namespace Quillby::Sketchory
