/*
 * Passes a component's requests on to its owner object and the engine, which hold the scene and
 * the routines.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

Component::Component(const Component& other) : enabled(other.enabled) {}

// The flag is shared, so holders of the token can still read it after the component is gone.
Component::~Component() { *life = false; }

Transform& Component::GetTransform() const { return owner->GetTransform(); }
Engine& Component::GetEngine() const { return owner->GetEngine(); }

void Component::SetEnabled(bool on) {
    if (enabled == on) return;
    enabled = on;
    // On a template only the flag changes; a copy takes it over and acts on it when activated.
    if (owner && !owner->IsTemplate()) owner->GetEngine().OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return owner && enabled && !destroyRequested && owner->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return GetEngine().Routines().Start(std::move(routine), this);
}

void Component::StopAllRoutines() {
    if (owner) GetEngine().Routines().StopAllOf(this);
}

}  // namespace engine
