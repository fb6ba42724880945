/*
 * Keeps the object tree consistent and tells the engine when a change in it matters. Activation is
 * worked out by walking up the parents, so SetActive and SetParent report changes through the
 * engine's OnActivationChanged, which templates skip. CloneMap translates pointers from originals
 * to their copies.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

Object::Object(Engine& e, std::string n) : name(std::move(n)), engine(&e) {}

// Runs before the members are destroyed, so a Ref to this object already reads null while its
// components are torn down.
Object::~Object() { *life = false; }

bool Object::ActiveInHierarchy() const {
    for (const Object* o = this; o; o = o->parent)
        if (!o->activeSelf) return false;
    return !IsTemplate();
}

void Object::SetActive(bool active) {
    if (activeSelf == active) return;
    activeSelf = active;
    if (!IsTemplate()) engine->OnActivationChanged(*this);
}

void Object::Attach(std::unique_ptr<Component> c) {
    c->owner = this;
    Component& ref = *c;
    // Owner and list are set before the engine is told, so OnAttached finds the component in
    // place.
    components.push_back(std::move(c));
    engine->OnAttached(ref);
}

bool Object::IsDescendantOf(const Object* ancestor) const {
    for (const Object* o = parent; o; o = o->parent)
        if (o == ancestor) return true;
    return false;
}

Object* Object::FindChild(const std::string& path) const {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    // Same-named siblings are tried in turn: for "a/b", if the first "a" has no "b", the next "a"
    // is searched.
    for (Object* ch : children) {
        if (ch->name != first || ch->destroyRequested) continue;
        if (slash == std::string::npos) return ch;
        if (Object* deeper = ch->FindChild(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

void Object::SetParent(Object* newParent, bool worldPositionStays) {
    // Refusing itself and its own descendants keeps the tree free of cycles, on which the parent
    // walks would never end.
    if (newParent == parent || newParent == this || (newParent && newParent->IsDescendantOf(this))) return;
    if (newParent && newParent->IsTemplate() && !IsTemplate()) {
        Log::Error("object \"" + name + "\" cannot be put under the template \"" + newParent->name + "\"");
        return;
    }
    glm::vec3 worldPos = transform.Position();
    glm::quat worldRot = transform.Rotation();
    glm::vec3 worldScale = transform.LossyScale();
    bool wasActive = ActiveInHierarchy();

    if (parent) std::erase(parent->children, this);
    parent = newParent;
    if (newParent) {
        newParent->children.push_back(this);
        if (newParent->scene != scene) engine->Adopt(*this, newParent->scene);
    }
    if (worldPositionStays) {
        transform.SetPosition(worldPos);
        transform.SetRotation(worldRot);
        glm::vec3 parentScale = newParent ? newParent->transform.LossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent scale of 2 gives local 3; a zero parent axis gives 0
        // instead of a division by zero.
        for (int i = 0; i < 3; ++i) transform.localScale[i] = parentScale[i] != 0 ? worldScale[i] / parentScale[i] : 0;
    }
    if (!IsTemplate() && wasActive != ActiveInHierarchy()) engine->OnActivationChanged(*this);
}

Object* CloneMap::Map(Object* source) const {
    for (auto& [from, to] : objects)
        if (from == source) return to;
    // A pointer outside the copied set comes back unchanged, so the copy keeps sharing that
    // target.
    return source;
}

Component* CloneMap::Map(Component* source) const {
    for (auto& [from, to] : components)
        if (from == source) return to;
    return source;
}

}  // namespace engine
