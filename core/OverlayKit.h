// Small shared steps of the game's overlays and dialogs, in the battle and on the front-end screens:
// finding and adding children of the running scene, showing a designer node at the centre, playing a
// designer clip once and removing a node after its "out" clip, the banner ad, setting texts by name, the
// alert box, and stopping the battle under an overlay. Opening a scene is the screens' own call. The
// overlays' common shape over these steps is core/Overlay.h.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace eng {
class Node;
class Timeline;
}  // namespace eng

class OverlayKit {
public:
    // The running scene's direct child of that name; none without a running scene.
    static eng::Node* sceneChild(const std::string& name);
    // Adds the node to the running scene under the name at the z-order; false without a running scene.
    static bool addToScene(eng::Node* node, int zOrder, const std::string& name);
    // Detaches the node from any parent, places it at the visible centre and adds it to the owner at
    // z-order 1. Returns the node (none stays none).
    static eng::Node* showCentred(eng::Node* owner, eng::Node* node);
    // The designer file's node from the node cache shown under the owner as showCentred does, its timeline
    // (the node's user object) written through `clips` when given; the node's child "Board", or none.
    static eng::Node* showBoard(eng::Node* owner, const std::string& file, eng::Timeline** clips);
    // Plays the named clip once from its first to its last frame; its length in seconds,
    // (last - first) / 60, or 0 when there is no such clip.
    static float playOnce(eng::Timeline* timeline, const std::string& clip);
    // Plays "out" once and removes the node from its parent, with clean-up, after the clip's length.
    static void outAndRemove(eng::Node* node, eng::Timeline* timeline);
    // Shows or hides the banner ad.
    static void banner(bool visible);
    // The timeline a node from the node cache carries as its user object, or none.
    static eng::Timeline* timelineOf(eng::Node* node);
    // The alert box "cos/node_alert.csb" under the parent (child "alertNode" at z 10, made on first use and
    // reused), centred, its panel sized to the text, playing "in" on a fresh timeline.
    static void showAlert(eng::Node* parent, const std::string& text);
    // Sets the text of the named direct child when it is a text widget.
    static void setText(eng::Node* parent, const std::string& child, const std::string& text);
    // "%d" of the value.
    static std::string number(int value);
    // Stops the battle controller ("MainGame" under "LayerGamePlay" in the running scene): its per-frame
    // update and every action of its subtree, so that nothing of the old battle runs while the scene is
    // being replaced (no node goes back to a pool that a new battle already uses).
    static void stopBattle();
    // A way out of an end screen, on the end of a touch and only once (`leaving` remembers it): the click
    // sound, the battle stopped, the next scene opened, then an interstitial ad. False when ignored.
    static bool leaveBattle(eng::ui::TouchEventType type, bool& leaving,
                            const std::function<void()>& openNext);
    // Attaches target->handler to the button named `name` under the parent; the button, or none.
    template <class T>
    static eng::ui::Widget* attach(eng::Node* parent, const std::string& name, T* target,
                                   void (T::*handler)(eng::Ref*, eng::ui::TouchEventType)) {
        auto* button = parent ? dynamic_cast<eng::ui::Widget*>(parent->getChildByName(name)) : nullptr;
        if (button) {
            button->addTouchEventListener([target, handler](eng::Ref* sender, eng::ui::TouchEventType type) {
                (target->*handler)(sender, type);
            });
        }
        return button;
    }
    // The click sound.
    static void click();
};
