/*
 * Shows the points of each near miss as a short-lived text beside the template's place. Start
 * copies the look of the template into a ring of texts and sets ready_, before which scores are
 * ignored. The near-miss event leads to DisplayScore, which takes the next text, fills and places
 * it and restarts the shared timer. Update does the fading: it dims all the texts and then
 * restores the current one while the timer runs.
 */
#include "game/race/KX_UIDynamicScoreDisplayer.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/KX_CreateAudioSource.h"
#include "game/foundation/KX_MolvaneProperties.h"
#include "game/race/KX_PlayerHandler.h"

KX_UIDynamicScoreDisplayer* KX_UIDynamicScoreDisplayer::Instance() {
    if (!instance_)
        instance_ = engine::Ref<KX_UIDynamicScoreDisplayer>(
            engine::FindObjectOfType<KX_UIDynamicScoreDisplayer>(true));
    return instance_.get();
}

// Another displayer's cached reference is left alone.
void KX_UIDynamicScoreDisplayer::OnDestroy() {
    if (instance_.get() == this) instance_.reset();
}

void KX_UIDynamicScoreDisplayer::OnEnable() {
    // The event is static and outlives this object, so OnDisable must remove the same handler.
    KX_PlayerHandler::OnNearMiss.Add(this, &KX_UIDynamicScoreDisplayer::KX_PlayerHandler_OnNearMiss);
}

void KX_UIDynamicScoreDisplayer::OnDisable() {
    KX_PlayerHandler::OnNearMiss.Remove(this, &KX_UIDynamicScoreDisplayer::KX_PlayerHandler_OnNearMiss);
}

void KX_UIDynamicScoreDisplayer::KX_PlayerHandler_OnNearMiss(KX_PlayerHandler*, int score, Side side) {
    DisplayScore(score, side);
}

void KX_UIDynamicScoreDisplayer::Start() {
    if (!scoreText) scoreText = engine::Ref<engine::Text>(GetComponentInChildren<engine::Text>(true));
    engine::Text* tmpl = scoreText.get();
    if (!tmpl) return;
    // The template only lends its style and place; the copies are what the player sees.
    tmpl->gameObject()->SetActive(false);
    auto* tmplRect = engine::RectTransform::Of(tmpl->gameObject());
    for (int i = 0; i < kPopups; ++i) {
        engine::RectTransform* rt =
            engine::RectTransform::Create("ScoreText" + std::to_string(i), transform());
        if (tmplRect) {
            rt->SetAnchors(tmplRect->anchorMin(), tmplRect->anchorMax());
            rt->SetPivot(tmplRect->pivot());
            rt->SetSizeDelta(tmplRect->sizeDelta());
            rt->SetAnchoredPosition(tmplRect->anchoredPosition());
        }
        auto* text = rt->gameObject()->AddComponent<engine::Text>();
        text->fontSize = tmpl->fontSize;
        text->alignment = tmpl->alignment;
        text->fontStyle = tmpl->fontStyle;
        text->font = tmpl->font;
        text->raycastTarget = false;
        text->color = tmpl->color;
        // The copies start transparent and stay so until a score selects one.
        text->SetAlpha(0);
        scoreTexts[i] = engine::Ref<engine::Text>(text);
    }
    timer = 0;
    // The copies share one place, so the first gives the base position for the side offsets.
    if (auto* first = engine::RectTransform::Of(scoreTexts[0]->gameObject()))
        defPos = first->anchoredPosition();
    ready_ = true;
}

void KX_UIDynamicScoreDisplayer::DisplayScore(int score, Side side) {
    const int s = static_cast<int>(side);
    if (s < 0 || s > 2 || !ready_) return;
    // The index moves on before use, so the first score lands in slot 1, and slot 9 is followed by
    // 0. The eleventh score reuses the oldest text.
    index = (index + 1) % kPopups;
    engine::Text* text = scoreTexts[index].get();
    if (!text) return;
    text->text = std::to_string(score);
    text->text.insert(text->text.begin(), '+');
    // With a base x of 100, left gives 25, right 175 and the middle 100.
    const float offset = side == Side::Left ? -kSideOffset : side == Side::Right ? kSideOffset : 0.0f;
    if (auto* rt = engine::RectTransform::Of(text->gameObject()))
        rt->SetAnchoredPosition({defPos.x + offset, defPos.y});
    // The text is not made visible here; the restarted timer makes Update raise its alpha.
    timer = lifeTime;
    auto settings = KX_MolvaneProperties::Instance();
    if (settings && !settings->nearMissAudioClip.empty()) {
        const ClipRef& clip = settings->nearMissAudioClip;
        nearMissSound = engine::Ref<engine::AudioSource>(KX_CreateAudioSource::NewAudioSource(
            gameObject(), clip.name, 0, 0, 1, clip.get(), false, true, true,
            [](engine::AudioSource& source) { source.ignoreListenerPause = true; }));
    }
}

void KX_UIDynamicScoreDisplayer::Update() {
    if (!ready_) return;
    const float dt = engine::Time::deltaTime();
    if (timer > 0) timer -= dt;
    timer = engine::Mathf::Clamp(timer, 0.0f, lifeTime);
    if (engine::Application::nothingDraws()) return;  // the fading is only drawn
    // The alpha shrinks by a share of itself: at 0.02 s per frame k is 0.2, so 1 becomes 0.8, then
    // 0.64. The clamp makes a frame of 0.1 s or longer clear the text at once instead of going
    // below zero.
    const float k = engine::Mathf::Clamp01(10 * dt);
    for (auto& ref : scoreTexts) {
        engine::Text* text = ref.get();
        if (!text) continue;
        engine::Color target = text->color;
        target.a = 0;
        text->color = engine::Color::Lerp(text->color, target, k);
    }
    // This has to follow the loop, which has just dimmed the current text as well. An older text
    // starts fading as soon as a newer one takes over the index.
    if (timer > 0)
        if (engine::Text* current = scoreTexts[index].get()) current->SetAlpha(1);
}
