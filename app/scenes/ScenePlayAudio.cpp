/*
 * Puts a PlayAudio component on the camera and fills its fields by file name, effects through
 * Sound and spoken lines through Voice. The spoken lines follow the voice language set at the time
 * of the call. Tool sounds are handled differently from the other clips: each gets an audio source
 * on a child object of the camera, and the component keeps a pointer to that source.
 */
#include "app/scenes/ScenePlayAudio.h"

#include <string>

#include "app/scenes/SceneAssets.h"
#include "engine/audio/AudioSource.h"

namespace app {
using Quillby::Sketchory::PlayAudio;

// The camera must not be null. An audio source already on it is reused, and one is added before
// PlayAudio if there is none. A second call on the same camera would add another player and six
// more child objects.
PlayAudio* AddPlayAudio(engine::Engine& e, engine::Object* camera) {
    if (!camera->GetComponent<engine::AudioSource>()) camera->AddComponent<engine::AudioSource>();
    auto* voices = camera->AddComponent<PlayAudio>();
    voices->singleClick = Sound("Effects/Click");
    voices->rewind = Sound("Effects/Rewind");
    voices->pageSlide = Sound("Effects/PageSlide");
    voices->parental = Voice("Parental");
    voices->remindingVoice = Voice("Reminding");
    voices->startingVoice1 = Voice("StartingVoice1");
    voices->startingVoice2 = Voice("StartingVoice2");
    voices->startingVoice = Voice("StartingVoice");
    // The position in this array is the number in the file name, so the order matters: entry 3
    // receives "Selection/3".
    PlayAudio::Clip* selection[] = {&voices->SelectionIndex0Voice, &voices->SelectionIndex1Voice,
                                    &voices->SelectionIndex2Voice, &voices->SelectionIndex3Voice,
                                    &voices->SelectionIndex4Voice, &voices->SelectionIndex5Voice,
                                    &voices->SelectionIndex6Voice, &voices->SelectionIndex7Voice,
                                    &voices->SelectionIndex8Voice, &voices->SelectionIndex9Voice};
    for (int i = 0; i < 10; ++i) *selection[i] = Voice("Selection/" + std::to_string(i));
    const std::pair<const char*, PlayAudio::Clip*> colours[] = {
        {"Yellow", &voices->yellow}, {"Red", &voices->red},   {"Purple", &voices->purple}, {"Orange", &voices->orange},
        {"Green", &voices->green},   {"Black", &voices->black}, {"Blue", &voices->blue},   {"Cyan", &voices->cyan},
        {"Pink", &voices->pink},     {"Brown", &voices->brown}, {"Multi", &voices->Multi},
    };
    for (auto [name, clip] : colours) *clip = Voice(std::string("Colors/") + name);
    voices->DaublyStartAudio = Voice("DaublyStart");
    // A praise line that cannot be found is left out, so the list holds no null entries but may be
    // shorter than six, or empty.
    for (int i = 1; i <= 6; ++i)
        if (auto c = Voice("Praise/" + std::to_string(i))) voices->appreciationAudioClips.push_back(c);

    // Pointers to members let one loop fill differently named fields. The names are those of the
    // effect files and need not match the field: "Brush" fills marker.
    const std::pair<const char*, engine::AudioSource* PlayAudio::*> tools[] = {
        {"Pencil", &PlayAudio::pencil}, {"Brush", &PlayAudio::marker},   {"Roller", &PlayAudio::roller},
        {"Bucket", &PlayAudio::bucket}, {"Sticker", &PlayAudio::sticker}, {"Eraser", &PlayAudio::eraser},
    };
    for (auto [name, field] : tools) {
        engine::Object* o = e.CreateObject(std::string(name) + "Sound");
        o->SetParent(camera, false);
        auto* source = o->AddComponent<engine::AudioSource>();
        source->SetClip(Sound(std::string("Effects/") + name));
        voices->*field = source;
    }
    return voices;
}

}  // namespace app
