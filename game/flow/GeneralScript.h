// GeneralScript: screen captures for sharing. TakeScreenShot hides one object and shows
// another for the captured frame, reads the screen and writes it as a PNG to the data
// folder's "Framewick" folder, named "TempImages" + the date and time as plain numbers
// (7 March 2024, 09:05:02 -> TempImages202437_952.png).
#pragma once
#include <ctime>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/gfx/Texture.h"

class GeneralScript : public engine::ComponentOf<GeneralScript> {
public:
    static inline engine::Ref<GeneralScript> _instance;
    std::shared_ptr<engine::Texture> textureToSave;
    std::tm currentDateTime{};
    std::string fileNameByDate;
    std::string imageFinalPath;
    bool isExceptionHandlingSetup = false;

    void TakeScreenShot(engine::Object* objectToTempHide, engine::Object* objectToShowOnScreenShot);
    // Writes the texture as <data>/<directoryName>/<pictureName>.png (folder made when
    // missing, file replaced); imageFinalPath is set when written, empty when not.
    void SaveImageForSharing(const engine::Texture& texture, const std::string& directoryName, const std::string& pictureName);
    static std::string FileNameByDate(const std::tm& t);

protected:
    void Awake() override;

private:
    engine::Routine Capture(engine::Ref<engine::Object> hide, engine::Ref<engine::Object> show);
};
