/*
 * Flattens the tree into a list in draw order for each touch, key, update and frame, and walks
 * that list. Input and time go only to nodes still live when their turn comes, since an earlier
 * handler may have paused or detached them. A claim made in beginTouch() ties a touch's later
 * points to one node.
 */
#include "engine/scene.h"

#include <algorithm>

#include "engine/canvas.h"

namespace wordsearch {
namespace {

// Lists a parent before its whole subtree, so a later sibling covers all of an earlier one's
// descendants.
void collectDescendants(const Node& parent, std::vector<Node*>& nodes) {
    for (const auto& child : parent.children()) {
        nodes.push_back(child.get());
        collectDescendants(*child, nodes);
    }
}

}  // namespace

std::vector<Node*> Scene::nodesInDrawOrder() const {
    std::vector<Node*> nodes;
    collectDescendants(*this, nodes);
    return nodes;
}

void Scene::beginTouch(TouchId id, Point point) {
    // A reused id loses its old claim even when no node takes the new touch.
    claims_.erase(id);
    std::vector<Node*> nodes = nodesInDrawOrder();
    // The node drawn last is asked first.
    std::ranges::reverse(nodes);
    for (Node* node : nodes) {
        if (isLive(*node) && node->touchBegan(node->toDesign().undo(point))) {
            claims_[id] = node;
            return;
        }
    }
}

void Scene::moveTouch(TouchId id, Point point) {
    const auto claim = claims_.find(id);
    if (claim == claims_.end()) return;
    Node& node = *claim->second;
    if (isLive(node)) node.touchMoved(node.toDesign().undo(point));
}

void Scene::endTouch(TouchId id, Point point) {
    // The claim ends before the handler runs, and also when the node is no longer live.
    const auto claim = claims_.extract(id);
    if (claim.empty()) return;
    Node& node = *claim.mapped();
    if (isLive(node)) node.touchEnded(node.toDesign().undo(point));
}

void Scene::releaseKey() {
    for (Node* node : nodesInDrawOrder()) {
        if (isLive(*node)) node->keyReleased();
    }
}

void Scene::update(Duration elapsed) {
    for (Node* node : nodesInDrawOrder()) {
        // The first update after a node's first paint only turns OnThisFrame into Yes; the next
        // one is the first to advance it.
        if (countsTime(node->shown_) && isLive(*node)) node->advance(elapsed);
    }
    // This reads the claimed nodes, so it must come before removed_ frees those it owns.
    std::erase_if(claims_, [this](const auto& claim) { return !isLive(*claim.second); });
    removed_.clear();
}

std::optional<Duration> Scene::restTime() const {
    std::optional<Duration> rest;
    for (const Node* node : nodesInDrawOrder()) {
        if (node->paused_) continue;
        if (node->move_) return Duration::zero();
        // Tickers with 300 and 200 left give 200.
        if (node->ticker_)
            rest = std::min(node->ticker_->remaining, rest.value_or(Duration::max()));
    }
    return rest;
}

void Scene::paint(Canvas& canvas) {
    for (Node* node : nodesInDrawOrder()) {
        canvas.setTransform(node->toDesign());
        node->draw(canvas);
        if (node->shown_ == Shown::Never) node->shown_ = Shown::OnThisFrame;
    }
    changed_ = false;
}

}  // namespace wordsearch
