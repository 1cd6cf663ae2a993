// The level map's horizontal pager: pages move by local-position tweens of the page strip on game
// time, turned by Next/Previous, by a drag longer than a fifteenth of the screen width, or straight
// to a chapter bar. Its first run also sets normal time (time scale 1) for the menu.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

class SwipeController : public engine::Behaviour,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
public:
    using PageChanged = std::function<void(int)>;
    // The current page (from 1) after every Next and Previous, also when the page did not change.
    static inline engine::Event<int> OnPageChanged;

    SwipeController();

    int maxPage = 0;
    int currentPage = 1;
    engine::Vector3 targetPos;
    engine::Vector3 pageStep;
    engine::Ref<engine::RectTransform> levelPagesRect;
    float tweenTime = 0;
    float dragThreshold = 0;
    std::vector<engine::Vector3> Pos;  // page position of each chapter bar

    void Start() override;

    void Next();
    void Previous();
    // Moves to the stored position of a chapter bar; a bar without a stored position is logged and
    // moves nothing.
    void BarToOpen(int barToOpen);
    void MovePage();
    void MovePageBtn(engine::Vector3 position);

    // Takes the drags that start on its object; the pages move only when a drag ends.
    void OnDrag(const engine::PointerEventData& /*e*/) override {}
    void OnEndDrag(const engine::PointerEventData& e) override;
};
