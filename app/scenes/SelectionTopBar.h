// The parents' pieces of the selection screen: the top bar (VeloraSettingPanel: the page
// arrows pulse, the banner shows, and a video button opens the maker's channel behind the
// parental gate) and the "Category_selected" event of every page turn.
#pragma once
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"

namespace app {

void AddSelectionTopBar(engine::Engine& e, engine::Object* canvas, engine::PageView* pager, engine::Object* pagesContent,
                        engine::Button* previous, engine::Button* next);

}  // namespace app
