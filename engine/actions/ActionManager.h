// Steps the running actions of every node once per frame.
#pragma once

#include <cstddef>
#include <functional>
#include <unordered_set>
#include <vector>

namespace eng {

class Action;
class Node;

// Actions step in the order they were added, across all nodes. An action added during a step (by a callback
// or another action) does not step in that frame: it first advances in the next one. An action removed
// during a step does not step any more, and neither does the rest of a node that is cleaned up meanwhile.
// A paused target (a node off stage, see Node) keeps its actions without stepping them. The manager retains
// the actions it holds and not their nodes: a node removes its actions when it dies.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target (startWithTarget) and holds it. `paused` pauses the target.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();

    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;
    // Calls `visit` with each action held and its target, in the order they were added: a look that
    // changes nothing (whether what is shown still moves on by itself).
    void forEachAction(const std::function<void(const Action& action, const Node& target)>& visit) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    // Forgets a dying node: removes its actions and its paused mark.
    void forgetTarget(Node* target);

    void update(float dt);

private:
    struct Entry {
        Action* action;  // retained; null once removed
        Node* target;
    };
    enum class Removal { FirstMatch, EveryMatch };
    void removeAt(std::size_t index);
    // Removes the held actions whose entry matches, as one loop over the entries.
    template <class Match>
    void removeWhere(Removal removal, Match match);
    // Erases removed entries once no loop over them is running.
    void compactIfIdle();

    std::vector<Entry> _entries;
    std::unordered_set<const Node*> _paused;
    int _busy = 0;  // nesting of loops over _entries
};

}  // namespace eng
