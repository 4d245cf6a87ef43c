// A static panel of the hub: its designer node built directly from the file, and its "Board/backBtn",
// which closes it, with the click or without. It leaves the banner ad alone.
#pragma once

#include <string>

#include "engine/ui/Widget.h"
#include "screens/HubPopup.h"

class HubPanel : public HubPopup {
public:
    // Builds the file and binds "Board/backBtn".
    bool init() override;
    void backBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);

protected:
    HubPanel(std::string file, int zOrder, std::string name, bool clicks)
        : HubPopup(std::move(name), zOrder, false), file(std::move(file)), clicks(clicks) {}

private:
    std::string file;
    bool clicks;
};
