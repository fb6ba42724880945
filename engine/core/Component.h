// Behaviour attached to a scene object. The engine calls, in this order over a
// component's life: Awake (when its object is first active), OnEnable (each time it and
// its object become active), Start (once, before its first Update), Update and LateUpdate
// (every frame while enabled), OnDisable, and OnDestroy (at the end of the frame in which
// destruction was asked). Components on templates (objects outside any scene) get none
// of these until they are instantiated.
//
// Derive from ComponentOf<Derived> to get the deep copy used by instantiation; override
// RemapReferences when fields point at objects or components inside the copied tree.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Object;
class Transform;
class CloneMap;
class Engine;

class Component {
public:
    Component() = default;
    Component(const Component& other);             // copies the flag, not the attachment
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    Object& GetObject() const { return *owner; }
    Transform& GetTransform() const;
    Engine& GetEngine() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool on);
    bool IsActiveAndEnabled() const;               // enabled and its object active in the hierarchy

    // Step routines owned by this component (see Routine.h).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle) { handle.Stop(); }
    void StopAllRoutines();

    const LifeToken& Life() const { return life; }

    // Deep copy for instantiation; ComponentOf provides it.
    virtual std::unique_ptr<Component> Clone() const = 0;
    // After a tree has been copied: point fields that referred into the source tree at
    // their copies (CloneMap::Map returns the input when it is outside the tree).
    virtual void RemapReferences(const CloneMap& map) {}

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Object;
    friend class Engine;
    Object* owner = nullptr;
    LifeToken life = std::make_shared<bool>(true);
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;   // OnEnable delivered and OnDisable still owed
    bool destroyRequested = false;
};

template <class Derived>
class ComponentOf : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
