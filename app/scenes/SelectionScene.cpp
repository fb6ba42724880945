// The selection screen's pages and tiles.
#include "app/scenes/SelectionScene.h"

#include <map>

#include <nlohmann/json.hpp>

#include "app/scenes/CharacterTemplate.h"
#include "app/scenes/SceneAssets.h"
#include "app/scenes/ScenePlayAudio.h"
#include "app/scenes/SelectionTopBar.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/animation/PaintedThumbnail.h"
#include "game/flow/ChangeTexturesSlowly.h"
#include "game/flow/CharacterSelection.h"
#include "game/flow/CheckTexture.h"
#include "game/flow/ScreenFit.h"
#include "game/flow/SelectedCharacter.h"
#include "game/flow/ServiceManager.h"

namespace app {
namespace {
using Quillby::Sketchory::CharacterSelection;
using Quillby::Sketchory::SelectionAnimation;

// BuildTile's grid and BuildPage's scroll height both come from these values, so a change moves
// the two together.
constexpr int kColumns = 4;
constexpr float kCell = 350.0f;      // tile pitch, canvas units
constexpr float kBadgeArea = 210.0f;  // top of a page, above its tiles

// Pictures loaded for the scene being built, each once (a thumbnail serves its tile and
// the chooser); forgotten when the build ends, so they go with their scene.
std::map<std::string, std::shared_ptr<engine::Sprite>>& BuildPictures() {
    static std::map<std::string, std::shared_ptr<engine::Sprite>> pictures;
    return pictures;
}

// The anchors sit on the parent's corners, so the size delta counts from the parent's size: an
// inset of 10 gives -20 each way, leaving 10 free on every side, and 0 fills the parent.
engine::RectTransform* Stretched(engine::Engine& e, const std::string& name, engine::Object* parent, float inset = 0) {
    engine::RectTransform* r = engine::CreateUiObject(e, name, parent);
    r->SetAnchors({0, 0}, {1, 1});
    r->SetSizeDelta({-2 * inset, -2 * inset});
    r->SetAnchoredPosition({0, 0});
    return r;
}

// A null sprite still yields an Image, made fully transparent so that no blank white box shows;
// raycastTarget keeps the value asked for. Callers that want the picture stretched switch
// preserveAspect off on the returned image.
engine::Image* AddImage(engine::Object& o, std::shared_ptr<engine::Sprite> sprite, bool hits = true) {
    auto* image = o.AddComponent<engine::Image>();
    image->sprite = std::move(sprite);
    image->preserveAspect = true;
    image->raycastTarget = hits;
    if (!image->sprite) image->color = {1, 1, 1, 0};
    return image;
}

// Builds one tile from back to front, then adds the selection script and the button. The object
// stays inactive until its fields are filled and is switched on last. index must be below count: a
// row past the last would make the unsigned count - row * kColumns wrap.
engine::Object* BuildTile(engine::Engine& e, engine::Object* content, const TileData& tile, size_t index,
                          const std::shared_ptr<engine::Sprite>& background, const std::shared_ptr<engine::Sprite>& frame,
                          const std::shared_ptr<engine::Sprite>& tick, SelectionAnimation* page, size_t count) {
    engine::RectTransform* r = engine::CreateUiObject(e, "Tile_" + tile.DrawingPath, content);
    r->SetAnchors({0.5f, 1}, {0.5f, 1});
    // Rows of kColumns, each row centred on the page (a short last row too).
    const size_t row = index / kColumns, inRow = std::min<size_t>(kColumns, count - row * kColumns);
    const float column = float(index % kColumns);
    // With 10 tiles, index 9 is column 1 in row 2, a row of 2, so x = (1 - 0.5) * 350 = 175 and y
    // = -(700 + 175 + 20) = -895. A full row has its centres at -525, -175, 175 and 525.
    r->SetAnchoredPosition({(column - float(inRow - 1) / 2.0f) * kCell, -(float(row) * kCell + kCell / 2 + 20)});
    r->SetSizeDelta({100, 100});
    engine::Object& o = r->GetObject();
    o.SetActive(false);
    AddImage(o, background)->preserveAspect = false;
    engine::RectTransform* border = Stretched(e, "Frame", &o);
    AddImage(border->GetObject(), frame, false)->preserveAspect = false;
    engine::RectTransform* picture = Stretched(e, "Thumbnail_" + tile.DrawingPath, &o, 0);
    picture->SetSizeDelta({0, 0});
    // The picture covers the middle 80 by 76 percent of the tile, and the painting below uses the
    // same anchors so that it lies exactly over the thumbnail.
    picture->SetAnchors({0.1f, 0.12f}, {0.9f, 0.88f});
    AddImage(picture->GetObject(), SpriteOf(tile.thumbnail), false);
    engine::RectTransform* painted = engine::CreateUiObject(e, "Painted_" + tile.DrawingPath, &o);
    painted->SetAnchors({0.1f, 0.12f}, {0.9f, 0.88f});
    painted->SetSizeDelta({0, 0});
    auto* raw = painted->GetObject().AddComponent<engine::RawImage>();
    raw->raycastTarget = false;
    const auto painting = e.PersistentDataPath() / tile.DrawingPath / "thumbnail.png";
    Quillby::Sketchory::WaitForThumbnail(painting);  // the animation scene's, still being written
    // Loading has to follow the wait, or a picture still being written could be read half done.
    raw->texture = LoadPictureFile(painting);
    painted->GetObject().AddComponent<Quillby::Sketchory::CheckTexture>();

    auto* selection = o.AddComponent<CharacterSelection>();
    selection->characterIndex = tile.characterIndex;
    selection->DrawingPath = tile.DrawingPath;
    selection->SpineObjPath = tile.SpineObjPath;
    selection->characterParts = tile.characterParts;
    selection->tickSprite = tick;
    selection->page.Reset(page);
    auto* button = o.AddComponent<engine::Button>();
    engine::Ref<CharacterSelection> tapped(selection);
    // Asked for with the page (decoded in the background or on the tap that plays it);
    // again only when the voice language has changed since.
    struct NameVoice {
        std::string clip, language;
        ClipPtr spoken;
    };
    // Shared, so that the callback can replace the clip in place: a lambda's own captures are
    // const, but what the pointer refers to is not.
    auto nameVoice = std::make_shared<NameVoice>(NameVoice{tile.nameClip, VoiceLanguage(), Voice(tile.nameClip)});
    button->onClick.Join([tapped, nameVoice] {
        if (!tapped) return;
        // The character says its name through the holder's screen-sound source.
        auto* services = Quillby::Sketchory::ServiceManager::instance();
        auto* holder = services ? services->selectedCharacter.Get() : nullptr;
        // The voice needs a holder that is not switching and whose first child has an AudioSource.
        // If a link is missing the tile stays silent, but the selection below still runs.
        if (holder && !holder->IsSwitching() && !holder->GetObject().Children().empty())
            if (auto* voice = holder->GetObject().Children().front()->GetComponent<engine::AudioSource>()) {
                // The new value is built in full before it is assigned, so the old clip name can
                // be read on the right.
                if (nameVoice->language != VoiceLanguage())
                    *nameVoice = {nameVoice->clip, VoiceLanguage(), Voice(nameVoice->clip)};
                voice->SetClip(nameVoice->spoken);
                voice->Play();
            }
        tapped->OnSelectionCharacter();
    });
    o.SetActive(true);
    return &o;
}

// Builds a page with its badge on top and its tiles in a vertical scroll view below. animation is
// an output: it is set before the tiles are made, because each tile keeps a reference to it, and
// the caller puts it in the controller's list.
engine::Object* BuildPage(engine::Engine& e, engine::Object* pagesContent, const PageData& data,
                          const std::shared_ptr<engine::Sprite>& background, const std::shared_ptr<engine::Sprite>& frame,
                          const std::shared_ptr<engine::Sprite>& tick, SelectionAnimation*& animation) {
    engine::RectTransform* page = engine::CreateUiObject(e, "Page_" + data.CategroyName, pagesContent);
    engine::Object& o = page->GetObject();
    o.SetActive(false);
    engine::RectTransform* viewport = Stretched(e, "Viewport_" + data.CategroyName, &o);
    viewport->SetOffsetMax({0, -kBadgeArea});
    viewport->SetOffsetMin({0, 20});
    engine::RectTransform* content = engine::CreateUiObject(e, "Content_" + data.CategroyName, &viewport->GetObject());
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    // Rounds up: 10 tiles give (10 + 3) / 4 = 3 rows and a height of 3 * 350 + 40 = 1090. The
    // extra 40 is the 20 BuildTile leaves above the first row and 20 more under the last. No tiles
    // give 0 rows.
    const int rows = (int(data.tiles.size()) + kColumns - 1) / kColumns;
    content->SetSizeDelta({0, rows * kCell + 40});
    content->SetAnchoredPosition({0, 0});
    engine::RectTransform* badge = engine::CreateUiObject(e, "Badge_" + data.CategroyName, &o);
    badge->SetAnchors({0.5f, 1}, {0.5f, 1});
    badge->SetSizeDelta({170, 170});
    badge->SetAnchoredPosition({0, -110});
    AddImage(badge->GetObject(), SpriteOf("UI/Categories/" + data.CategroyName), false);

    auto* scroll = o.AddComponent<engine::ScrollRect>();
    scroll->content.Reset(content);
    scroll->viewport.Reset(viewport);
    scroll->horizontal = false;
    scroll->vertical = true;
    animation = o.AddComponent<SelectionAnimation>();
    animation->Background = background;
    animation->panelNumber = data.panelNumber;
    animation->SetEnabled(false);  // the page controller enables the page on show
    for (size_t i = 0; i < data.tiles.size(); ++i)
        animation->ListOfSelection.emplace_back(
            BuildTile(e, &content->GetObject(), data.tiles[i], i, background, frame, tick, animation, data.tiles.size()));
    o.SetActive(true);
    return &o;
}

engine::Button* ArrowButton(engine::Engine& e, engine::Object* ui, const char* name, const char* art, float side) {
    engine::RectTransform* r = engine::CreateUiObject(e, name, ui);
    r->SetAnchors({side, 0.5f}, {side, 0.5f});
    r->SetSizeDelta({150, 150});
    r->SetAnchoredPosition({side < 0.5f ? 100.0f : -100.0f, -40});
    AddImage(r->GetObject(), SpriteOf(art));
    return r->GetObject().AddComponent<engine::Button>();
}

// Goes from holder and camera through canvas, pager, pages, arrows and top bar to the chooser and
// the start flow. The controller object stays inactive until its references are set, since
// SelectionPages::Start uses the pager, the arrows and firstPage.
void BuildSelectionScene(engine::Engine& e) {
    BuildPictures().clear();
    MakeHolder(e);
    engine::Object* camObject = e.CreateObject("Main Camera");
    camObject->tag = "MainCamera";
    camObject->GetTransform().SetPosition({0, 0, -10});
    camObject->AddComponent<engine::Camera>()->backgroundColor = {0.55f, 0.8f, 0.95f, 1.0f};

    engine::Object* ui = e.CreateObject("SelectionCanvas");
    ui->AddComponent<engine::Canvas>();
    ui->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 1.0f;
    ui->AddComponent<MatchWidth>();
    AddImage(Stretched(e, "SelectionBackground", ui)->GetObject(), SpriteOf("Backgrounds/Selection"), false)->preserveAspect = false;

    engine::RectTransform* safe = Stretched(e, "SafeArea", ui);
    safe->GetObject().AddComponent<PinToSafeArea>();
    engine::RectTransform* viewport = Stretched(e, "CategoryPages", &safe->GetObject());
    // An invisible face over the whole pager: a swipe works wherever it starts, not only on a tile.
    viewport->GetObject().AddComponent<engine::Image>()->color = {1, 1, 1, 0};
    engine::RectTransform* pagesContent = engine::CreateUiObject(e, "CategoryPagesContent", &viewport->GetObject());
    pagesContent->SetAnchors({0, 0}, {0, 1});
    pagesContent->SetPivot({0, 0.5f});
    pagesContent->SetSizeDelta({0, 0});
    auto* pageSound = pagesContent->GetObject().AddComponent<engine::AudioSource>();
    pageSound->SetClip(Sound("Effects/PageSlide"));

    const auto background = SpriteOf("UI/Tiles/Background");
    const auto frame = SpriteOf("UI/Tiles/Frame");
    const auto tick = SpriteOf("UI/tick");
    const std::vector<PageData> pages = ReadPages();
    engine::Object* controllerObject = e.CreateObject("SelectionPages");
    controllerObject->SetActive(false);
    auto* controller = controllerObject->AddComponent<SelectionPages>();
    for (const PageData& page : pages) {
        SelectionAnimation* animation = nullptr;
        BuildPage(e, &pagesContent->GetObject(), page, background, frame, tick, animation);
        // The position in this list is the page number: ShowPage compares it with the pager's
        // index, so animations must be added in the same order as the pages.
        controller->pageAnimations.emplace_back(animation);
    }
    auto* pager = viewport->GetObject().AddComponent<engine::PageView>();
    pager->content.Reset(pagesContent);
    pager->viewport.Reset(viewport);
    pager->vertical = false;
    controller->pages.Reset(pager);
    // A category says its name as its page comes into view.
    engine::Ref<Quillby::Sketchory::PlayAudio> voices(AddPlayAudio(e, camObject));
    pager->onPageChanged.Join([voices](int page) {
        if (voices) voices->SelectionSwitchingSounds(page);
    });
    engine::Button* previous = ArrowButton(e, &safe->GetObject(), "PreviousPageButton", "UI/Arrows/Left", 0.0f);
    engine::Button* next = ArrowButton(e, &safe->GetObject(), "NextPageButton", "UI/Arrows/Right", 1.0f);
    engine::Ref<engine::PageView> pagerRef(pager);
    previous->onClick.Join([pagerRef] { if (pagerRef) pagerRef->PreviousPage(); });
    next->onClick.Join([pagerRef] { if (pagerRef) pagerRef->NextPage(); });
    AddSelectionTopBar(e, ui, pager, &pagesContent->GetObject(), previous, next);
    controller->previousButton.Reset(&previous->GetObject());
    controller->nextButton.Reset(&next->GetObject());
    // The page the child last looked at (the painted character's page after painting);
    // the first page at launch.
    controller->firstPage = SelectionPages::lastShown;
    // Guards against a number from a longer list: 12 with 12 pages becomes 0. With no pages the
    // result is 0 too, and ShowPage(0) then hides both arrows.
    if (controller->firstPage < 0 || controller->firstPage >= int(pages.size())) controller->firstPage = 0;
    controllerObject->SetActive(true);

    engine::Object* flow = e.CreateObject("SelectionFlow");
    flow->SetActive(false);
    // The chooser has to be built before the cache is cleared below, or it could not share the
    // tiles' thumbnails.
    flow->AddComponent<ReferenceManager>()->DrawOrAnimateCanvas.Reset(BuildChooser(e, pages));
    flow->AddComponent<Quillby::Sketchory::ChangeTexturesSlowly>();
    flow->SetActive(true);
    // The images now hold their sprites through shared pointers; what only the cache held is freed
    // here.
    BuildPictures().clear();
}
}  // namespace

// The empty entry goes in before loading, so a picture that fails to load stays null and is not
// tried again in this build. Callers have to cope with null, as AddImage does.
std::shared_ptr<engine::Sprite> SpriteOf(const std::string& relative) {
    auto [it, fresh] = BuildPictures().try_emplace(relative);
    if (fresh)
        if (auto t = LoadPicture(relative)) it->second = engine::Sprite::FromTexture(t);
    return it->second;
}

// All or nothing: a missing required key makes at() throw, and the pages read so far are dropped,
// so an error in the fifth page gives an empty list, not four pages. nameClip and thumbnail may be
// absent and become empty strings.
std::vector<PageData> ReadPages() {
    std::vector<PageData> pages;
    const auto file = Assets() / "Characters" / "pages.json";
    std::string error;
    auto bytes = engine::Files::ReadAll(file, &error);
    if (!bytes) {
        engine::Log::Error("selection screen: " + error);
        return pages;
    }
    try {
        const auto json = nlohmann::json::parse(bytes->begin(), bytes->end());
        for (const auto& p : json.at("pages")) {
            PageData page{p.at("CategroyName").get<std::string>(), p.at("panelNumber").get<int>(), {}};
            for (const auto& t : p.at("tiles"))
                page.tiles.push_back({t.at("characterIndex").get<int>(), t.at("DrawingPath").get<std::string>(),
                                      t.at("SpineObjPath").get<std::string>(), t.value("nameClip", std::string()),
                                      t.value("thumbnail", std::string()),
                                      t.at("characterParts").get<std::vector<std::string>>()});
            pages.push_back(std::move(page));
        }
    } catch (const std::exception& ex) {
        engine::Log::Error("selection screen: " + file.string() + ": " + ex.what());
        pages.clear();
    }
    return pages;
}

void SelectionPages::Start() {
    if (engine::PageView* p = pages.Get()) {
        // The jump comes before the Join, so the first page is shown by the direct ShowPage call
        // below and not by this listener; that call also sets the arrows when there is no pager.
        p->GoToPage(firstPage, false);
        engine::Ref<SelectionPages> self(this);
        p->onPageChanged.Join([self](int index) {
            if (self) self->ShowPage(index);
        });
    }
    ShowPage(firstPage);
}

// Enables the animation at index and disables the rest; an index out of range disables them all.
void SelectionPages::ShowPage(int index) {
    // Static, so the value survives this scene and becomes firstPage at the next build.
    lastShown = index;
    for (size_t i = 0; i < pageAnimations.size(); ++i)
        if (SelectionAnimation* a = pageAnimations[i].Get()) a->SetEnabled(int(i) == index);
    if (previousButton) previousButton->SetActive(index > 0);
    // The last page has no next one: with 12 pages, index 11 gives 12 < 12, false, and the arrow
    // goes.
    if (nextButton) nextButton->SetActive(index + 1 < int(pageAnimations.size()));
}

void RegisterSelectionScene(engine::Engine& engine, GameContext&) {
    // A run of the game starts where a fresh process does (tests run several in one).
    SelectionPages::lastShown = 0;
    SelectionAnimation::isFirstTime = true;
    // Registration only stores the builder, which runs when the scene is loaded. lastShown is
    // therefore reset once per run, not per visit.
    engine.Scenes().Register("Selection Scene", 1, [](engine::Engine& e, engine::Scene&) { BuildSelectionScene(e); });
}

}  // namespace app
