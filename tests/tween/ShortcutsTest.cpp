// The one-line shortcuts reach their values and stop with their owners.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Renderers.h"
#include "engine/ui/CanvasGroup.h"
#include "tween/Shortcuts.h"
#include "tween/TweenManager.h"

using namespace engine;

TEST(ShortcutsTest, ValuesLandAndDeadOwnersStopTheirTweens) {
    Engine engine;
    Object* o = engine.CreateObject("o");
    auto* cam = o->AddComponent<Camera>();
    auto* group = o->AddComponent<CanvasGroup>();
    auto* source = o->AddComponent<AudioSource>();
    auto* renderer = o->AddComponent<MeshRenderer>();
    auto material = std::make_shared<Material>();
    // The test keeps its own reference, so the material stays alive when the object and its
    // renderer are destroyed below.
    renderer->material = material;

    tween::OrthoSize(*cam, 6.5f, 1.0f);
    tween::Fade(*group, 0.0f, 0.5f);
    tween::Volume(*source, 0.25f, 0.5f);
    // The renderer is passed as the owner, because the material is shared and its own lifetime
    // says nothing about when the tween should stop.
    tween::Fade(*material, *renderer, 0.0f, 0.5f);
    // One frame more than the longest tween's 1 s, so rounding in the summed frame times cannot
    // leave it just short of its end.
    engine.RunFrames(61, 1 / 60.0);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 6.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.25f);
    EXPECT_FLOAT_EQ(material->Color().a, 0.0f);

    tween::Color(*material, *renderer, {1, 0, 0, 1}, 1.0f);
    engine.Destroy(o);
    engine.RunFrames(5, 1 / 60.0);  // the material outlives its renderer; the tween must not
    // Checks the count and not the colour: a tween still writing to the living material would
    // cause no memory error.
    EXPECT_EQ(tween::ActiveCount(), 0);
}
