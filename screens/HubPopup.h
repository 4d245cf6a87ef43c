// An overlay layer of the hub: it joins the running scene under its name at its z-order, shows the banner
// ad while it is open (when it is one that does) and hides it again as it goes.
#pragma once

#include <string>

#include "engine/scene/Layer.h"

class HubPopup : public eng::Layer {
public:
    // Shows the banner ad when the pop-up is one that does.
    void onEnter() override;
    // Adds it to the running scene at its z-order under its name.
    void addToCurrentScene();
    // Hides the banner ad (when it showed it) and removes the pop-up with clean-up.
    void removeThis();

protected:
    HubPopup(std::string name, int zOrder, bool banner)
        : popupName(std::move(name)), popupZOrder(zOrder), showsBanner(banner) {}
    // Shows the designer node at the visible centre as the child at z-order 1; its "Board", or none.
    eng::Node* showBoard(eng::Node* layout);

private:
    std::string popupName;
    int popupZOrder;
    bool showsBanner;
};
