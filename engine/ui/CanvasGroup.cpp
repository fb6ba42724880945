/*
 * Combines the group settings that apply to one object by climbing its ancestors.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Object.h"

namespace engine {

GroupState GroupStateOf(const Object& object) {
    GroupState s;
    for (const Object* o = &object; o; o = o->Parent()) {
        bool stop = false;
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.reachable = s.reachable && !g->HidesFromPointer();
            stop = stop || g->ignoreParentGroups;
        }
        // Checked after the inner loop, so other groups on the same object still count.
        if (stop) break;
    }
    return s;
}

}  // namespace engine
