// The root of a node tree. It hands time, input and the canvas to its nodes in the right order.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/node.h"

namespace wordsearch {

/// Tells one finger from the others that are down.
using TouchId = long long;

class Scene final : public Node {
public:
    /// Offers the touch to the nodes from the topmost down. Points are in design coordinates.
    void beginTouch(TouchId id, Point point);
    void moveTouch(TouchId id, Point point);
    void endTouch(TouchId id, Point point);
    void releaseKey();

    void update(Duration elapsed);
    /// How long the scene can be left alone: zero while something moves, none if for ever.
    std::optional<Duration> restTime() const;

    bool changed() const { return changed_; }
    void paint(Canvas& canvas);

private:
    friend class Node;

    Scene* owningScene() override { return this; }
    bool isLive(Node& node) { return !node.paused_ && node.owningScene() == this; }
    /// A copy, so that handlers may add and remove nodes while it is walked.
    std::vector<Node*> nodesInDrawOrder() const;

    std::map<TouchId, Node*> claims_;
    std::vector<std::unique_ptr<Node>> removed_;
    bool changed_ = true;
};

}  // namespace wordsearch
