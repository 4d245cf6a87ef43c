// The achievements pop-up and the progress models of the achievements and the daily task.
#include "screens/LayerAchievement.h"

#include <cstdio>

#include "core/DataAchievement.h"
#include "core/DataTodayTask.h"
#include "core/MyData.h"
#include "core/OverlayKit.h"
#include "core/SaveLoadData.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Creation.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "screens/LoadoutKit.h"

// Keeps the progress of achievements and daily tasks in the save data and lets the player claim
// finished ones for coins. The model functions add credit and pick the current daily task, while
// the pop-up binds its buttons once in init and reads the saved progress again on entering and
// after a claim. A claimable button carries its record as user object, which is how the claim
// handlers learn what to pay. The completed flags decide which records are still offered, and the
// daily tasks share one counter.
const char* const LayerAchievement::kDayStampKey = "sdafh94qw3fdglas";

namespace {

// Only this many unclaimed achievements, from the top of the table, take credit.
const int kCreditedPlaces = 3;
const eng::Color4B kClaimOff(192, 192, 192, 255);
const eng::Color4B kClaimOn(255, 191, 16, 255);

std::string rowName(int k) {
    char name[24];
    std::snprintf(name, sizeof name, "item%d", k);
    return name;
}

// How a claim button's label "Text_3" shows its state: the achievement rows set its text colour, the
// daily-task board its node colour. Only one of the two changes, since the label is drawn in their
// product.
enum class LabelColour { Text, Node };

// Sets the button's enabled state and its record together, so a button that cannot be claimed
// holds no record and the claim handlers turn it away on either check. A missing button or label
// is skipped.
void setClaimButton(eng::Node* parent, bool claimable, eng::Ref* record, LabelColour colour) {
    auto* button = parent ? dynamic_cast<eng::ui::Button*>(parent->getChildByName("btnClaim")) : nullptr;
    if (!button) return;
    button->setEnabled(claimable);
    button->setUserObject(claimable ? record : nullptr);
    auto* label = dynamic_cast<eng::ui::Text*>(button->getChildByName("Text_3"));
    if (!label) return;
    const eng::Color4B& c = claimable ? kClaimOn : kClaimOff;
    if (colour == LabelColour::Text) {
        label->setTextColor(c);
    } else {
        label->setColor(eng::Color3B(c.r, c.g, c.b));
    }
}

// Pays the reward and writes the new balance into the level map's coin label when the level map is running.
void payCoins(int reward) {
    const int coins = SaveLoadData::loadTotalCoin(0) + reward;
    SaveLoadData::saveTotalCoin(coins);
    LoadoutKit::mapCoins(coins);
}

}  // namespace

// ---- the model ----

void LayerAchievement::creditAchievement(const std::string& requireType) {
    // Counts unclaimed records whatever their type, so the limit is on places, not matches. With
    // the first two records claimed, the third, fourth and fifth are examined; a matching sixth
    // gets nothing until one of those is claimed.
    int examined = 0;
    for (DataAchievement* record : MyData::getInstance()->achievements) {
        if (SaveLoadData::isAchievementComplete(record->key, false)) continue;
        if (record->require_type == requireType) SaveLoadData::saveAchievementCollect(record->key, 1);
        if (++examined == kCreditedPlaces) break;
    }
}

// Takes the first task in table order that is unlocked and not yet done. With 4 levels completed,
// a task whose condition is 5 is passed over. Null means that no task qualifies.
DataTodayTask* LayerAchievement::currentTodayTask() {
    int completed = SaveLoadData::loadTotalLevelComplete(0);
    for (DataTodayTask* task : MyData::getInstance()->todayTasks) {
        if (task->condition <= completed && !SaveLoadData::isTodayTaskComplete(task->key, false)) return task;
    }
    return nullptr;
}

int LayerAchievement::currentTodayTaskZombieType() {
    DataTodayTask* task = currentTodayTask();
    if (!task) return 0;
    const std::string& kind = task->require_type;
    // Accepts exactly "e1" to "e4" and turns the digit into its number: "e3" gives '3' - '0' = 3.
    // Other kinds, such as "e5" or "e12", give 0, the same answer as having no task.
    if (kind.size() == 2 && kind[0] == 'e' && kind[1] >= '1' && kind[1] <= '4') return kind[1] - '0';
    return 0;
}

void LayerAchievement::addTodayTaskProgress(int kills) {
    if (kills != 0) SaveLoadData::saveTodayTask(kills);
}

// Asking also stores today's stamp, so only the first call on a new day returns true and the
// caller must act on that answer. The day changes at midnight UTC, not local time.
bool LayerAchievement::isResetTodayMission() {
    int today = eng::Clock::utcTime().tm_yday;
    int stamp = SaveLoadData::loadInteger(kDayStampKey, 0);
    // Any other day than the stamp's is a new day: a clock set back or a new year resets too, so a player
    // coming back early in a new year is not kept waiting for the old day of the year.
    if (stamp == today) return false;
    SaveLoadData::saveInteger(kDayStampKey, today);
    return true;
}

void LayerAchievement::resetTodayTask() {
    for (DataTodayTask* task : MyData::getInstance()->todayTasks)
        SaveLoadData::saveTodayTaskComplete(task->key, false);
    // saveTodayTask adds its argument to the stored count, so the count is cleared by adding its
    // negative: a count of 7 gets -7.
    SaveLoadData::saveTodayTask(-SaveLoadData::loadTodayTask(0));
}

// ---- the pop-up ----

LayerAchievement* LayerAchievement::create() {
    return eng::finishCreation(new (std::nothrow) LayerAchievement());
}

bool LayerAchievement::init() {
    if (!Layer::init()) return false;
    SaveLoadData::saveAll();
    eng::Node* board = showBoard("cos/layer_achievement.csb");
    if (!board) return true;
    todayNode = board->getChildByName("today_node");
    achiBoard = board->getChildByName("achiBoard");
    OverlayKit::attach(board, "backBtn", this, &LayerAchievement::closeBtnCallBack);
    OverlayKit::attach(todayNode, "btnClaim", this, &LayerAchievement::todayClaimBtnCallBack);
    // Rows are bound until the first missing number, so "item1", "item2" and so on must have no
    // gap. The handler is bound here once; which record a row stands for changes with each refill.
    for (int k = 1; achiBoard; ++k) {
        eng::Node* row = achiBoard->getChildByName(rowName(k));
        if (!row) break;
        OverlayKit::attach(row, "btnClaim", this, &LayerAchievement::achiClaimBtnCallBack);
    }
    return true;
}

void LayerAchievement::onEnter() {
    Layer::onEnter();
    loadAchievement();
    loadTodayTask();
    showBanner();
}

bool LayerAchievement::have() {
    return inScene(kPlace.name);
}

void LayerAchievement::addToCurrentScene() {
    joinScene();
}

void LayerAchievement::removeThis() {
    leaveNow();
}

// Packs the unclaimed records into the rows from the top, since k advances only when a row is
// filled. If the first two records are claimed, the third goes into "item1" and its line starts
// with "1.". The callback does the part that depends on the board's own widgets. Returns the
// number of rows filled.
int LayerAchievement::fillAchievementRows(eng::Node* board, const RowFill& fill) {
    if (!board) return 0;
    int k = 1;
    for (DataAchievement* record : MyData::getInstance()->achievements) {
        if (SaveLoadData::isAchievementComplete(record->key, false)) continue;
        eng::Node* row = board->getChildByName(rowName(k));
        if (!row) break;
        // An earlier fill may have hidden this row.
        row->setVisible(true);
        int progress = SaveLoadData::loadAchievementCollect(record->key, 0);
        char line[512];
        std::snprintf(line, sizeof line, "%d. %s(%d/%d)", k, record->name.c_str(), progress, record->require);
        fill(row, record, line, progress);
        ++k;
    }
    const int filled = k - 1;
    // Hides the rows left over once there are fewer unclaimed records than rows, up to the first
    // missing number.
    for (eng::Node* row = board->getChildByName(rowName(k)); row; row = board->getChildByName(rowName(++k))) {
        row->setVisible(false);
    }
    return filled;
}

// Shows the board again before looking for a task, as an earlier call may have hidden it. With no
// current task it is hidden and null is returned, so callers leave the claim button alone.
DataTodayTask* LayerAchievement::fillTodayBoard(eng::Node* board) {
    if (!board) return nullptr;
    board->setVisible(true);
    DataTodayTask* task = currentTodayTask();
    if (!task) {
        board->setVisible(false);
        return nullptr;
    }
    OverlayKit::setText(board, "mission_name", task->name);
    if (auto* icon = dynamic_cast<eng::ui::ImageView*>(board->getChildByName("icon_mission"))) {
        icon->loadTexture(task->image, eng::ui::TextureResType::PLIST);
    }
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d", SaveLoadData::loadTodayTask(0), task->require);
    OverlayKit::setText(board, "lb_require", text);
    OverlayKit::setText(board, "lb_coin", std::to_string(task->reward));
    return task;
}

void LayerAchievement::loadAchievement() {
    fillAchievementRows(achiBoard,
                        [](eng::Node* row, DataAchievement* record, const std::string& line, int progress) {
                            OverlayKit::setText(row, "mission_name", line);
                            OverlayKit::setText(row, "lb_reward", std::to_string(record->reward));
                            setClaimButton(row, progress >= record->require, record, LabelColour::Text);
                        });
}

void LayerAchievement::loadTodayTask() {
    DataTodayTask* task = fillTodayBoard(todayNode);
    if (task)
        setClaimButton(todayNode, SaveLoadData::loadTodayTask(0) >= task->require, task, LabelColour::Node);
}

void LayerAchievement::achiClaimBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    auto* record = button ? dynamic_cast<DataAchievement*>(button->getUserObject()) : nullptr;
    if (!button || !button->isEnabled() || !record) return;
    // The flag must be set before the refill below, which skips completed records: the claimed one
    // then drops out and those under it move up a row.
    SaveLoadData::saveAchievementComplete(record->key, true);
    payCoins(record->reward);
    loadAchievement();
}

void LayerAchievement::todayClaimBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    auto* task = button ? dynamic_cast<DataTodayTask*>(button->getUserObject()) : nullptr;
    if (!button || !button->isEnabled() || !task) return;
    // The counter is shared, so it is emptied on a claim and the next task starts from 0. Setting
    // the completed flag makes the reload below pick that next task, or hide the board when none
    // is left.
    SaveLoadData::saveTodayTask(-SaveLoadData::loadTodayTask(0));
    SaveLoadData::saveTodayTaskComplete(task->key, true);
    payCoins(task->reward);
    loadTodayTask();
}

void LayerAchievement::closeBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    removeThis();
}
