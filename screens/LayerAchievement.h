// The achievements pop-up and the two progress models the rest of the game feeds: the achievement credit
// rule and the daily task (which task is current, its one counter, its claim and its daily reset).
#pragma once

#include <functional>
#include <string>

#include "core/Overlay.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

class DataAchievement;
class DataTodayTask;

class LayerAchievement : public Overlay<eng::Layer> {
public:
    static constexpr OverlayPlace kPlace{"LayerAchievement", 2, true};

    static LayerAchievement* create();
    // Writes the whole saved progress, then takes "cos/layer_achievement.csb" from the node cache.
    bool init() override;
    // Fills both boards and shows the banner ad.
    void onEnter() override;

    // Adds the layer to the running scene at z-order 2 under "LayerAchievement".
    void addToCurrentScene();
    // Hides the banner ad and removes the layer with clean-up.
    void removeThis();
    // True when the running scene has a child "LayerAchievement".
    static bool have();

    void loadAchievement();
    void loadTodayTask();
    void achiClaimBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void todayClaimBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);
    void closeBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type);

    // ---- the model (static; the store is the only state) ----

    // The achievement credit rule for one require_type text: of the first three unclaimed achievements in
    // file order, each whose require_type equals the text exactly gains 1 progress.
    static void creditAchievement(const std::string& requireType);

    // The current daily task: the first task in file order whose condition is not above the highest
    // completed level and whose done flag is clear; none when there is none. Owned by the data tables.
    static DataTodayTask* currentTodayTask();

    // The daily-task credit of a battle end: when the current task's require_type is "e1" ... "e4", the
    // battle's kills of zombie type 1 ... 4 (looked up in the map type -> kills) are added to the counter.
    // Returns the amount added.
    template <class KillMap>
    static int creditTodayTask(const KillMap& killsByType) {
        int type = currentTodayTaskZombieType();
        if (type == 0) return 0;
        auto found = killsByType.find(type);
        int kills = found == killsByType.end() ? 0 : found->second;
        addTodayTaskProgress(kills);
        return kills;
    }
    // The zombie type 1 ... 4 that the current task counts; 0 when there is no task or it counts none.
    static int currentTodayTaskZombieType();
    static void addTodayTaskProgress(int kills);

    // The daily reset test: true (and today's UTC day of the year stored as the stamp) whenever today's
    // day differs from the stored stamp; false, changing nothing, on the same day.
    static bool isResetTodayMission();
    // Clears the done flag of every daily task and brings the shared counter to 0.
    static void resetTodayTask();

    // ---- the two boards, shared with the pause screen's read-only copies ----

    // Fills rows "item1", "item2", ... of the board with the unclaimed achievements in file order, each
    // made visible and handed to `fill` with its line "k. name(progress/require)" and its progress, until
    // a row is missing; hides the rows after the last one filled. Returns the number of rows filled.
    using RowFill =
        std::function<void(eng::Node* row, DataAchievement* record, const std::string& line, int progress)>;
    static int fillAchievementRows(eng::Node* board, const RowFill& fill);
    // Shows the current daily task on the board ("mission_name", "icon_mission", "lb_require" as
    // "counter/require", "lb_coin"); hides the board when there is none. Returns the task.
    static DataTodayTask* fillTodayBoard(eng::Node* board);

    // The saved key of the day stamp.
    static const char* const kDayStampKey;

protected:
    LayerAchievement() : Overlay(kPlace) {}

private:
    eng::Node* todayNode = nullptr;
    eng::Node* achiBoard = nullptr;
};
