// Screen captures written to the data folder.
#include "game/flow/GeneralScript.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/gfx/Screen.h"

// Captures the screen in a routine that spans frames and stores the result as a PNG.
// TakeScreenShot takes the file name from the local time, then Capture swaps the two objects,
// reads the pixels, swaps back and hands a texture to SaveImageForSharing. The first instance to
// awake registers in _instance, and later ones leave it alone while it is set.
void GeneralScript::Awake() {
    if (!_instance) _instance.Reset(this);
}

std::string GeneralScript::FileNameByDate(const std::tm& t) {
    return std::to_string(t.tm_year + 1900) + std::to_string(t.tm_mon + 1) + std::to_string(t.tm_mday) + "_" +
           std::to_string(t.tm_hour) + std::to_string(t.tm_min) + std::to_string(t.tm_sec);
}

void GeneralScript::TakeScreenShot(engine::Object* objectToTempHide, engine::Object* objectToShowOnScreenShot) {
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &currentDateTime);
    fileNameByDate = FileNameByDate(currentDateTime);
    StartRoutine(Capture(engine::Ref<engine::Object>(objectToTempHide), engine::Ref<engine::Object>(objectToShowOnScreenShot)));
}

engine::Routine GeneralScript::Capture(engine::Ref<engine::Object> hide, engine::Ref<engine::Object> show) {
    if (hide) hide->SetActive(false);
    if (show) show->SetActive(true);
    // The swap shows on screen only once a frame has been drawn with it, so the read waits for the
    // end of this frame.
    co_await engine::EndOfFrame{};
    engine::ScreenPixels screen;
    const bool read = engine::Screen::Read(screen);
    co_await engine::EndOfFrame{};
    // Restored before the result is checked, so a failed read does not leave the objects swapped;
    // each is tested again because other code ran during the waits.
    if (hide) hide->SetActive(true);
    if (show) show->SetActive(false);
    if (!read || screen.width <= 0 || screen.height <= 0) {
        engine::Log::Error("screen capture: the screen cannot be read");
        co_return;
    }
    textureToSave = engine::Texture::Create(screen.width, screen.height, engine::TextureFormat::RGB24);
    std::vector<uint8_t> rgb(size_t(screen.width) * size_t(screen.height) * 3);
    // Drops the alpha byte of each pixel: pixel 2 copies source bytes 8 to 10 into bytes 6 to 8.
    for (size_t i = 0, n = rgb.size() / 3; i < n; ++i)
        for (int k = 0; k < 3; ++k) rgb[i * 3 + size_t(k)] = screen.rgba[i * 4 + size_t(k)];
    textureToSave->LoadRawTextureData(rgb);
    textureToSave->Apply();
    SaveImageForSharing(*textureToSave, "Framewick", "TempImages" + fileNameByDate);
}

void GeneralScript::SaveImageForSharing(const engine::Texture& texture, const std::string& directoryName,
                                        const std::string& pictureName) {
    imageFinalPath.clear();
    const std::filesystem::path data = GetEngine().PersistentDataPath();
    if (data.empty() || !engine::Files::IsSafeName(directoryName) || !engine::Files::IsSafeName(pictureName + ".png")) {
        engine::Log::Error("screen capture: no place to write \"" + directoryName + "/" + pictureName + ".png\"");
        return;
    }
    const std::filesystem::path folder = data / directoryName;
    std::error_code ec;
    // The error code keeps a filesystem failure from throwing here; a folder that could not be
    // made shows up as a failed write below.
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / (pictureName + ".png");
    std::string error;
    if (!engine::Files::WriteAtomic(file, texture.EncodeToPNG(), &error)) {
        engine::Log::Error("screen capture: " + error);
        return;
    }
    imageFinalPath = file.string();
}
