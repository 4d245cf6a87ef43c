// The one shape of the game's overlays: the pop-ups, pickers and dialogs of the front end and the battle's
// pause and end screens. An overlay is a direct child of the running scene, named after its class, at a
// fixed z-order, and is found there by that name; it may show the banner ad while it is open; it leaves at
// once or after its "out" clip. Base is the engine class it is built on, eng::Node or eng::Layer.
//
// The overlay's own calls (addToCurrentScene, removeThis, have, current, in, out) are one-liners over the
// steps below; its onEnter calls showBanner() where the banner comes among its other steps.
#pragma once

#include <string>

#include "core/OverlayKit.h"

namespace eng {
class Timeline;
}

// Where an overlay stands and whether it shows the banner ad while it is open.
struct OverlayPlace {
    const char* name;  // its child name in the running scene: its class name
    int zOrder;
    bool banner;
};

template <class Base>
class Overlay : public Base {
public:
    // Whether the running scene has a child of that name.
    static bool inScene(const char* name) { return OverlayKit::sceneChild(name) != nullptr; }
    // The running scene's child of that name as a T, or none.
    template <class T>
    static T* fromScene(const char* name) {
        return dynamic_cast<T*>(OverlayKit::sceneChild(name));
    }

protected:
    explicit Overlay(const OverlayPlace& place) : overlayPlace(place) {}

    // Adds the overlay to the running scene under its name at its z-order; nothing without a running scene.
    void joinScene() { OverlayKit::addToScene(this, overlayPlace.zOrder, overlayPlace.name); }
    // The designer node at the visible centre as the overlay's child at z-order 1; the node (none stays
    // none).
    eng::Node* showLayout(eng::Node* layout) { return OverlayKit::showCentred(this, layout); }
    // The designer file's node from the node cache shown so, its timeline through `clips` when given; the
    // node's "Board", or none.
    eng::Node* showBoard(const std::string& file, eng::Timeline** clips = nullptr) {
        return OverlayKit::showBoard(this, file, clips);
    }
    // The banner ad shown or hidden, when the overlay is one that shows it.
    void showBanner() {
        if (overlayPlace.banner) OverlayKit::banner(true);
    }
    void hideBanner() {
        if (overlayPlace.banner) OverlayKit::banner(false);
    }
    // Hides the banner and removes the overlay from its parent with clean-up, now.
    void leaveNow() {
        hideBanner();
        this->removeFromParentAndCleanup(true);
    }
    // Hides the banner, plays "out" on the timeline and removes the overlay once the clip's length has
    // passed. Only the first call queues the removal; a later one, while the clip plays, hides the banner
    // again and nothing more.
    void leaveAfterOut(eng::Timeline* timeline) {
        hideBanner();
        if (overlayLeaving) return;
        overlayLeaving = true;
        OverlayKit::outAndRemove(this, timeline);
    }
    // Whether leaveAfterOut has been called.
    bool isLeaving() const { return overlayLeaving; }

private:
    OverlayPlace overlayPlace;
    bool overlayLeaving = false;
};
