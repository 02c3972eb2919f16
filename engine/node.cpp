/*
 * Keeps a tree in which parents own their children, sorted by z, and carries each node's move and
 * then its ticks forward as time is fed in. Changes climb the parent links to flag the scene, if
 * there is one. Points climb the same way, through a node's own transform before its parent's.
 */
#include "engine/node.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene.h"

namespace wordsearch {

void Node::adopt(std::unique_ptr<Node> child, int z) {
    if (!child) throw std::invalid_argument("a node was given a null child");
    child->parent_ = this;
    child->z_ = z;
    // Lands after children of equal z: adding 1 to 0, 1, 2 puts it just before the 2.
    const auto above = std::ranges::upper_bound(children_, z, {}, &Node::z_);
    children_.insert(above, std::move(child));
    markChanged();
}

void Node::removeChildByTag(int tag) {
    const auto found = std::ranges::find(children_, tag, &Node::tag_);
    if (found == children_.end()) return;

    // Taken out first, since erasing the slot would otherwise destroy the node.
    std::unique_ptr<Node> child = std::move(*found);
    children_.erase(found);
    child->parent_ = nullptr;
    markChanged();
    // Kept until the next frame: one of its handlers may be running right now.
    if (Scene* scene = owningScene()) scene->removed_.push_back(std::move(child));
}

void Node::setPosition(Point position) {
    if (std::exchange(position_, position) != position) markChanged();
}

void Node::setAnchorPoint(Point anchor) {
    anchor_ = anchor;
    markChanged();
}

void Node::setScale(float x, float y) {
    scale_ = {x, y};
    markChanged();
}

void Node::setSize(Size size) {
    size_ = size;
    markChanged();
}

Rect Node::boundingBox() const {
    return {toParent().shift, {size_.width * scale_.x, size_.height * scale_.y}};
}

void Node::schedule(Duration interval, std::function<void()> tick) {
    // With a zero interval, the loop in advance would not run out by itself.
    if (interval <= Duration::zero()) {
        throw std::invalid_argument("a tick's interval must be longer than no time at all");
    }
    ticker_ = Ticker{interval, interval, std::move(tick)};
}

void Node::moveTo(Point target, Duration duration) {
    // Starts from the current position and replaces any move under way.
    move_ = Move{{position_, target}, duration, Duration::zero()};
}

void Node::markChanged() {
    if (Scene* scene = owningScene()) scene->changed_ = true;
}

Scene* Node::owningScene() {
    return parent_ ? parent_->owningScene() : nullptr;
}

Transform Node::toParent() const {
    // At width 100, scale 2 and anchor 0.5, position 300 gives a shift of 200.
    const Point anchor{anchor_.x * size_.width * scale_.x, anchor_.y * size_.height * scale_.y};
    return {scale_, position_ - anchor};
}

Transform Node::toDesign() const {
    return parent_ ? toParent().then(parent_->toDesign()) : toParent();
}

void Node::advance(Duration elapsed) {
    if (move_) {
        move_->elapsed += elapsed;
        const auto [from, to] = move_->path;
        const float done = progress(move_->elapsed, move_->duration);
        setPosition(from * (1 - done) + to * done);
        if (move_->elapsed >= move_->duration) move_.reset();
    }
    if (ticker_) {
        // What a late frame overshoots comes off the next interval, so the ticks keep time.
        ticker_->remaining -= elapsed;
        // With 100 ms left of a 100 ms interval, a 250 ms frame ticks twice and leaves 50 ms. The
        // interval is added before the tick, so one that schedules anew keeps its full wait.
        while (!paused_ && ticker_->remaining <= Duration::zero()) {
            ticker_->remaining += ticker_->interval;
            // A tick may schedule its own node anew, which replaces the function being called.
            const std::function<void()> tick = ticker_->tick;
            tick();
        }
    }
}

}  // namespace wordsearch
