// A node of the scene tree: it has a place, owns its children, and may tick, move and take input.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/geometry.h"

namespace wordsearch {

class Canvas;
class Scene;

/// Time runs for what a frame shows only once that frame is on the screen, so that neither the
/// wait for a screen's first frame nor that frame's own making is charged to its ticks and moves.
enum class Shown { Never, OnThisFrame, Yes };

/// Called once for each span of time that passes: answers whether it counts, and moves on from
/// the frame that first showed the thing. What passes while that frame is being made does not.
inline bool countsTime(Shown& shown) {
    const bool counts = shown == Shown::Yes;
    if (shown == Shown::OnThisFrame) shown = Shown::Yes;
    return counts;
}

class Node {
public:
    Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node() = default;

    /// Children are drawn above their parent: by z, then in the order they were added.
    template <class Child>
    Child& addChild(std::unique_ptr<Child> child, int z = 0) {
        Child* added = child.get();
        adopt(std::move(child), z);
        return *added;
    }
    /// Does nothing when no child carries the tag.
    void removeChildByTag(int tag);
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    void setTag(int tag) { tag_ = tag; }

    /// Where the anchor point lies in the parent.
    Point position() const { return position_; }
    void setPosition(Point position);
    /// In fractions of the node's own size; it may lie outside the node.
    void setAnchorPoint(Point anchor);
    void setScale(float x, float y);
    Size size() const { return size_; }
    /// In the parent's coordinates.
    Rect boundingBox() const;

    /// Calls `tick` once an `interval`, counted from when the node is first shown, in place of any
    /// tick scheduled before. Throws std::invalid_argument for an interval that is not positive.
    void schedule(Duration interval, std::function<void()> tick);
    /// Travels to `target` in a straight line at even speed, from when the node is first shown.
    void moveTo(Point target, Duration duration);
    /// Stops this node's tick, move and input for good, and none of its children's.
    void pause() { paused_ = true; }

protected:
    void setSize(Size size);
    /// Asks for a new frame.
    void markChanged();

    virtual void draw(Canvas& /*canvas*/) const {}

    /// Touches come in the node's own coordinates. Answering true claims the touch: its moves and
    /// its end then come to this node alone.
    virtual bool touchBegan(Point /*point*/) { return false; }
    virtual void touchMoved(Point /*point*/) {}
    virtual void touchEnded(Point /*point*/) {}
    virtual void keyReleased() {}

private:
    friend class Scene;

    struct Ticker {
        Duration interval;
        Duration remaining;
        std::function<void()> tick;
    };
    struct Move {
        Segment path;
        Duration duration;
        Duration elapsed;
    };

    void adopt(std::unique_ptr<Node> child, int z);
    /// The scene at the root of this node's tree, if there is one.
    virtual Scene* owningScene();
    Transform toParent() const;
    Transform toDesign() const;
    void advance(Duration elapsed);

    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    int z_ = 0;
    std::optional<int> tag_;

    Point position_;
    Point anchor_;
    Point scale_{1, 1};
    Size size_;

    bool paused_ = false;
    Shown shown_ = Shown::Never;
    std::optional<Ticker> ticker_;
    std::optional<Move> move_;
};

/// A node that holds the whole content of a screen.
class Layer : public Node {
public:
    /// The second phase of making a layer: builds its content, with overrides in effect.
    virtual void init() = 0;
};

}  // namespace wordsearch
