// The accordion: a header click opens its element, which grows to show its content and
// pushes the elements below down; with one-open-only the open one closes.
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "engine/ui/Accordion.h"

using namespace engine;
using uitest::UiWorld;

namespace {
// Builds a list of three elements, each a 60-unit header with a 140-unit answer beneath, and
// drives it with clicks on the headers. The elements and answers vectors share one index, and
// heard records every change callback in the order it fires. The constructor ends with a frame so
// that the layout is in place before anything is measured. After a click the test must call Settle
// before it checks final positions, because heights change over several frames.
struct AccordionWorld : UiWorld {
    AccordionWorld() {
        list = Empty("help", nullptr, {400, 0});
        list->SetAnchoredPosition({0, 300});  // the top edge at y 504 + 300 (pivot centred, height 0)
        accordion = list->GetObject().AddComponent<Accordion>();
        for (int i = 0; i < 3; ++i) {
            RectTransform* rt = Box("question " + std::to_string(i), &list->GetObject(), {0, 0}, {0, 60});
            auto* element = rt->GetObject().AddComponent<AccordionElement>();
            element->minHeight = 60;
            RectTransform* answer = Box("answer " + std::to_string(i), &rt->GetObject(), {0, 0}, {0, 140});
            // Keeps the answer's own image from catching the pointer.
            answer->GetObject().GetComponent<Image>()->raycastTarget = false;
            element->content = answer;
            // The callback holds this, so the world must stay at one address while its elements
            // can still fire.
            element->onValueChanged.Join([this, i](bool on) { heard.push_back({i, on}); });
            elements.push_back(element);
            answers.push_back(answer);
        }
        Frame();
    }
    float Top(int i) { return elements[size_t(i)]->GetObject().GetComponent<RectTransform>()->GetWorldCorners()[1].y; }
    // Aims 30 units below the top edge, the middle of the 60-unit header, whether the element is
    // open or closed. It reads the corners afresh because elements move when others open.
    glm::vec2 Header(int i) {
        auto c = elements[size_t(i)]->GetObject().GetComponent<RectTransform>()->GetWorldCorners();
        return {(c[1].x + c[2].x) / 2, c[1].y - 30};
    }
    // A fixed number of frames, which has to outlast the animation; it does not look at
    // IsAnimating.
    void Settle() {
        for (int i = 0; i < 40; ++i) Frame();
    }
    RectTransform* list;
    Accordion* accordion;
    std::vector<AccordionElement*> elements;
    std::vector<RectTransform*> answers;
    std::vector<std::pair<int, bool>> heard;
};
}  // namespace

TEST(AccordionTest, HeadersOpenTheirAnswersAndPushTheRestDown) {
    AccordionWorld w;
    // Every later position is measured from this first reading, as the top must not move.
    float top = w.Top(0);
    EXPECT_NEAR(w.Top(1), top - 60, 1e-3f) << "closed elements stack header under header";
    EXPECT_NEAR(w.Top(2), top - 120, 1e-3f);
    EXPECT_FALSE(w.answers[0]->GetObject().ActiveSelf());
    EXPECT_NEAR(w.list->Height(), 180, 1e-3f);

    w.Click(w.Header(0));
    EXPECT_TRUE(w.elements[0]->IsOn());
    EXPECT_TRUE(w.answers[0]->GetObject().ActiveSelf());
    EXPECT_TRUE(w.elements[0]->IsAnimating());
    w.Settle();
    // Header 60 plus answer 140. With the two closed headers the list comes to 320.
    EXPECT_NEAR(w.elements[0]->CurrentHeight(), 200, 1e-3f);
    EXPECT_NEAR(w.Top(0), top, 1e-3f) << "the list grows downwards";
    EXPECT_NEAR(w.Top(1), top - 200, 1e-3f);
    EXPECT_NEAR(w.answers[0]->GetWorldCorners()[1].y, top - 60, 1e-3f) << "the answer sits under its header";
    EXPECT_NEAR(w.list->Height(), 320, 1e-3f);

    w.Click(w.Header(1));  // one open at a time
    w.Settle();
    EXPECT_FALSE(w.elements[0]->IsOn());
    EXPECT_FALSE(w.answers[0]->GetObject().ActiveSelf()) << "hidden once closed";
    EXPECT_NEAR(w.Top(1), top - 60, 1e-3f);
    // One closed header of 60, then the open element of 200.
    EXPECT_NEAR(w.Top(2), top - 260, 1e-3f);
    // The old element reports its closing before the new one reports its opening.
    EXPECT_EQ(w.heard, (std::vector<std::pair<int, bool>>{{0, true}, {0, false}, {1, true}}));

    // Clicking the open header closes it, so having none open is allowed.
    w.Click(w.Header(1));
    w.Settle();
    EXPECT_FALSE(w.elements[1]->IsOn());
    EXPECT_NEAR(w.list->Height(), 180, 1e-3f);
}
