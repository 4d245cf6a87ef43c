// The mission vocabulary and the bodies of the mission rows and lists.
#include "battle/Missions.h"

#include <cstdio>
#include <cstring>

#include "battle/Enemy.h"
#include "battle/HouseMission.h"
#include "battle/Hud.h"
#include "battle/Level.h"
#include "battle/MainGame.h"
#include "battle/Player.h"
#include "battle/Villager.h"
#include "core/MyData.h"
#include "core/SaveLoadData.h"
#include "core/Sound.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/ui/NodeCloner.h"
#include "engine/ui/Text.h"

// The letters are also the keys of the saved reward flags, so changing one would cut players off
// from rewards already stored.
const char* const Missions::kMainKey = "a";
// The order here is the order of the rows in buildList. A new letter also needs its case in goal,
// optionalText and isMet.
const char* const Missions::kOptionalKeys[8] = {"s", "d", "f", "g", "h", "j", "k", "l"};

namespace {

// Zombie types looked at for a per-type kill goal.
const int kLastGoalType = 49;

// The format must hold exactly one %d, with a literal percent sign written as %%. Text beyond 127
// characters is cut off.
std::string format1(const char* format, int value) {
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Percent of a maximum, computed in floating point and truncated toward zero.
int percentOf(float value, float maximum) {
    // Written as a negation so that a maximum that is not a number is caught too, along with zero
    // and negative ones. For a good maximum, 2 of 3 gives 66.
    if (!(maximum > 0)) return 0;
    return static_cast<int>(value * 100.0f / maximum);
}

// Zombies that got into the house to defend; -1 without one.
int zombiesInHouse(const MainGame& game) {
    // The -1 keeps "no house" apart from 0, which means that no zombie got in.
    return game.houseMission ? game.houseMission->entered : -1;
}
// The villager's health in percent; -1 without her.
int villagerHealthPercent(const MainGame& game) {
    return game.villager ? percentOf(game.villager->hp, game.villager->maxHp) : -1;
}

}  // namespace

// The titles and reward flags are both looked up through this, so a level's flags are kept
// separately for its map versions.
std::string Missions::mapVersion(int level) {
    return SaveLoadData::loadMapVersion(level, std::to_string(level));
}

std::string Missions::title(int level) {
    const auto& names = MyData::getInstance()->missionName;
    auto found = names.find(mapVersion(level));
    return found == names.end() ? std::string() : found->second;
}

// The first match wins, and the two orders differ in both pairs. A level with 20 zombies to kill
// and 60 seconds to survive, and neither villager nor house, reads "Kill 20 Zombies" by Win but
// "Stay alive in Zombies" by Pause.
std::string Missions::mainText(const Level& level, MainOrder order, bool hasVillager, bool hasHouseMission) {
    if (order == MainOrder::Win) {
        if (hasVillager) return "Protect the Villager";
        if (hasHouseMission) return "Protect the House";
        if (level.killZombie >= 1) return format1("Kill %d Zombies", level.killZombie);
        if (level.liveInSecond >= 1) return "Stay alive in Zombies";
    } else {
        if (hasHouseMission) return "Protect the House";
        if (hasVillager) return "Protect the Villager";
        if (level.liveInSecond >= 1) return "Stay alive in Zombies";
        if (level.killZombie >= 1) return format1("Kill %d Zombies", level.killZombie);
    }
    int people = level.getNumberPeopleNeedSave();
    if (people >= 1) return format1("Save %d people", people);
    // Reached when no earlier goal matched. The lowest type with a goal gives the text, so with
    // goals for types 3 and 7 only type 3 is named.
    for (int type = 1; type <= kLastGoalType; ++type) {
        auto found = level.killZombieByType.find(type);
        if (found == level.killZombieByType.end() || found->second < 1) continue;
        char text[256];
        std::snprintf(text, sizeof text, "Kill %d %s", found->second, Enemy::nameZombie(type).c_str());
        return text;
    }
    return "Go through the village";
}

std::string Missions::mainTextPause(const Level& level) {
    return mainText(level, MainOrder::Pause, level.villagerInfo.get() != nullptr,
                    level.houseMissionInfo.get() != nullptr);
}

std::string Missions::mainTextWin(const MainGame& game) {
    if (!game.level) return "Go through the village";
    return mainText(*game.level, MainOrder::Win, game.villager != nullptr, game.houseMission != nullptr);
}

// The result points into the level, so it may be used only as long as the level lives. The size
// test rejects an empty key before its first letter is read.
const MissionGoal* Missions::goal(const Level& level, const std::string& key) {
    if (key.size() != 1) return nullptr;
    switch (key[0]) {
        case 's':
            return &level.dontLetInHouse;
        case 'd':
            return &level.finishHealth;
        case 'f':
            return &level.finishUnderTime;
        case 'g':
            return &level.goInHouses;
        case 'h':
            return &level.keepVillagerHealth;
        case 'j':
            return &level.killOver;
        case 'k':
            return &level.killByMelee;
        case 'l':
            return &level.surviveLonger;
        default:
            return nullptr;
    }
}

std::string Missions::optionalText(const std::string& key, int target) {
    if (key == "s") return format1("Don't let %d zombies in house", target);
    if (key == "d") return format1("Finish with more than %d%% health", target);
    if (key == "f") return format1("Finish under %d seconds", target);
    // A target of 1 gives "Go in 1 house", a target of 3 "Go in 3 houses".
    if (key == "g") return format1("Go in %d house", target) + (target == 1 ? "" : "s");
    if (key == "h") return format1("Keep the girl health over %d%%", target);
    if (key == "j") return format1("Kill over %d zombies", target);
    if (key == "k") return format1("Kill %d zombie by melee weapon", target);
    if (key == "l") return format1("Survive longer than %d seconds", target);
    return std::string();
}

bool Missions::isMet(const MainGame& game, const std::string& key) {
    // Comes before the checks for a level and hud, so the main mission counts as met even without
    // them.
    if (key == kMainKey) return true;
    if (!game.level || !game.hud) return false;
    const MissionGoal* target = goal(*game.level, key);
    if (!target) return false;
    const Hud& hud = *game.hud;
    switch (key[0]) {
        case 's': {
            int entered = zombiesInHouse(game);
            // The first test is needed because -1, the value for no house, would otherwise pass as
            // lower than the target.
            return entered >= 0 && entered <= target->target;
        }
        case 'd':
            // The percentage is truncated before it is compared, so 49.9 percent counts as 49 and
            // misses a target of 50.
            return game.player && percentOf(game.player->hp, game.player->maxHp) >= target->target;
        case 'f':
            // This key and "l" read the same clock from opposite sides, and hitting the target
            // exactly satisfies both.
            return hud.elapsedTime <= static_cast<float>(target->target);
        case 'g':
            return hud.housesEntered >= target->target;
        case 'h': {
            int percent = villagerHealthPercent(game);
            return percent >= 0 && percent >= target->target;
        }
        case 'j':
            return hud.hitKills >= target->target;
        case 'k':
            return hud.meleeKills >= target->target;
        case 'l':
            return hud.elapsedTime >= static_cast<float>(target->target);
        default:
            return false;
    }
}

bool Missions::isRewarded(int level, const std::string& key) {
    // The false is the default, so a mission whose flag was not saved yet counts as not rewarded.
    return SaveLoadData::isReward(mapVersion(level), key, false);
}

void Missions::setRewarded(int level, const std::string& key) {
    SaveLoadData::saveReward(mapVersion(level), key, true);
}

namespace {

void setRowText(eng::Node* row, const std::string& text) {
    if (auto* label = dynamic_cast<eng::ui::Text*>(row->getChildByName("missionText")))
        label->setString(text);
}

// Lights one star and hides the other together, so a row copied from a filled template cannot show
// both.
void showStar(eng::Node* row, bool lit) {
    if (eng::Node* on = row->getChildByName("star_on")) on->setVisible(lit);
    if (eng::Node* off = row->getChildByName("star_off")) off->setVisible(!lit);
}

}  // namespace

void Missions::fillReadOnlyRow(eng::Node* row, const std::string& text, int level, const std::string& key) {
    if (!row) return;
    setRowText(row, text);
    showStar(row, isRewarded(level, key));
}

bool Missions::fillWinRow(eng::Node* row, const std::string& text, int level, const std::string& key,
                          bool completed, float delaySeconds) {
    if (!row) return false;
    setRowText(row, text);
    if (isRewarded(level, key)) {
        showStar(row, true);
        return false;
    }
    if (!completed) {
        showStar(row, false);
        return false;
    }
    // The flag is saved before the star's delay, so the reward holds even if the screen closes
    // meanwhile. Filling the row again then takes the branch for a flag already set.
    setRewarded(level, key);
    showStar(row, false);
    // The lambda keeps a bare pointer to the row, which works because the action runs on that same
    // row and ends with it.
    row->runAction(eng::Sequence::create(eng::DelayTime::create(delaySeconds),
                                         eng::CallFunc::create([row] { popStar(row); }), nullptr));
    return true;
}

void Missions::popStar(eng::Node* row) {
    if (eng::Node* off = row->getChildByName("star_off")) off->setVisible(false);
    if (eng::Node* on = row->getChildByName("star_on")) {
        on->setVisible(true);
        on->setScale(5);
        on->runAction(eng::ScaleTo::create(0.1f, 1));
    }
    Sound::getInstance()->PlaySoundEffect(format1("sfx/reward_%d.mp3", 1), false);
}

int Missions::buildList(eng::Node* board, const Level& level, const std::string& mainText, float step,
                        bool templateIsMainRow, const RowBuilder& buildRow) {
    if (!board) return 0;
    eng::Node* model = board->getChildByName("missionP");
    if (!model) return 0;
    if (auto* titleText = dynamic_cast<eng::ui::Text*>(board->getChildByName("mission_title"))) {
        titleText->setString(title(level.levelId));
    }
    // The template is kept alive while copies are made, also when it leaves the board at the end.
    eng::RefPtr<eng::Node> keep(model);
    eng::Vec2 place = model->getPosition();
    // Captures place by reference, so a copy lands at the position reached at the time of the
    // call. The row is on the board before buildRow gets it, so the builder can start actions on
    // it.
    auto addCopy = [&](const std::string& text, const std::string& key) {
        eng::Node* row = eng::ui::NodeCloner::clone(model);
        if (!row) return;
        row->setPosition(place);
        board->addChild(row, model->getLocalZOrder());
        buildRow(row, text, key);
    };
    int rows = 1;
    if (templateIsMainRow) {
        // The template is filled before the optional rows are cloned from it, so those copies
        // start with the main row's text and star. A builder therefore has to set whatever a row
        // shows.
        buildRow(model, mainText, kMainKey);
    } else {
        addCopy(mainText, kMainKey);
    }
    // With the template at y 400 and a step of 60, the main row stands at 400 and the next ones at
    // 340 and 280. Skipped missions leave no gap.
    place.y -= step;
    for (const char* key : kOptionalKeys) {
        const MissionGoal* target = goal(level, key);
        // A target of zero or less means the level does not have this mission.
        if (!target || target->target <= 0) continue;
        addCopy(optionalText(key, target->target), key);
        place.y -= step;
        ++rows;
    }
    // Must come after the loop, since the copies are made from the template and take their z order
    // from it.
    if (!templateIsMainRow) model->removeFromParentAndCleanup(true);
    return rows;
}

int Missions::buildReadOnlyList(eng::Node* board, const Level& level, float step) {
    int id = level.levelId;
    return buildList(board, level, mainTextPause(level), step, false,
                     [id](eng::Node* row, const std::string& text, const std::string& key) {
                         fillReadOnlyRow(row, text, id, key);
                     });
}
