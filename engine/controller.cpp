/*
 * Drives the running scene with time, input and painting, and holds a pending change of scene
 * beside it. While a change is pending, the old scene gets neither updates nor input, and
 * advance() makes the swap once the fade has run its length.
 */
#include "engine/controller.h"

#include <cmath>
#include <stdexcept>

#include "engine/canvas.h"

namespace wordsearch {
namespace {

Controller* current = nullptr;

}  // namespace

Controller::Controller(Assets& assets) : assets_(assets) {
    // Throws before registering, so a failed second controller leaves the first in place.
    if (current) throw std::logic_error("there is a controller already");
    current = this;
}

Controller::~Controller() {
    current = nullptr;
}

Controller& Controller::instance() {
    if (!current) throw std::logic_error("there is no controller");
    return *current;
}

void Controller::fadeToScene(std::unique_ptr<Scene> next, Duration duration) {
    // Swapped between frames: the handler that asked is still running on the old scene.
    change_ = SceneChange{std::move(next), duration};
}

void Controller::startFrameLoop() {
    stopped_ = false;
    // Nothing was painted while the loop stood still, so a fresh frame is due.
    pictureStale_ = true;
}

bool Controller::takesInput() const {
    return !ended_ && !change_;
}

void Controller::touchBegan(TouchId id, Point pixel) {
    if (takesInput()) scene_->beginTouch(id, toDesign(pixel));
}

void Controller::touchMoved(TouchId id, Point pixel) {
    if (takesInput()) scene_->moveTouch(id, toDesign(pixel));
}

void Controller::touchEnded(TouchId id, Point pixel) {
    if (takesInput()) scene_->endTouch(id, toDesign(pixel));
}

void Controller::keyReleased() {
    if (takesInput()) scene_->releaseKey();
}

void Controller::resize(Size frameSize) {
    view_.value().frameSize = frameSize;
    pictureStale_ = true;
}

void Controller::advance(Duration elapsed) {
    if (stopped_) return;
    if (!change_) {
        scene_->update(elapsed);
        return;
    }
    pictureStale_ = true;
    if (countsTime(change_->shown)) change_->elapsed += elapsed;
    if (change_->elapsed >= change_->fade) {
        // The old scene is destroyed here, when none of its handlers is running. A zero fade
        // reaches this on the next advance().
        scene_ = std::move(change_->next);
        change_.reset();
    }
}

std::optional<Duration> Controller::restTime() const {
    if (stopped_) return std::nullopt;
    return change_ || needsPaint() ? Duration::zero() : scene_->restTime();
}

bool Controller::needsPaint() const {
    return !stopped_ && (pictureStale_ || scene_->changed());
}

void Controller::paint(Canvas& canvas) {
    pictureStale_ = false;
    if (!change_) {
        scene_->paint(canvas);
        return;
    }
    // The old scene darkens through the first half of a fade, the new one brightens after it.
    if (change_->shown == Shown::Never) change_->shown = Shown::OnThisFrame;
    const float done = progress(change_->elapsed, change_->fade);
    (done < 0.5F ? scene_ : change_->next)->paint(canvas);
    // At a quarter of the fade the old scene is dimmed by 0.5, at half the new one is fully black,
    // and at three quarters it is back to 0.5.
    canvas.dim(1 - std::abs(2 * done - 1));
}

}  // namespace wordsearch
