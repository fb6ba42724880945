/*
 * Adds page snapping to ScrollRect. A drag moves the content through the base class while its
 * positions are sampled; the release picks a page, and GoToPage records a glide that LateUpdate
 * plays out. LateUpdate also lays the pages out again each frame and settles content left between
 * pages.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {
namespace {
constexpr double kFlickWindow = 0.1;  // seconds before the release that decide a flick
}  // namespace

PageView::PageView() {
    horizontal = true;
    vertical = false;
    inertia = false;
}

// Glide, drag samples and onPageChanged listeners are not copied. laidOutWidth starts at -1 again,
// so the copy's first layout moves it to currentPage.
PageView::PageView(const PageView& o)
    : ScrollRect(o), snapDuration(o.snapDuration), flickSpeed(o.flickSpeed), layoutPages(o.layoutPages),
      currentPage(o.currentPage) {}

// The index counts usable pages only. The filter must match PageCount's, because LayOutPages uses
// the result for each index below the count without a null check.
RectTransform* PageView::Page(int index) const {
    RectTransform* c = content.Get();
    if (!c) return nullptr;
    int i = 0;
    for (Object* ch : c->GetObject().Children()) {
        auto* rt = ch->GetComponent<RectTransform>();
        if (!ch->ActiveSelf() || ch->IsDestroyRequested() || !rt) continue;
        if (i++ == index) return rt;
    }
    return nullptr;
}

int PageView::PageCount() const {
    RectTransform* c = content.Get();
    if (!c) return 0;
    int n = 0;
    for (Object* ch : c->GetObject().Children())
        if (ch->ActiveSelf() && !ch->IsDestroyRequested() && ch->GetComponent<RectTransform>()) ++n;
    return n;
}

void PageView::LayOutPages() {
    RectTransform* c = content.Get();
    RectTransform* v = ViewportRect();
    if (!layoutPages || !c || !v) return;
    glm::vec2 size = v->Size();
    int n = PageCount();
    c->SetAnchors({0, 0}, {0, 1});
    c->SetPivot({0, 0.5f});
    c->SetSizeDelta({size.x * float(n), 0});
    for (int i = 0; i < n; ++i) {
        RectTransform* p = Page(i);
        p->SetAnchors({0, 0}, {0, 1});
        p->SetPivot({0.5f, 0.5f});
        p->SetSizeDelta({size.x, 0});
        // Measured from the content's left edge: with a 300 wide viewport, page 2 is centred at
        // 750.
        p->SetAnchoredPosition({(float(i) + 0.5f) * size.x, 0});
    }
    if (size.x != laidOutWidth) {
        // A new viewport width (first frame, screen turned): stay on the current page.
        laidOutWidth = size.x;
        // Jumps without a glide, and leaves the content alone while a finger holds it.
        if (!IsDragging()) GoToPage(currentPage, false);
    }
}

float PageView::OffsetTo(int index) const {
    RectTransform* p = Page(index);
    RectTransform* v = ViewportRect();
    if (!p || !v) return 0.0f;
    glm::vec2 centre(v->GetTransform().WorldToLocalMatrix() * glm::vec4(p->WorldCenter(), 0.0f, 1.0f));
    Rect vb = ViewBounds();
    float move = (vb.x + vb.width * 0.5f) - centre.x;
    // Never past the content's ends.
    Rect cb = ContentBounds();
    // With a viewport from 0 to 300 and content 900 wide, the left edge stays between -600 and 0.
    // The width check also keeps clamp's lower bound from exceeding its upper one.
    if (cb.width >= vb.width) move = std::clamp(cb.x + move, vb.x + vb.width - cb.width, vb.x) - cb.x;
    return move;
}

int PageView::NearestPage() const {
    int n = PageCount(), best = 0;
    float bestDistance = INFINITY;
    for (int i = 0; i < n; ++i) {
        float d = std::abs(OffsetTo(i));
        if (d < bestDistance) bestDistance = d, best = i;
    }
    return best;
}

void PageView::SetCurrent(int index) {
    if (index == currentPage) return;
    // Stored before the event, so a listener that asks CurrentPage gets the new page.
    currentPage = index;
    onPageChanged.Raise(index);
}

void PageView::GoToPage(int index, bool animate) {
    int n = PageCount();
    if (n == 0) return;
    index = std::clamp(index, 0, n - 1);
    SetCurrent(index);
    float move = OffsetTo(index);
    if (!animate || snapDuration <= 0) {
        snapping = false;
        MoveContent({move, 0});
        return;
    }
    snapping = true;
    snapElapsed = 0;
    // Both ends are absolute left edges, so LateUpdate can work out each step from where the
    // content really is.
    snapFrom = ContentBounds().x;
    snapTo = snapFrom + move;
}

void PageView::Start() { LayOutPages(); }

void PageView::OnBeginDrag(const PointerEventData& e) {
    snapping = false;
    // Kept so that OnEndDrag can tell whether the drag alone already reached another page.
    dragStartPage = currentPage;
    ScrollRect::OnBeginDrag(e);
    samples.clear();
    NoteSample();
}

void PageView::OnDrag(const PointerEventData& e) {
    ScrollRect::OnDrag(e);
    NoteSample();
}

void PageView::NoteSample() {
    double now = GetEngine().Time().realTime;
    std::erase_if(samples, [&](const DragSample& s) { return now - s.time > kFlickWindow; });
    samples.push_back({now, ContentBounds().x});
}

float PageView::ReleaseSpeed() const {
    double now = GetEngine().Time().realTime;
    float x = ContentBounds().x;
    // Measures from the oldest sample in the window: 120 units in 0.08 s give 1500. Samples from
    // this very instant are skipped to avoid dividing by zero, and a finger held still longer than
    // the window gives 0.
    for (const DragSample& s : samples)  // oldest first
        if (now - s.time <= kFlickWindow && now > s.time) return float((x - s.x) / (now - s.time));
    return 0.0f;
}

void PageView::OnEndDrag(const PointerEventData& e) {
    // Must be read before the samples are cleared and before the base class ends the drag.
    float speed = ReleaseSpeed();
    samples.clear();
    ScrollRect::OnEndDrag(e);
    StopMovement();
    int target = NearestPage();
    // A flick turns the page only if the nearest one is still the starting page, so a long, fast
    // drag doesn't skip one extra. Content moving left (negative speed) means the next page;
    // GoToPage clamps at the ends.
    if (std::abs(speed) >= flickSpeed && target == dragStartPage) target += speed < 0 ? 1 : -1;
    GoToPage(target, true);
}

void PageView::LateUpdate() {
    LayOutPages();
    if (!IsDragging() && !snapping && PageCount() > 0 && std::abs(OffsetTo(currentPage)) > 0.5f)
        GoToPage(NearestPage());  // left between pages (a drag cut short): settle
    // The base update is left out during a glide, so only one of the two moves the content.
    if (IsDragging() || !snapping) {
        ScrollRect::LateUpdate();
        return;
    }
    snapElapsed += GetEngine().Time().unscaledDeltaTime;
    float t = std::clamp(snapElapsed / snapDuration, 0.0f, 1.0f);
    // Halfway through the time, t = 0.5 gives 1 - 0.125 = 0.875 of the distance.
    float eased = 1.0f - std::pow(1.0f - t, 3.0f);  // ease out: quick start, soft landing
    float wanted = snapFrom + (snapTo - snapFrom) * eased;
    MoveContent({wanted - ContentBounds().x, 0});
    if (t >= 1.0f) snapping = false;
}

}  // namespace engine
