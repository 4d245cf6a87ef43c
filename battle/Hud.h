// The battle's heads-up display and scoreboard: health, bullets, coins, pause button, the goal icons (the
// stay-alive clock, the people countdowns, the kill goals) and the battle's counters.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/RefContainers.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

namespace eng {
class EventCustom;
class EventListenerCustom;
class Sprite;
namespace ui {
class LoadingBar;
class Text;
}  // namespace ui
}  // namespace eng

class Level;

// The HUD clocks' frame counter 0 ... 3 (one clock step every fourth call). Reset by the HUD's init.
extern int updateHudType;

class Hud : public eng::Node {
public:
    static Hud* create();
    ~Hud() override;
    bool init() override;
    // The clocks: every fourth call, +1/15 s battle time, the stay-alive countdown and the people timers.
    // The frame time is not used.
    void update(float dt) override;

    void setMission(Level* level);
    void loadData();
    void setNumberBullet(int n);
    void plusBullet(int n);
    void reduceBullet(int n);
    void setHp(float hp, float maxHp);
    void setCoin(int n);
    void plusCoin(int n);
    void plusEnemy(int n);
    void plusEnemyType(int type, int n);
    void setOtherOption(const std::string& key, int n);
    void addOtherOption(const std::string& key, int n);
    void completeSavePeople(int index);
    // Takes people icon i and its timer out (a people house the street could not build); the later icons
    // move up one place in the list.
    void dropPeople(int index);
    bool isHavePeopleDead() const;
    bool isSavedAllPeople() const;
    bool isCompleteKillEnemy() const;
    void pauseBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType event);
    void tutShowTargetEvent(eng::EventCustom* event);
    void setPlayerImage(const std::string& name);

    // The battle's counts (time, houses entered, kills, coins, bullets, items), the goals' targets and the
    // HUD's texts, bars and icons; read directly by the battle and the end screens.
    float elapsedTime = 0;
    int housesEntered = 0;
    int hitKills = 0;
    int meleeKills = 0;
    bool ended = false;
    eng::ui::Text* bulletText = nullptr;
    eng::ui::Text* coinText = nullptr;
    eng::ui::Text* timeText = nullptr;
    eng::ui::LoadingBar* hpBar = nullptr;
    eng::Node* bulletImage = nullptr;
    eng::Sprite* playerImage = nullptr;
    eng::Node* coinImage = nullptr;
    int killCount = 0;
    int killTarget = 0;
    std::map<int, int> killsByType;
    std::map<int, int> killTargetByType;
    eng::Node* root = nullptr;
    int coins = 0;
    int bullets = 0;
    int levelId = 0;
    float stayAliveLeft = -1;
    std::map<std::string, int> items;
    std::vector<float> peopleTimers;
    eng::Vector<eng::Node*> peopleIcons;
    std::map<int, eng::Node*> typeIcons;  // children of the HUD
    eng::Node* allZombiesIcon = nullptr;
    Level* level = nullptr;  // not owned

protected:
    Hud() = default;

private:
    eng::Node* addGoalIcon(const std::string& file, int index);
    static void showCount(eng::Node* icon, int count, int target);
    eng::RefPtr<eng::EventListenerCustom> tutListener;
};
