// The dialogue box at the bottom of the screen: given a list of conversation keys it shows the first
// record that may be shown, and steps through the rest as the player taps the box or presses one of the
// record's buttons. Buttons pay coins, bullets, money, items or weapon unlocks. A "tutorial_info" record is
// not shown: it sends the custom event named by its key and the box goes on at once.
#pragma once

#include <string>
#include <vector>

#include "engine/base/RefContainers.h"
#include "engine/base/Value.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

namespace eng {
class EventListenerTouchOneByOne;
class Touch;
class Event;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace eng

class DataConversationDefault;
class MainGame;

// Two modes. In a battle (`game` set) records qualify only when their conditions hold against the HUD's
// item counters, buttons pay into the HUD, and the box's visibility follows `showing` at the start of each
// frame (visiableNode). On the level map (`game` none) conditions are not looked at, coins, bullets and
// money go straight into the saved progress, and the box shows and hides at once.
//
// The record being shown is retained by the box, so that a reload of the conversation file while it is
// shown leaves it valid. A record without "keep" is shown once per loading of the file.
class NodeConversation : public eng::Node {
public:
    static NodeConversation* create();
    bool init() override;
    ~NodeConversation() override;

    void setInfoConversation(const std::vector<std::string>& keys);
    void loadInfo();
    void nextConversation();
    void addIcon();
    void addButton();
    void btnCallBack(eng::Ref* sender, eng::ui::TouchEventType event);
    void matchButton(const std::vector<std::pair<std::string, eng::Value>>& properties);
    void visiableNode();
    bool onTouchBegan(eng::Touch* touch, eng::Event* event);

    // Whether the record may be shown now: it exists, it has not been shown, and in a battle its
    // conditions hold.
    bool qualifies(DataConversationDefault* record) const;
    // One condition against the HUD's counter of the name (0 when not counted).
    static bool conditionHolds(int counter, const std::string& op, int value);
    DataConversationDefault* currentRecord() const { return current.get(); }
    std::size_t currentIndex() const { return index; }

    // ---- fields ----
    eng::Node* layoutNode = nullptr;
    eng::ui::Text* avatarText = nullptr;  // "textHaveAvatar"
    eng::ui::Text* plainText = nullptr;   // "textNoHaveAvatar"
    eng::Node* avatarHolder = nullptr;    // "avatarNode"
    eng::ui::Button* buttonTemplate = nullptr;
    eng::Node* buttonBoard = nullptr;  // "boardButton"
    std::vector<std::string> keys;
    std::size_t index = 0;
    MainGame* game = nullptr;
    bool showing = false;

protected:
    NodeConversation() = default;

private:
    // The first qualifying record from `index` on becomes current (index moves to it); none otherwise.
    void findFrom(std::size_t start);
    void close();
    void giveBackAvatar();
    eng::RefPtr<DataConversationDefault> current;
    eng::RefPtr<eng::EventListenerTouchOneByOne> touchListener;
};
