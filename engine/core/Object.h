// A scene object: transform, active flag, name, tag, layer and components, with a
// parent and children. Objects are created and owned by the engine (Engine::CreateObject,
// Instantiate, CreateTemplate) and destroyed at the end of the frame in which
// Engine::Destroy was asked. A child always belongs to the scene of its parent.
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class Engine;

class Object {
public:
    // Not copyable: the transform is bound to this object, and parent and children hold its
    // address.
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    Engine& GetEngine() const { return *engine; }
    Scene* GetScene() const { return scene; }  // null for templates
    bool IsTemplate() const { return scene == nullptr; }
    // Ref copies this token, and the destructor sets its value to false; that is how a Ref learns
    // the target is gone without touching it.
    const LifeToken& Life() const { return life; }
    bool IsDestroyRequested() const { return destroyRequested; }

    // Activation.
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Hierarchy.
    Object* Parent() const { return parent; }
    const std::vector<Object*>& Children() const { return children; }
    Object* Child(size_t i) const { return i < children.size() ? children[i] : nullptr; }
    // worldPositionStays keeps the world position, rotation and scale.
    void SetParent(Object* newParent, bool worldPositionStays = true);
    Object* FindChild(const std::string& childName) const;  // direct children; "a/b" walks down
    bool IsDescendantOf(const Object* ancestor) const;

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        // The component is built before it has an owner, so its constructor cannot rely on one;
        // Attach sets it.
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Matches by dynamic_cast, so T may be a base class. The first match in order of attachment
    // wins, and components already asked to be destroyed are passed over.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested) out.push_back(t);
        return out;
    }
    // Depth first, this object before its children. A template never counts as active in the
    // hierarchy, so searching one finds nothing unless includeInactive is true.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || ActiveInHierarchy())
            if (T* t = GetComponent<T>()) return t;
        for (Object* ch : children)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // Appends to out without clearing it, so results of several calls can be gathered in one
    // vector. Order and activity rule are those of GetComponentInChildren.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (includeInactive || ActiveInHierarchy())
            for (T* t : GetComponents<T>()) out.push_back(t);
        for (Object* ch : children) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    // Starts with this object itself and ignores whether the objects on the way up are active.
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->parent)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

private:
    friend class Engine;
    friend class Scene;
    friend class Component;
    Object(Engine& engine, std::string name);
    void Attach(std::unique_ptr<Component> c);

    Engine* engine;
    // Null marks a template. SetParent has the engine adopt the object when the new parent's scene
    // differs; detaching to no parent leaves the scene as it is.
    Scene* scene = nullptr;
    Transform transform{*this};
    LifeToken life = std::make_shared<bool>(true);
    bool activeSelf = true;
    // Set while the object still exists; FindChild skips such objects, though Children() still
    // lists them.
    bool destroyRequested = false;
    Object* parent = nullptr;
    // Non-owning, and kept in step with each child's parent pointer by SetParent.
    std::vector<Object*> children;
    std::vector<std::unique_ptr<Component>> components;
};

// Source-to-copy table handed to Component::RemapReferences after an instantiation.
class CloneMap {
public:
    Object* Map(Object* source) const;
    Component* Map(Component* source) const;
    // The cast to Object or Component picks the matching table. The cast back down relies on each
    // copy having the same type as its source.
    template <class T>
    T* MapAs(T* source) const {
        if constexpr (std::is_base_of_v<Object, T>) return static_cast<T*>(Map(static_cast<Object*>(source)));
        else return static_cast<T*>(Map(static_cast<Component*>(source)));
    }
    template <class T>
    void Remap(T*& field) const { field = MapAs(field); }
    // Get() gives null for a destroyed target, so a stale Ref ends up empty instead of being
    // looked up by its old address.
    template <class T>
    void Remap(Ref<T>& field) const { field.Reset(MapAs(field.Get())); }

private:
    friend class Engine;
    // Pairs of source and copy, searched from the front by Map, so the cost of a lookup grows with
    // the number of copied objects.
    std::vector<std::pair<Object*, Object*>> objects;
    std::vector<std::pair<Component*, Component*>> components;
};

}  // namespace engine
