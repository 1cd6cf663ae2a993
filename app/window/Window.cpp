/*
 * Opens an SDL window with an OpenGL ES 3.0 context, runs the engine inside it and reports how the
 * run went. RunWindowed prepares the engine, the scenes and an optional script, then hands over to
 * RunWindow, whose WindowRun does the frames. Each frame turns SDL events into engine input, steps
 * the engine, updates the sound and swaps the buffers. Painting happens inside the engine step,
 * through a paint system that holds a pointer to the window's painter. That pointer and the
 * capture callbacks are valid only while the run lasts, so they are detached before it ends.
 */
#include "app/window/Window.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include "app/core/App.h"
#include "app/core/QuitSignals.h"
#include "app/core/RunLog.h"
#include "app/window/AudioOutput.h"
#include "app/window/DemoScene.h"
#include "app/window/Font.h"
#include "app/window/InputMapper.h"
#include "app/window/Png.h"
#include "app/window/SceneRenderer.h"
#include "app/window/UiDrawList.h"
#include "app/window/UiRenderer.h"
#include "engine/core/Core.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/ScreenCapture.h"
#include "engine/sdk/SdkMode.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Screen.h"
#include "engine/vehicle/MobileControls.h"
#include "scenes/SceneRegistry.h"

namespace window {

// Everything that draws: owned by the window, called by the engine in its render phase.
class Painter {
    using Clock = std::chrono::steady_clock;

public:
    bool Init() {
        // The paths are tried in order and the first font that loads wins. Only a missing regular
        // font is reported, and even that does not stop the start: the return value depends on the
        // two renderers alone.
        for (const auto& path : DefaultFontPaths(false))
            if (regular_.Load(path)) break;
        for (const auto& path : DefaultFontPaths(true))
            if (bold_.Load(path)) break;
        if (!regular_.loaded()) engine::Log::Warning("No font could be loaded; texts are not drawn");
        // The scene renderer is handed the UI renderer, so the UI renderer has to be initialised
        // first; the && keeps that order and skips the scene when the UI failed.
        return ui_.Init() && scene_.Init(&ui_);
    }
    void Paint() {
        const auto t0 = Clock::now();
        // The scene goes first because the UI is drawn over whatever is already in the
        // framebuffer. Only the scene takes the scale; the UI gets the full size.
        scene_.Render(width, height, scale);
        // GL calls return before the GPU has done the work, so without this wait the scene's cost
        // would be counted in the UI's share or in neither.
        if (timing) glFinish();
        const auto t1 = Clock::now();
        BuildUiDrawList({&regular_, &bold_}, width, height, list_);
        ui_.Draw(list_, width, height);
        if (timing) glFinish();
        const auto t2 = Clock::now();
        sceneSeconds += std::chrono::duration<double>(t1 - t0).count();
        uiSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    // Keeps the frame near 1/60 s: the world is drawn at a lower resolution while frames are slow
    // and back at full size once they are quick again (the UI always stays sharp).
    void AdaptScale(double frameSeconds) {
        if (!adaptive) return;
        // A running average in which the newest frame weighs a tenth; the first frame seeds it, as
        // 0 means no sample yet. With an average of 16 ms, one 36 ms frame moves it to 18 ms,
        // still under the 18.2 ms limit, so a single hitch does not lower the scale.
        average = average <= 0 ? frameSeconds : average * 0.9 + frameSeconds * 0.1;
        // At least 15 frames pass between two changes, so the average can react to the last one
        // before the next is made.
        if (++sinceChange < 15) return;
        // The quality level indexes a table of three, so it must be 0, 1 or 2.
        const float floorScale = kMinScale[engine::QualitySettings::GetQualityLevel()];
        // Averages between 1/75 s (13.3 ms) and 1/55 s (18.2 ms) change nothing. The gap keeps the
        // scale from swinging up and down around one threshold.
        if (average > 1.0 / 55 && scale > floorScale) {
            scale = std::max(floorScale, scale - 0.05f);
            sinceChange = 0;
        } else if (average < 1.0 / 75 && scale < 1) {
            scale = std::min(1.0f, scale + 0.05f);
            sinceChange = 0;
        }
    }
    bool adaptive = true;
    float scale = 1;
    // The lowest world scale for each quality level. At level 0 the world may shrink from 1 to
    // 0.5, ten steps of 0.05, which leaves a quarter of the pixels.
    static constexpr float kMinScale[3] = {0.5f, 0.6f, 0.7f};
    double average = 0;
    // Frames since the scale last changed. It is reset only by a change, so once 15 is reached
    // every further frame is checked until one moves the scale.
    int sinceChange = 0;

    // With timing on, each phase waits for the GPU so the split is real (slower overall).
    bool timing = false;
    // Running totals in seconds. The window run zeroes them after its first frame, so that they
    // cover the same frames as its other figures.
    double sceneSeconds = 0, uiSeconds = 0;
    // Drawable size in pixels, written by the window on every resize. It starts at 1 and never
    // gets a zero, since a minimised window leaves the last size in place.
    int width = 1, height = 1;
    const RenderStats& stats() const { return scene_.stats(); }

private:
    Font regular_, bold_;
    UiRenderer ui_;
    SceneRenderer scene_;
    UiDrawList list_;
};

// The engine module that paints after LateUpdate, so end-of-frame waits see the finished picture.
class WindowPaintSystem : public engine::System {
public:
    // Not owned. It is null outside a window run, and rendering then does nothing.
    Painter* painter = nullptr;
    void OnRender() override {
        if (painter) painter->Paint();
    }
    int order() const override { return 1000; }
};

namespace {

// Reads the finished frame from the window's own framebuffer, with the bottom row first as GL
// delivers it. It must run before the buffers are swapped, because the back buffer's content is
// undefined afterwards. Returns null when GL reports an error.
std::shared_ptr<engine::Texture2D> ReadBackBuffer(int w, int h) {
    auto tex = std::make_shared<engine::Texture2D>(w, h, engine::TextureFormat::RGBA32, false);
    tex->name = "Screen";
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, tex->pixels().data());
    if (glGetError() != GL_NO_ERROR) return nullptr;
    // Blending can leave any alpha in the framebuffer; without this the saved picture could be
    // partly transparent although the window shows it opaque.
    for (auto& p : tex->pixels())
        p.a = 255;
    return tex;
}

// One window from opening to closing. Run drives the frames, either from its own loop or from a
// script that calls back into Frame, and the members hold the SDL handles, the input state and the
// timing figures.
class WindowRun {
public:
    explicit WindowRun(const app::WindowOptions& o) : o_(o) {}
    ~WindowRun() { Close(); }

    // Returns 0 on success, 1 when there is no engine or a wanted screenshot was not made, and
    // app::kNoWindow when the window or its renderer could not start, so the caller can tell that
    // case apart.
    int Run() {
        engine::Engine* eng = engine::Engine::TryCurrent();
        if (!eng) {
            engine::Log::Error("The window needs an engine to run");
            return 1;
        }
        if (!Open()) return app::kNoWindow;
        engine::Application::SetHeadless(false);
        // Unset, empty and "0" all leave the timing off; any other value turns it on.
        if (const char* t = std::getenv("LANEWEAVER_WINDOW_TIMING"); t && *t && std::string(t) != "0")
            painter_.timing = true;
        auto& paint = eng->GetSystem<WindowPaintSystem>();
        paint.painter = &painter_;
        // The callback captures this object, so it has to be removed before the object goes away;
        // the end of this method does that.
        engine::ScreenCapture::SetReader([this] { return ReadBackBuffer(painter_.width, painter_.height); });
        engine::ScreenCapture::SetWriter(&WritePng);
        if (o_.audio && audio_.Open()) audio_.Prepare();

        const bool shotMode = !o_.screenshot.empty();
        const bool scripted = static_cast<bool>(o_.script);
        // A screenshot shows the world at full size.
        painter_.adaptive = !shotMode && !scripted;
        // A screenshot run needs an end, so it gets 120 frames when none is given, which is 2
        // seconds of game time at 1/60 s a frame. Otherwise 0 means no limit.
        const int frameLimit = shotMode ? (o_.frames > 0 ? o_.frames : 120) : o_.frames;
        const double start = Now();
        double last = start;
        bool ok = true;
        if (scripted) {
            // The script steps the game on a fixed 1/60 s, one window frame at a time.
            app::ScriptHost host;
            // lastFrame_ is still 0 at the first step, which makes the first measured time
            // meaningless; Frame leaves the first frame out of its figures, so it does no harm.
            host.step = [this](float dt) { return Frame(dt, Now() - lastFrame_); };
            host.screenshot = [this](const std::string& path, std::string& error) {
                // A script's screenshot costs a whole frame: the game moves on by 1/60 s and the
                // picture shows the state after that step.
                if (!Frame(1.0f / 60.0f, Now() - lastFrame_, path)) {
                    error = closed_ ? "the window was closed"
                                    : "the screenshot " + path + " could not be written";
                    return false;
                }
                return true;
            };
            // Typing goes through SDL's event queue, as a player's keyboard does.
            host.type = [this](const std::string& text) {
                // Text input is matched to the field being edited before anything is queued, since
                // a script may have opened or left a field since the last poll.
                SyncTextInput();
                PushText(text);
            };
            host.key = [this](const std::string& name) {
                SyncTextInput();
                return PushEditKey(name);
            };
            o_.script(host);
        }
        // A scripted run skips this loop, as the script has already driven all its frames.
        while (!scripted && !engine::Application::quitRequested() && !closed_) {
            const double now = Now();
            const double realDt = now - last;
            last = now;
            // frames_ has not counted the coming frame yet, hence the + 1: with a limit of 120 the
            // last frame starts when frames_ is 119.
            const bool lastFrame = frameLimit > 0 && frames_ + 1 >= frameLimit;
            const std::string shot = shotMode && lastFrame ? o_.screenshot : std::string();
            // In screenshot mode the game gets a fixed step, so the number of frames, not the
            // speed of the machine, decides how much game time has passed. The real time is still
            // passed on for the figures.
            if (!Frame(shotMode ? 1.0f / 60.0f : static_cast<float>(realDt), realDt, shot)) {
                if (closed_) break;
                ok = false;  // the screenshot could not be written
            }
            if (lastFrame) break;
            // A screenshot run is not paced, as its steps do not depend on the clock and it may
            // finish as fast as it can.
            if (!shotMode) Pace(now);
        }
        // A screenshot run that was closed or quit before its last frame has written no picture,
        // so it counts as failed.
        if (shotMode && frames_ < frameLimit) ok = false;
        const double seconds = Now() - start;
        // The clocks were started at the end of the first frame, so that frame is not counted, and
        // at least two are needed to have anything to report.
        if (o_.figures && frames_ > 1) {
            o_.figures->frames = frames_ - 1;
            o_.figures->wallSeconds = Now() - figuresWall_;
            o_.figures->cpuSeconds = CpuNow() - figuresCpu_;
            o_.figures->meshes = painter_.stats().meshesDrawn;
            o_.figures->drawCalls = painter_.stats().drawCalls;
            o_.figures->lights = painter_.stats().lights;
        }
        double total = 0;
        for (double t : frameTimes_)
            total += t;
        std::vector<double> sorted = frameTimes_;
        std::sort(sorted.begin(), sorted.end());
        // With an even count this takes the upper of the two middle values: of four frame times it
        // is the third smallest.
        const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
        const double mean = frameTimes_.empty() ? 0 : total / static_cast<double>(frameTimes_.size());
        engine::Log::Info(
            "Window: {0} frames in {1} s; after the first: {2} ms a frame on average, median {3} ms, slowest "
            "{4} ms",
            frames_, Round(seconds), Round(mean * 1000), Round(median * 1000), Round(slowest_ * 1000));
        if (painter_.timing && frames_ > 1) {
            // Turns totals in seconds into milliseconds per frame. After 101 frames k is 10, so a
            // total of 0.5 s reads as 5 ms.
            const double k = 1000.0 / (frames_ - 1);
            engine::Log::Info(
                "Window timing per frame: engine step {0} ms (of it scene {1} ms, UI {2} ms), {3} meshes "
                "drawn, {4} culled, {5} lights, {6} particles, world drawn at {7}x{8}",
                Round(stepSeconds * k), Round(painter_.sceneSeconds * k), Round(painter_.uiSeconds * k),
                painter_.stats().meshesDrawn, painter_.stats().meshesCulled, painter_.stats().lights,
                painter_.stats().particles, painter_.stats().width, painter_.stats().height);
        }
        // The painter is detached first so nothing paints during the shutdown, and the engine goes
        // down while the window and its GL context still exist. Only then are the capture
        // callbacks dropped and the window closed.
        paint.painter = nullptr;
        eng->Shutdown();
        engine::ScreenCapture::SetReader(nullptr);
        engine::ScreenCapture::SetWriter(nullptr);
        Close();
        return ok ? 0 : 1;
    }

private:
    // One frame: the window's events, an engine step of `dt`, the sound, and the picture shown. With
    // a path the picture is written there first (false when it cannot be). False too when the
    // window was closed (nothing is stepped then).
    bool Frame(float dt, double realDt, const std::string& shotPath = {}) {
        // Events come before the step so that the game sees this frame's input in this frame.
        PollEvents();
        if (closed_) return false;
        lastFrame_ = Now();
        const double stepStart = Now();
        engine::Engine::Current().Step(dt);
        // The engine renders inside its step, so this time includes the scene and UI times
        // measured by the painter.
        stepSeconds += Now() - stepStart;
        audio_.Update();
        ++frames_;
        // The first frame pays for start-up (shaders, sounds); it is left out of the figures.
        if (frames_ > 1) {
            slowest_ = std::max(slowest_, realDt);
            frameTimes_.push_back(realDt);
            painter_.AdaptScale(realDt);
        } else {
            // Restarts every total at the end of the first frame, so that they share one starting
            // point with the frame times collected from the second frame on.
            stepSeconds = 0;
            painter_.sceneSeconds = painter_.uiSeconds = 0;
            figuresWall_ = Now();
            figuresCpu_ = CpuNow();
        }
        // The picture is taken between drawing and swapping, the only moment when the back buffer
        // is sure to hold this frame.
        const bool shotOk = shotPath.empty() || WriteShot(shotPath);
        SDL_GL_SwapWindow(window_);
        return shotOk;
    }

    // Seconds on a clock that never jumps back; only differences between two calls mean anything.
    static double Now() {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
    // CPU time of the whole process, summed over its threads: two threads busy for one second add
    // 2, so it can exceed the wall time.
    static double CpuNow() {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    }
    // Two decimals for the log: 16.6667 becomes 16.67.
    static double Round(double v) { return std::round(v * 100) / 100; }

    // Returns false at the first step that fails and leaves what was already created in place;
    // Close, which the destructor calls, releases exactly that part.
    bool Open() {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
            engine::Log::Error("No window: {0}", SDL_GetError());
            return false;
        }
        sdl_ = true;
        // Stops SDL from also sending mouse events for touches; otherwise one tap would arrive
        // both as a finger and as a click.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        // The GL attributes apply to windows created later, so they have to be set before
        // SDL_CreateWindow.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (o_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(o_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(o_.width, 64), std::max(o_.height, 64), flags);
        if (!window_) {
            engine::Log::Error("No window: {0}", SDL_GetError());
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            engine::Log::Error("No OpenGL ES 3.0 context: {0}", SDL_GetError());
            return false;
        }
        SDL_GL_MakeCurrent(window_, context_);
        SDL_DisplayMode mode{};
        if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
            displayRate_ = mode.refresh_rate;
        // A failure matters only when vertical sync was asked for, and even then the run goes on,
        // since Pace limits the frame rate by itself.
        if (SDL_GL_SetSwapInterval(o_.vsync ? 1 : 0) != 0 && o_.vsync)
            engine::Log::Info("Vertical sync is not available; frames are paced by the clock");
        app::RunLog::Notice("window drawn with {0} on {1}",
                            reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            OpenPad(i);
        // Gives the painter and the engine the real drawable size before the first frame; it can
        // differ from the requested one on a high-DPI or fullscreen display.
        UpdateSize();
        if (!painter_.Init()) {
            engine::Log::Error("The renderer could not start");
            return false;
        }
        return true;
    }

    // Can be called more than once: each handle is cleared after its release, so the destructor's
    // call after a finished Run does nothing. The order matters, as the context belongs to the
    // window and SDL_Quit must come last.
    void Close() {
        for (SDL_GameController* p : pads_)
            SDL_GameControllerClose(p);
        pads_.clear();
        if (context_) SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (sdl_) SDL_Quit();
        sdl_ = false;
    }

    // Takes SDL's device index, not an instance id. Joysticks that SDL cannot map as game
    // controllers are ignored.
    void OpenPad(int index) {
        if (!SDL_IsGameController(index)) return;
        if (SDL_GameController* p = SDL_GameControllerOpen(index)) pads_.push_back(p);
    }

    void UpdateSize() {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        if (w < 1 || h < 1) return;  // minimised
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        // Mouse events come in window points while the game works in pixels. A window of 800
        // points with a drawable of 1600 pixels gives a factor of 2.
        scaleX_ = ww > 0 ? static_cast<float>(w) / ww : 1.0f;
        scaleY_ = wh > 0 ? static_cast<float>(h) / wh : 1.0f;
        painter_.width = w;
        painter_.height = h;
        if (engine::Screen::width() != w || engine::Screen::height() != h)
            engine::Screen::SetResolution(w, h);
    }

    // Window points (origin top-left) to screen pixels (origin bottom-left).
    engine::Vector2 ToScreen(float x, float y) const {
        // With a factor of 2 and a height of 1200 pixels, the point (10, 20) becomes (20, 1160).
        return {x * scaleX_, static_cast<float>(painter_.height) - y * scaleY_};
    }

    // Text input (and the on-screen keyboard where there is one) is on while a text field is edited.
    void SyncTextInput() {
        const bool want = engine::InputField::editing() != nullptr;
        // Calls SDL only when the state changes, so this is cheap enough to run every frame.
        if (want == textInput_) return;
        textInput_ = want;
        if (want)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }

    // Text as SDL's text-input events carry it: pieces of whole UTF-8 characters.
    static void PushText(const std::string& text) {
        size_t i = 0;
        while (i < text.size()) {
            SDL_Event e{};
            e.type = SDL_TEXTINPUT;
            size_t n = 0;
            while (i + n < text.size()) {
                size_t len = 1;
                while (i + n + len < text.size() &&
                       (static_cast<unsigned char>(text[i + n + len]) & 0xC0) == 0x80)
                    ++len;
                // The event's buffer holds 32 bytes including the closing zero, so a piece has at
                // most 31. Characters are never split: of two-byte ones only 15 fit, 30 bytes,
                // because a sixteenth would leave no room for the zero.
                if (n + len >= sizeof e.text.text) break;
                n += len;
            }
            // Reached when a single run of continuation bytes is longer than the buffer. It is cut
            // by size, because with n at 0 the outer loop would never advance.
            if (n == 0) n = std::min(text.size() - i, sizeof e.text.text - 1);  // a malformed run
            text.copy(e.text.text, n, i);
            e.text.text[n] = '\0';
            SDL_PushEvent(&e);
            i += n;
        }
    }

    static void PushKey(SDL_Keycode sym, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.type = e.type;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        SDL_PushEvent(&e);
    }

    // A key stroke as a player's: down now, up a frame later (a stroke within one frame would
    // reach the game as nothing at all).
    bool PushEditKey(const std::string& name) {
        static const std::pair<const char*, SDL_Keycode> keys[] = {
            {"backspace", SDLK_BACKSPACE}, {"delete", SDLK_DELETE}, {"left", SDLK_LEFT},
            {"right", SDLK_RIGHT},         {"home", SDLK_HOME},     {"end", SDLK_END},
            {"enter", SDLK_RETURN},        {"escape", SDLK_ESCAPE},
        };
        for (const auto& [n, sym] : keys) {
            if (name != n) continue;
            PushKey(sym, true);
            keysToRelease_.push_back(sym);
            return true;
        }
        return false;
    }

    // The keys a text field takes while it is edited; false for the others.
    static bool EditKeyFromSdl(SDL_Keycode sym, engine::InputField::EditKey& out) {
        using K = engine::InputField::EditKey;
        switch (sym) {
            case SDLK_BACKSPACE:
                out = K::Backspace;
                return true;
            case SDLK_DELETE:
                out = K::Delete;
                return true;
            case SDLK_LEFT:
                out = K::Left;
                return true;
            case SDLK_RIGHT:
                out = K::Right;
                return true;
            case SDLK_HOME:
                out = K::Home;
                return true;
            case SDLK_END:
                out = K::End;
                return true;
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                out = K::Enter;
                return true;
            case SDLK_ESCAPE:
                out = K::Escape;
                return true;
            default:
                return false;
        }
    }

    // Drains SDL's queue into the input mapper and the engine, then applies the mapper once, so a
    // frame sees the combined result of all its events. Closing the window only sets a flag here;
    // Frame acts on it.
    void PollEvents() {
        SyncTextInput();
        std::vector<SDL_Keycode> release;
        // Takes the keys pressed by the script before this poll. Their presses are read in the
        // loop below and their releases are queued after it, so one poll sees the key go down and
        // the next sees it come up.
        release.swap(keysToRelease_);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    closed_ = true;
                    break;
                case SDL_TEXTINPUT:
                    engine::InputField::TypeText(e.text.text);  // nothing is taken without a field
                    break;
                case SDL_WINDOWEVENT:
                    OnWindowEvent(e.window);
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    OnKey(e.key);
                    break;
                case SDL_MOUSEMOTION:
                    OnMouseMotion(e.motion);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    OnMouseButton(e.button);
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP:
                    OnFinger(e.tfinger);
                    break;
                case SDL_CONTROLLERDEVICEADDED:
                    // For an added controller SDL sends a device index here, which is what OpenPad
                    // needs; for a removed one the same field is an instance id.
                    OpenPad(e.cdevice.which);
                    break;
                case SDL_CONTROLLERDEVICEREMOVED:
                    OnPadRemoved(e.cdevice);
                    break;
                case SDL_CONTROLLERBUTTONDOWN:
                case SDL_CONTROLLERBUTTONUP: {
                    PadButton b;
                    if (PadButtonFromSdl(e.cbutton.button, b))
                        input_.SetPadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
                    break;
                }
                case SDL_CONTROLLERAXISMOTION:
                    OnPadAxis(e.caxis);
                    break;
                default:
                    break;
            }
        }
        input_.Apply();
        ReadTilt();
        for (SDL_Keycode sym : release)  // polled at the next frame
            PushKey(sym, false);
    }

    // Tilt steering on a desktop: a controller's accelerometer when SDL reports one, else a
    // controller's left stick; without either the keys steer. Which one is used is told once.
    void ReadTilt() {
        using engine::MobileControls;
        if (MobileControls::mobileController != engine::MobileController::Gyro) {
            // Forgetting the source makes the notice appear again the next time tilt steering is
            // chosen.
            tiltSource_.clear();
            return;
        }
        MobileControls* panel = MobileControls::Current();
        if (!panel) return;
        const char* source = nullptr;
        float tilt = 0;
        for (SDL_GameController* p : pads_) {
            if (!SDL_GameControllerHasSensor(p, SDL_SENSOR_ACCEL)) continue;
            if (!SDL_GameControllerIsSensorEnabled(p, SDL_SENSOR_ACCEL))
                SDL_GameControllerSetSensorEnabled(p, SDL_SENSOR_ACCEL, SDL_TRUE);
            float a[3] = {0, 0, 0};
            if (SDL_GameControllerGetSensorData(p, SDL_SENSOR_ACCEL, a, 3) != 0) continue;
            // Rolled 30 degrees (half of gravity sideways) is full lock.
            tilt = std::clamp(a[0] / (SDL_STANDARD_GRAVITY * 0.5f), -1.0f, 1.0f);
            source = "tilt steering reads the controller's accelerometer";
            break;
        }
        if (!source && !pads_.empty()) {
            // The raw axis runs from -32768 to 32767, so full left comes out slightly below -1 and
            // needs the clamp.
            tilt = std::clamp(SDL_GameControllerGetAxis(pads_.front(), SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f,
                              -1.0f, 1.0f);
            source = "tilt steering: the controller has no accelerometer; its left stick steers";
        }
        if (!source)
            source =
                "tilt steering: no controller with an accelerometer or a stick is connected; the arrow keys "
                "steer";
        // Without a source this writes 0, so no old tilt from a controller that has gone keeps
        // steering.
        panel->tiltInput = tilt;
        if (tiltSource_ != source) {
            tiltSource_ = source;
            app::RunLog::Notice("{0}", source);
        }
    }

    void OnWindowEvent(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                UpdateSize();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // Input held at this moment is dropped and the text field is left, so neither
                // carries on while the window is in the background.
                input_.Clear();
                engine::InputField::EndEditing();
                engine::Application::SetFocus(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                engine::Application::SetFocus(true);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                engine::Application::SetPaused(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                if (engine::Application::isPaused()) engine::Application::SetPaused(false);
                UpdateSize();
                break;
            default:
                break;
        }
    }

    void OnKey(const SDL_KeyboardEvent& k) {
        const bool down = k.type == SDL_KEYDOWN;
        // Key repeats are skipped, or holding F11 would keep switching back and forth. The key
        // works while a text field is edited too.
        if (down && !k.repeat && k.keysym.sym == SDLK_F11) ToggleFullscreen();
        // While a text field is edited the keys type: none presses a game button (a release still
        // reaches the game, so nothing stays held).
        if (down && engine::InputField::editing()) {
            engine::InputField::EditKey edit;
            // Repeats are let through here, so holding backspace keeps deleting. Keys without an
            // editing meaning are swallowed by the return below.
            if (EditKeyFromSdl(k.keysym.sym, edit)) engine::InputField::PressKey(edit);
            return;
        }
        Key key;
        if (KeyFromSdl(k.keysym.sym, key)) input_.SetKey(key, down);
    }

    void OnMouseMotion(const SDL_MouseMotionEvent& m) {
        if (m.which == SDL_TOUCH_MOUSEID) return;
        const engine::Vector2 p = ToScreen(static_cast<float>(m.x), static_cast<float>(m.y));
        engine::Input::SetMousePosition(p);
        // The UI hears of mouse movement only during a left-button drag, while the engine's mouse
        // position follows every move. Pointer 0 is the mouse; touches use 1 and up.
        if (mouseDown_) engine::EventSystem::Get().PointerMove(p, 0);
    }

    void OnMouseButton(const SDL_MouseButtonEvent& m) {
        if (m.which == SDL_TOUCH_MOUSEID) return;
        const bool down = m.type == SDL_MOUSEBUTTONDOWN;
        const engine::Vector2 p = ToScreen(static_cast<float>(m.x), static_cast<float>(m.y));
        engine::Input::SetMousePosition(p);
        // The left button is 0, the right is 1, and the middle and any extra buttons share 2. Only
        // the left one acts as a UI pointer.
        const int button = m.button == SDL_BUTTON_LEFT ? 0 : m.button == SDL_BUTTON_RIGHT ? 1 : 2;
        engine::Input::SetMouseButton(button, down);
        if (button != 0) return;
        auto& events = engine::EventSystem::Get();
        // mouseDown_ keeps presses and releases in pairs: a second press without a release, or a
        // release without a press, sends nothing to the UI.
        if (down && !mouseDown_) events.PointerDown(p, 0);
        if (!down && mouseDown_) events.PointerUp(p, 0);
        mouseDown_ = down;
    }

    void OnFinger(const SDL_TouchFingerEvent& f) {
        // SDL gives touches as fractions of the window from its top-left corner. In a 1000 by 500
        // window, (0.25, 0.2) becomes (250, 400) counted from the bottom-left.
        const engine::Vector2 p{f.x * painter_.width, (1 - f.y) * painter_.height};
        const int id = FingerId(f.fingerId, f.type == SDL_FINGERDOWN);
        // A move or a lift of a finger whose press was never seen has no pointer id and is
        // ignored.
        if (id < 0) return;
        auto& events = engine::EventSystem::Get();
        if (f.type == SDL_FINGERDOWN) events.PointerDown(p, id);
        if (f.type == SDL_FINGERMOTION) events.PointerMove(p, id);
        if (f.type == SDL_FINGERUP) {
            events.PointerUp(p, id);
            // The slot is freed only after PointerUp has been sent, as the id is open to the next
            // finger from then on.
            ReleaseFinger(f.fingerId);
        }
    }

    void OnPadRemoved(const SDL_ControllerDeviceEvent& d) {
        for (auto it = pads_.begin(); it != pads_.end(); ++it)
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == d.which) {
                SDL_GameControllerClose(*it);
                pads_.erase(it);
                // Clears the mapper so that nothing the removed controller was holding stays on.
                // The return is needed as well, since the erase has invalidated the iterator.
                input_.Clear();
                return;
            }
    }

    void OnPadAxis(const SDL_ControllerAxisEvent& a) {
        const float v = a.value / 32767.0f;
        if (a.axis == SDL_CONTROLLER_AXIS_LEFTX) input_.SetPadStickX(std::clamp(v, -1.0f, 1.0f));
        if (a.axis == SDL_CONTROLLER_AXIS_RIGHTX) {
            rightStickX_ = std::clamp(v, -1.0f, 1.0f);
            // The mapper takes both axes at once but SDL reports one at a time, so the other axis
            // comes from its last stored value. The triggers below work the same way.
            input_.SetPadRightStick(rightStickX_, rightStickY_);
        }
        if (a.axis == SDL_CONTROLLER_AXIS_RIGHTY) {
            rightStickY_ = std::clamp(v, -1.0f, 1.0f);
            input_.SetPadRightStick(rightStickX_, rightStickY_);
        }
        if (a.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) {
            leftTrigger_ = std::clamp(v, 0.0f, 1.0f);
            input_.SetPadTriggers(leftTrigger_, rightTrigger_);
        }
        if (a.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
            rightTrigger_ = std::clamp(v, 0.0f, 1.0f);
            input_.SetPadTriggers(leftTrigger_, rightTrigger_);
        }
    }

    // Pointer ids for touches: 1 and up, reused once a finger lifts.
    int FingerId(SDL_FingerID finger, bool down) {
        // A known finger keeps its slot, and the id is the slot's index plus 1. If fingers 1 and 2
        // are down and the first lifts, the next new touch gets id 1 while the other stays 2.
        for (size_t i = 0; i < fingers_.size(); ++i)
            if (fingers_[i] == finger) return static_cast<int>(i) + 1;
        if (!down) return -1;
        for (size_t i = 0; i < fingers_.size(); ++i)
            if (fingers_[i] == -1) {
                fingers_[i] = finger;
                return static_cast<int>(i) + 1;
            }
        fingers_.push_back(finger);
        return static_cast<int>(fingers_.size());
    }
    void ReleaseFinger(SDL_FingerID finger) {
        // The slot is marked free with -1 instead of being erased, because erasing would shift the
        // ids of fingers still down.
        for (auto& f : fingers_)
            if (f == finger) f = -1;
    }

    void ToggleFullscreen() {
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        UpdateSize();
    }

    // Sleeps what is left of the frame: to the frame rate the game asks for, or while it asks for
    // none to the display's refresh rate (60 when unknown), so that no scene, the loading screen
    // neither, spins faster than the screen shows.
    void Pace(double frameStart) {
        int fps = engine::Application::targetFrameRate();
        if (fps <= 0) fps = displayRate_;
        // Measured from the start of the frame, so the work and any wait for vertical sync count
        // towards it. At 60 frames a second, a frame that took 10 ms sleeps about 6.7 ms; one that
        // is already late does not sleep.
        const double wait = frameStart + 1.0 / fps - Now();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }

    bool WriteShot(const std::string& path) {
        auto tex = ReadBackBuffer(painter_.width, painter_.height);
        if (!tex || !WritePng(*tex, path)) {
            engine::Log::Error("The screenshot {0} could not be made", path);
            return false;
        }
        app::RunLog::Notice("screenshot written to {0}", path);
        return true;
    }

    // The run's own copy of the options; the figures inside are written through a pointer that
    // belongs to the caller.
    app::WindowOptions o_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool sdl_ = false;
    bool closed_ = false;
    bool mouseDown_ = false;
    bool textInput_ = true;                   // SDL starts with text input on
    std::vector<SDL_Keycode> keysToRelease_;  // a script's key strokes, let go at the next frame
    float scaleX_ = 1, scaleY_ = 1;
    float leftTrigger_ = 0, rightTrigger_ = 0;
    float rightStickX_ = 0, rightStickY_ = 0;
    double stepSeconds = 0;
    int frames_ = 0;
    double slowest_ = 0;
    double lastFrame_ = 0;
    double figuresWall_ = 0, figuresCpu_ = 0;  // at the end of the first frame
    int displayRate_ = 60;                     // frames a second when the game asks for no rate
    // Real time in seconds of each frame after the first, in order of running; Run sorts a copy
    // for the median.
    std::vector<double> frameTimes_;
    std::vector<SDL_GameController*> pads_;
    std::string tiltSource_;
    // Indexed by pointer id minus 1, with -1 marking a free slot. It grows to the largest number
    // of simultaneous touches and never shrinks.
    std::vector<SDL_FingerID> fingers_;
    InputMapper input_;
    Painter painter_;
    AudioOutput audio_;
};

}  // namespace

}  // namespace window

namespace app {

int RunWindow(const WindowOptions& options) {
    window::WindowRun run(options);
    return run.Run();
}

// Returns 2 when the script or the first scene cannot be loaded; otherwise the result comes from
// the script or from the window run. The engine lives in this function, so it outlasts the window
// that borrows it.
int RunWindowed(const Options& o) {
    std::vector<std::string> script;
    if (!o.script.empty() && !LoadScript(o, script)) return 2;
    engine::Engine engine(MakeEngineOptions(o, false));
    if (QuitSignalReceived()) engine::Application::Quit();  // one that came while starting
    // Sets the size before any scene loads, with the same minimum of 64 as the window, so scenes
    // do not start with an unset resolution. Opening the window corrects it to the real pixels.
    engine::Screen::SetResolution(std::max(o.width, 64), std::max(o.height, 64));
    scenes::RegisterAll();
    WindowOptions w;
    w.width = o.width;
    w.height = o.height;
    w.fullscreen = o.fullscreen;
    // With a script the screenshot option is not passed on, because it would put the window into
    // screenshot mode; the script takes its pictures through the host instead.
    w.screenshot = o.script.empty() ? o.screenshot : std::string();
    w.frames = o.frames;
    if (!o.script.empty()) {
        // A script gets the same scripted service stand-ins as headless, so it runs alike in both.
        engine::SdkMode::ForceLocal(false);
        ScriptRunner runner(script);
        int rc = 0;
        if (!StartScript(o, runner, rc)) return rc;
        // Holds the runner by reference, which is fine because RunWindow calls it and returns
        // before the runner leaves this block. The host is set first, as Run steps the game
        // through it.
        w.script = [&runner](const ScriptHost& host) {
            runner.SetHost(host);
            runner.Run();
        };
        rc = RunWindow(w);
        // Takes the override back once the window is done, before either of the returns below.
        engine::SdkMode::ForceLocal(std::nullopt);
        // Without a window the script never ran, so its result would mean nothing; the caller gets
        // the no-window code instead.
        if (rc == kNoWindow) return rc;
        return FinishScript(o, runner.result());
    }
    const char* demo = std::getenv("LANEWEAVER_DEMO");
    // The demo scene is used when the variable is set to something other than "0", and also when
    // no scene is registered at all, so that there is always something to show.
    if ((demo && *demo && std::string(demo) != "0") ||
        engine::SceneManager::sceneCountInBuildSettings() == 0) {
        window::RegisterDemoScene(0);
        engine::SceneManager::LoadSceneNow(window::kDemoSceneName);
    } else {
        if (!scenes::LoadFirstScene(o.scene)) return 2;
    }
    return RunWindow(w);
}

}  // namespace app
