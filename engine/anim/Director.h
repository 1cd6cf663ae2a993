// Plays a timeline asset: its clock runs on game or real time, its signals call methods by name on
// the bound objects, and `played` / `stopped` tell listeners when it starts and ends. A play never
// ends inside the Play call itself (even an empty timeline stops at the next frame), so a listener
// added right after Play always hears the stop.
//
//   director->SetGenericBinding("Cut", cutSceneManager->gameObject());
//   director->Play(startCutSceneShort);
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/TimelineAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class GameObject;

enum class DirectorUpdateMode {
    GameTime,          // stops at time scale 0
    UnscaledGameTime,  // real time
    Manual,            // only Advance moves it
};

// What happens at the end of the timeline.
enum class DirectorWrapMode {
    None,  // stops (raises `stopped`) and rewinds to 0
    Hold,  // stays playing at the last frame
    Loop,  // starts over; signals fire again each round
};

enum class PlayState { Paused, Playing };

class Director : public Behaviour {
public:
    std::shared_ptr<const TimelineAsset> playableAsset;
    DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;
    DirectorWrapMode extrapolationMode = DirectorWrapMode::None;
    // Plays `playableAsset` when the director first becomes active.
    bool playOnAwake = false;

    // Starts `playableAsset` at time 0 (raising `played`); resumes a paused play; nothing while it
    // already plays. No asset: logged, nothing happens.
    void Play();
    // Makes `asset` the playable asset and starts it at 0; a timeline still playing is stopped first.
    void Play(std::shared_ptr<const TimelineAsset> asset);
    // Ends the play (raising `stopped`) and rewinds; nothing when it does not play.
    void Stop();
    void Pause();
    void Resume();

    PlayState state() const { return playing_ && !paused_ ? PlayState::Playing : PlayState::Paused; }
    // True from Play until the play ends (paused included).
    bool isPlaying() const { return playing_; }
    double time() const { return time_; }
    double duration() const { return playableAsset ? playableAsset->duration : 0.0; }
    // Moves the clock without firing the signals in between.
    void SetTime(double t);

    void SetGenericBinding(const std::string& track, GameObject* target);
    GameObject* GetGenericBinding(const std::string& track) const;

    Event<Director&> played;
    Event<Director&> stopped;
    Event<Director&> paused;

    // Moves the play by `seconds` and fires the signals passed. The engine calls this every frame
    // with the frame time of `timeUpdateMode` (not in Manual mode).
    void Advance(double seconds);

protected:
    void Awake() override;

private:
    void Begin();
    void End();
    void Fire(const TimelineSignal& s);
    void Apply(const TimelineActivation& a);

    std::map<std::string, Ref<GameObject>> bindings_;
    std::shared_ptr<const TimelineAsset> current_;  // the asset of the running play
    std::vector<TimelineSignal> order_;             // its signals by time
    std::vector<TimelineActivation> switches_;      // its activations by time
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    size_t nextSignal_ = 0;
    size_t nextSwitch_ = 0;
    int serial_ = 0;  // bumped by every start and stop, so a signal's handler may restart or stop
};

}  // namespace engine
