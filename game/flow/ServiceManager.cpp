// The service object's find-or-create accessor.
#include "game/flow/ServiceManager.h"

#include "engine/core/Engine.h"

namespace Quillby::Sketchory {

ServiceManager* ServiceManager::instance() {
    if (ServiceManager* s = stored.Get()) return s;
    if (!engine::Engine::HasCurrent()) return nullptr;
    engine::Engine& e = engine::Engine::Current();
    ServiceManager* s = e.FindObjectOfType<ServiceManager>(true);
    if (!s) s = e.CreateObject("ServiceManager")->AddComponent<ServiceManager>();
    e.DontDestroyOnLoad(&s->GetObject());
    stored.Reset(s);
    return s;
}

}  // namespace Quillby::Sketchory
