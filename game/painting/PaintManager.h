// PaintManager: the static holder through which other components (the next-shape
// component, the tool palette) reach the scene's painting canvas. At creation it stores its
// scene-assigned reference in `mobilePaint` and asks for an interstitial advertisement;
// when destroyed it asks for the banner to be hidden.
#pragma once
#include "engine/core/Component.h"

namespace Quillby::Sketchory {

class DaublyManager;

class PaintManager : public engine::ComponentOf<PaintManager> {
public:
    DaublyManager* DaublyManagerReference = nullptr;  // scene-assigned
    static inline DaublyManager* mobilePaint = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Quillby::Sketchory
