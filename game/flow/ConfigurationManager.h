// Configuration variants: the scene's list of variants (advertising unit identifiers and
// the label reported to analytics) and which one is in use. The remote configuration may
// apply a stored variant id at start-up; until then the scene's variantIndex rules.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Quillby::Sketchory {

struct TestVariant {
    std::vector<std::string> interstitialID;
    std::vector<std::string> rewardedID;
    std::string configVersion;
};

class ConfigurationManager : public engine::ComponentOf<ConfigurationManager> {
public:
    std::vector<TestVariant> testVariant;
    int variantIndex = 0;

    // Entry variantIndex, or entry 0 when the index is out of range; an empty variant
    // when the list is empty.
    const TestVariant& CurrentVariant() const;
    // Logs "VARIANT <id> APPLIED", uses variant id, stores it under "ABTestID_ANDROID"
    // and, 3 s of real time later, reports the label of ids 0 to 2 as "config".
    void ApplyVariant(int id);
    // The stored "ABTestID_ANDROID", applied when it exists and reads as an integer.
    void ApplyStoredVariant();
};

}  // namespace Quillby::Sketchory
