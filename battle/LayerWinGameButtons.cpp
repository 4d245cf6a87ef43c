// The win screen's buttons, sharing and reward video.
#include <string>

#include "battle/Hud.h"
#include "battle/LayerGamePlay.h"
#include "battle/LayerWinGame.h"
#include "battle/Level.h"
#include "battle/MainGame.h"
#include "core/MyData.h"
#include "core/OverlayKit.h"
#include "core/SaveLoadData.h"
#include "core/VisibleRect.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/RefContainers.h"
#include "engine/designer/DesignerLoader.h"
#include "engine/designer/Timeline.h"
#include "engine/io/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/WeakNodePtr.h"
#include "engine/ui/Text.h"
#include "screens/LayerMenu.h"
#include "screens/LayerSelectLevel.h"
#include "screens/LayerStory.h"
#include "services/RkAdsManager.h"
#include "services/RkFacebook.h"
#include "services/RkUtils.h"

namespace {

// Handles the presses on the win screen after setupUI has settled the battle. Replay, menu and
// next leave through one shared flag, while share, rate and the reward video keep the screen open.
// Sharing draws a separate layout into a texture, saves it and passes the file on in a later
// callback; the video pays the earned coins again when its answer arrives. Both callbacks can
// outlive the screen, so they hold a weak pointer and test it first.
const char* const kShareLayout = "cos/fb_share_image.csb";
// The share picture's numbers stand behind their printed captions.
const char* const kSharePadding = "                 ";

// The buttons report several touch phases to the same callback; acting on the release alone keeps
// one tap from running an action more than once.
bool isEnd(eng::ui::TouchEventType type) {
    return type == eng::ui::TouchEventType::ENDED;
}

}  // namespace

void LayerWinGame::replayBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    // The level is read only by the press that leaves: a later press may come after the battle is gone.
    OverlayKit::leaveBattle(
        type, leaving, [this] { LayerGamePlay::replayLevel(game && game->hud ? game->hud->levelId : 1); });
}

void LayerWinGame::menuBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    // leaving is the flag that replay and next pass as well, so the three ways out count as one.
    OverlayKit::leaveBattle(type, leaving, [] { openStoryOrLevelMap(); });
}

void LayerWinGame::openStoryOrLevelMap() {
    int completed = SaveLoadData::loadTotalLevelComplete(0);
    // A level without a saved version falls back to its own number, so level 7 looks for story "7"
    // and the seen key "con_me_no_chu_7".
    std::string version = SaveLoadData::loadMapVersion(completed, std::to_string(completed));
    const auto& stories = MyData::getInstance()->story;
    auto found = stories.find(version);
    std::string seenKey = "con_me_no_chu_" + version;
    if (found != stories.end() && !found->second.empty() && !SaveLoadData::loadBool(seenKey, false)) {
        // Marked as seen before the story opens, so the next time this version goes straight to
        // the level map. A version with no story, or an empty one, never gets a mark.
        SaveLoadData::saveBool(seenKey, true);
        if (LayerStory* story = LayerStory::create()) story->replaceScene();
    } else {
        if (LayerSelectLevel* map = LayerSelectLevel::create()) map->replaceScene();
    }
}

void LayerWinGame::nextBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    OverlayKit::leaveBattle(type, leaving, [] {
        if (LayerMenu* menu = LayerMenu::create()) menu->replaceScene();
    });
}

void LayerWinGame::shareBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (!isEnd(type)) return;
    // The picture is never added to the scene; this reference keeps it alive until the method
    // returns, by which time it has been drawn.
    eng::RefPtr<eng::Node> picture(eng::DesignerLoader::createNode(kShareLayout));
    if (!picture) return;
    const int id = game && game->level ? game->level->levelId : 0;
    // The empty map stands in when there is no battle or HUD, and binding it to a const reference
    // keeps the temporary alive to the end of the method.
    const auto& kills = game && game->hud ? game->hud->killsByType : std::map<int, int>();
    int named = killsOf(kills, 1) + killsOf(kills, 2) + killsOf(kills, 3) + 3 * killsOf(kills, 4);
    OverlayKit::setText(picture.get(), "lbMission", kSharePadding + std::to_string(id));
    OverlayKit::setText(picture.get(), "lbName", kSharePadding + std::to_string(named));
    // Shows the level's saved best, not necessarily this win's score; setupUI has already stored a
    // new record by the time the button can be used on a settled result.
    OverlayKit::setText(picture.get(), "lbScore",
                        kSharePadding + std::to_string(SaveLoadData::loadInteger(bestScoreKey(id), 0)));
    shareStars = SaveLoadData::loadStarWithLevelMap(std::to_string(id), 0);
    eng::Node* star2 = picture->getChildByName("star_2");
    eng::Node* star3 = picture->getChildByName("star_3");
    // One star hides the second and third star, two stars hide only the third.
    if (shareStars == 1 && star2) star2->setVisible(false);
    if ((shareStars == 1 || shareStars == 2) && star3) star3->setVisible(false);

    eng::log("wirte able path %s", (std::string("/sdcard/") + kShareFileName).c_str());
    eng::RenderTexture* texture = eng::RenderTexture::create(kShareWidth, kShareHeight);
    if (!texture) return;
    texture->begin();
    // Puts the layout's origin at the texture's origin; drawing has to stay between begin and end
    // to land in the texture instead of on the screen.
    picture->setPosition(0, 0);
    texture->visit(picture.get());
    texture->end();
    // The file is written now and the callback comes at the next frame: the win screen may be gone by
    // then, and nothing is shared for a screen that no longer exists.
    eng::WeakNodePtr self(this);
    texture->saveToFile(kShareFileName, eng::RenderTexture::Format::PNG, true,
                        [self](eng::RenderTexture*, const std::string& fullPath) {
                            eng::log("path %s", fullPath.c_str());
                            if (auto* layer = static_cast<LayerWinGame*>(self.get()))
                                layer->shareFacebook(fullPath);
                        });
}

void LayerWinGame::shareFacebook(const std::string& path) {
    RkFacebook::getInstance()->share(this, path, [] {});
}

void LayerWinGame::rateBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (!isEnd(type)) return;
    RkUtils::getInstance()->rateGame();
}

void LayerWinGame::watchAdCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (!isEnd(type)) return;
    OverlayKit::click();
    if (videoRewardTaken) {
        alert("You have recieved coin!");
        return;
    }
    RkAdsManager* ads = RkAdsManager::getInstance();
    if (!ads->isRewardAdReady()) {
        alert("No free coin at this time, try again later");
        return;
    }
    eng::WeakNodePtr self(this);
    // Copied now because earnedCoins goes away with the screen, and the callback may still have to
    // pay after that.
    const int coins = earnedCoins;
    ads->showRewardAd([self, coins](bool completed, int) {
        auto* layer = static_cast<LayerWinGame*>(self.get());
        if (layer) {
            // While the screen exists, it decides about paying and about the message for a video
            // closed early.
            layer->onRewardVideo(completed);
        } else if (completed) {
            // The screen is gone, but the video was watched: the coins are still paid.
            SaveLoadData::saveTotalCoin(SaveLoadData::loadTotalCoin(0) + coins);
            SaveLoadData::saveAll();
        }
    });
}

void LayerWinGame::onRewardVideo(bool watched) {
    if (!watched) {
        alert("You haven't recieved coin because closed video soon!");
        return;
    }
    // Tested again although the button tests it too: the flag is set only when an answer arrives,
    // so a second video could be requested before the first one has paid.
    if (videoRewardTaken) return;
    videoRewardTaken = true;
    // The balance is loaded afresh and already holds this win's coins, so the video doubles them:
    // 180 saved with 80 earned becomes 260. earnedCoins itself stays as it is, and the count-up
    // does not change.
    SaveLoadData::saveTotalCoin(SaveLoadData::loadTotalCoin(0) + earnedCoins);
    // A watched video is paid for good, even if the game is closed before the next screen saves.
    SaveLoadData::saveAll();
    alert("You recieved " + std::to_string(earnedCoins) + " coin");
}

void LayerWinGame::alert(const std::string& text) {
    // The text is captured by value because callers pass temporaries that are gone when the 0.2 s
    // have passed. The wait is an action of this layer and so runs only while the layer's actions
    // do.
    runAction(eng::Sequence::create(eng::DelayTime::create(0.2f),
                                    eng::CallFunc::create([this, text] { showAlertNow(text); }), nullptr));
}

void LayerWinGame::showAlertNow(const std::string& text) {
    OverlayKit::showAlert(this, text);
}
