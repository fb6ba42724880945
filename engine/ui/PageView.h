// A page-snapping horizontal scroll view: the content's active children are the pages,
// dragged sideways and, on release, settled on the page whose centre is nearest the
// viewport's centre, or on the next page in the drag's direction when the release was a
// flick; a tap during the glide lets it finish. onPageChanged reports every new current
// page. With layoutPages the pager also
// sizes each page to the viewport and lines the pages up left to right (the content must
// then be a child of the viewport). Leans on ScrollRect; real time.
#pragma once
#include <memory>
#include <vector>

#include "engine/ui/ScrollRect.h"

namespace engine {

class PageView : public ScrollRect {
public:
    PageView();
    PageView(const PageView& other);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<PageView>(*this); }

    float snapDuration = 0.25f;  // seconds of the settling glide
    float flickSpeed = 800.0f;   // speed over the last 0.1 s before the release (viewport
                                 // units per second) that turns a page
    bool layoutPages = true;
    Event<int> onPageChanged;    // the new current page

    int PageCount() const;
    int CurrentPage() const { return currentPage; }
    bool IsSnapping() const { return snapping; }
    // Makes page `index` (clamped to the pages there are) current, gliding there or at once.
    void GoToPage(int index, bool animate = true);
    void NextPage() { GoToPage(currentPage + 1); }
    void PreviousPage() { GoToPage(currentPage - 1); }
    // The page whose centre is nearest the viewport's centre now.
    int NearestPage() const;

    bool TakesDrag(bool alongX) const override { return alongX; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    RectTransform* Page(int index) const;
    void LayOutPages();
    float OffsetTo(int index) const;  // content move (viewport x) that centres the page
    void SetCurrent(int index);
    void NoteSample();  // notes where the content is, for the release speed
    float ReleaseSpeed() const;

    int currentPage = 0;
    int dragStartPage = 0;
    bool snapping = false;
    float snapElapsed = 0.0f;
    float snapFrom = 0.0f;   // content left edge (viewport x) when the glide began
    float snapTo = 0.0f;
    float laidOutWidth = -1.0f;
    struct DragSample { double time; float x; };
    std::vector<DragSample> samples;
};

}  // namespace engine
