// A static panel of the hub: its designer node built directly from the file, and its "Board/backBtn",
// which closes it, with the click or without. It leaves the banner ad alone.
#pragma once

#include <string>

#include "core/Overlay.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

class HubPanel : public Overlay<eng::Layer> {
public:
    // Builds the file and binds "Board/backBtn".
    bool init() override;
    // Adds the panel to the running scene at its z-order under its name.
    void addToCurrentScene();
    // Removes the panel with clean-up.
    void removeThis();
    void backBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);

protected:
    HubPanel(std::string file, const OverlayPlace& place, bool clicks)
        : Overlay(place), file(std::move(file)), clicks(clicks) {}

private:
    std::string file;
    bool clicks;
};
