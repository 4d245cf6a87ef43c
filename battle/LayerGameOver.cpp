// The overlay that closes a lost battle.
#include "battle/LayerGameOver.h"

#include "battle/Hud.h"
#include "battle/LayerGamePlay.h"
#include "battle/Level.h"
#include "battle/Missions.h"
#include "core/DataRecommend.h"
#include "core/Factory.h"
#include "core/MyData.h"
#include "core/OverlayKit.h"
#include "core/SaveLoadData.h"
#include "core/Sound.h"
#include "engine/designer/DesignerLoader.h"
#include "engine/designer/Timeline.h"
#include "engine/scene/Creation.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "screens/LayerAchievement.h"
#include "screens/LayerSelectLevel.h"
#include "services/AnalyticsManager.h"

namespace {

// Closes a lost battle: init builds the board and counts the death, setupUI moves the HUD's
// results into the saved data, and loadMission and loadRecommend fill the two boards found by
// init. The saved coin total links this screen with the HUD, so the gain has to be worked out
// before the new total is stored. Both buttons leave the battle through OverlayKit::leaveBattle
// and share the leaving flag.
const char* const kLayoutFile = "cos/layer_game_over.csb";
const float kMissionRowStep = 80;

}  // namespace

LayerGameOver* LayerGameOver::create() {
    return eng::finishCreation(new (std::nothrow) LayerGameOver());
}

bool LayerGameOver::init() {
    if (!Node::init()) return false;
    if (eng::Node* layout = Factory::getInstance()->getNode(kLayoutFile)) {
        showLayout(layout);
        if (eng::Timeline* timeline = eng::DesignerLoader::createTimeline(kLayoutFile)) {
            layout->runAction(timeline);
            OverlayKit::playOnce(timeline, "in");
        }
        // Without a board the pointers stay null and the fill methods skip their work; the overlay
        // still opens and the death is still counted.
        if (eng::Node* board = layout->getChildByName("Board")) {
            missionBoard = board->getChildByName("board_mission");
            recommendBoard = board->getChildByName("recommendBoard");
            coinText = dynamic_cast<eng::ui::Text*>(board->getChildByName("coinLb"));
            OverlayKit::attach(board, "replayBtn", this, &LayerGameOver::replayBtnCallBack);
            OverlayKit::attach(board, "menuBtn", this, &LayerGameOver::menuBtnCallBack);
        }
    }
    SaveLoadData::saveTotalPlayerDead(1);
    return true;
}

void LayerGameOver::onEnter() {
    Node::onEnter();
    Sound::getInstance()->PlayMusicF("sfx/gameover.mp3", false);
    showBanner();
}

bool LayerGameOver::have() {
    return inScene(kPlace.name);
}

void LayerGameOver::addToCurrentScene() {
    joinScene();
}

void LayerGameOver::setupUI(Hud* battleHud, Player*) {
    hud = battleHud;
    if (!hud) {
        // Even without a HUD the save is written, so the death counted by init is kept.
        SaveLoadData::saveAll();
        return;
    }
    // The HUD started from the saved total, so the difference is the battle's gain: 230 now
    // against 200 saved shows 30. This has to come before saveTotalCoin, or the difference would
    // be 0.
    if (coinText) coinText->setString(OverlayKit::number(hud->coins - SaveLoadData::loadTotalCoin(0)));
    SaveLoadData::saveTotalCoin(hud->coins);
    SaveLoadData::saveNumberBullet(hud->bullets);
    SaveLoadData::saveTotalEnemyKilled(hud->killCount);
    LayerAchievement::creditTodayTask(hud->killsByType);
    SaveLoadData::saveAll();
}

void LayerGameOver::loadMission(Level* level) {
    if (!level || !missionBoard) return;
    // The row callback captures the plain number, so it does not depend on the level pointer.
    const int id = level->levelId;
    Missions::buildList(missionBoard, *level, Missions::mainTextPause(*level), kMissionRowStep, false,
                        [this, id](eng::Node* row, const std::string& text, const std::string& key) {
                            infoMission_GO(row, text, id, key);
                        });
}

void LayerGameOver::infoMission_GO(eng::Node* row, const std::string& text, int level,
                                   const std::string& key) {
    Missions::fillReadOnlyRow(row, text, level, key);
}

void LayerGameOver::loadRecommend(Level* level) {
    if (!level) return;
    // Reported before the board and table checks, so the failure is logged even when there is
    // nothing to recommend.
    AnalyticsManager::shared()->missionFail(level->levelId);
    if (!recommendBoard) return;
    const auto& table = MyData::getInstance()->recommend;
    auto found = table.find(Missions::mapVersion(level->levelId));
    if (found == table.end()) return;
    // Rows are named from "item1" upwards. The first missing name ends the loop: with three rows
    // and five records, the last two records are not shown.
    int k = 1;
    for (DataRecommend* record : found->second) {
        eng::Node* row = recommendBoard->getChildByName("item" + std::to_string(k));
        if (!row) break;
        if (auto* image = dynamic_cast<eng::ui::ImageView*>(row->getChildByName("image"))) {
            image->setVisible(true);
            image->loadTexture(record->image, eng::ui::TextureResType::PLIST);
        }
        // The note is set even if the row has no image view.
        OverlayKit::setText(row, "note", record->note);
        ++k;
    }
}

void LayerGameOver::replayBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    // The level is read only by the press that leaves: a later press may come after the battle is gone.
    OverlayKit::leaveBattle(type, leaving, [this] { LayerGamePlay::replayLevel(hud ? hud->levelId : 1); });
}

void LayerGameOver::menuBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    // Uses the same leaving flag as the replay button, so the two buttons work on one state. If
    // the map can't be created, the scene is not replaced.
    OverlayKit::leaveBattle(type, leaving, [] {
        if (LayerSelectLevel* map = LayerSelectLevel::create()) map->replaceScene();
    });
}
