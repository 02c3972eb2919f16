// The centre of the engine. It holds the view and the running scene, and changes scenes between
// frames. The platform feeds it time and input, and asks it when to paint.
#pragma once

#include <memory>
#include <optional>

#include "engine/assets.h"
#include "engine/scene.h"
#include "engine/view.h"

namespace wordsearch {

class Controller {
public:
    /// There is one controller at a time; nodes and screens reach it through instance().
    explicit Controller(Assets& assets);
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;
    ~Controller();
    static Controller& instance();

    Assets& assets() { return assets_; }
    View* view() { return view_ ? &*view_ : nullptr; }
    void setView(View view) { view_ = std::move(view); }
    Size designSize() const { return view_.value().designSize; }
    Duration frameInterval() const { return frameInterval_; }
    void setFrameInterval(Duration interval) { frameInterval_ = interval; }

    // For the game.

    void runScene(std::unique_ptr<Scene> first) { scene_ = std::move(first); }
    void replaceScene(std::unique_ptr<Scene> next) { fadeToScene(std::move(next), {}); }
    /// Through black, taking no input meanwhile.
    void fadeToScene(std::unique_ptr<Scene> next, Duration duration);
    const Scene& runningScene() const { return *scene_; }
    void end() { ended_ = true; }
    /// While the frame loop is stopped no time passes and nothing is painted.
    void stopFrameLoop() { stopped_ = true; }
    void startFrameLoop();

    // For the platform. Touches are in pixels from the frame's top left.

    void touchBegan(TouchId id, Point pixel);
    void touchMoved(TouchId id, Point pixel);
    void touchEnded(TouchId id, Point pixel);
    void keyReleased();
    void resize(Size frameSize);

    /// Lets time pass, and carries out a change of scene that is due.
    void advance(Duration elapsed);
    /// How long nothing will happen without input: zero while something moves, none if for ever.
    std::optional<Duration> restTime() const;
    bool needsPaint() const;
    void paint(Canvas& canvas);
    bool ended() const { return ended_; }

private:
    struct SceneChange {
        std::unique_ptr<Scene> next;
        Duration fade;
        Duration elapsed{};
        Shown shown = Shown::Never;
    };

    bool takesInput() const;
    Point toDesign(Point pixel) const { return view_.value().designToFrame().undo(pixel); }

    Assets& assets_;
    std::optional<View> view_;
    Duration frameInterval_{};
    std::unique_ptr<Scene> scene_ = std::make_unique<Scene>();
    std::optional<SceneChange> change_;
    bool pictureStale_ = true;
    bool stopped_ = false;
    bool ended_ = false;
};

}  // namespace wordsearch
