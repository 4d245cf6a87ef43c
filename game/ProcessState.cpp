// Forgetting every process-wide store of the game, as a new process would start.
#include "game/ProcessState.h"

#include "battle/Hud.h"
#include "battle/LayerWinGame.h"
#include "battle/Level.h"
#include "battle/MainGame.h"
#include "battle/Player.h"
#include "core/Factory.h"
#include "core/MyData.h"
#include "core/SaveLoadData.h"
#include "core/SaveXml.h"
#include "core/Sound.h"
#include "core/TextConvert.h"
#include "core/VisibleRect.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/designer/DesignerLoader.h"
#include "engine/effects/ArmatureDataManager.h"
#include "engine/io/UserDefault.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/UrlOpener.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureArchive.h"
#include "engine/sprites/TextureCache.h"
#include "engine/text/TextMaskCache.h"
#include "engine/tiled/TMXMapInfo.h"
#include "game/AppDelegate.h"
#include "screens/LayerMissionInfo.h"
#include "screens/LayerWelcome.h"
#include "screens/RKSlotMachine.h"
#include "services/ServiceState.h"

// Works from the outside in: transfers and services first, then the game's own singletons and
// globals, then the engine stores beneath them. getInstance() makes a missing instance anew, so a
// store used again after its line here would come back and outlive the call; a new store therefore
// goes after whatever still uses it.
void ProcessState::forgetAll() {
    // Transfers first, so that no reply reaches a service while it goes.
    eng::HttpClient::destroyInstance();
    ServiceState::forgetAll();

    SaveXml::destroyInstance();
    SaveLoadData::reset();
    MyData::destroyInstance();
    Factory::destroyInstance();
    LayerWelcome::reset();
    Sound::destroyInstance();
    VisibleRect::reset();
    forgetLogOnce();
    appNativeForget();
    // Plain globals have no instance to drop, so they are assigned one by one; one left out would
    // carry its value into the next run within the same process.
    updatePlayerType = 0;
    countUpdateType = 0;
    updateLevelType = 0;
    updateHudType = 0;
    LayerWinGame::resetCountUp();
    RKSlotMachine::destroyInstance();
    indexRangeWeapon = 0;
    indexBoots = 0;

    // The engine stores go last, so that a game singleton which reaches for one while it is
    // destroyed does not bring it back.
    eng::UserDefault::destroyInstance();
    eng::SpriteFrameCache::destroyInstance();
    eng::TextureCache::destroyInstance();
    eng::TextMaskCache::destroyInstance();
    eng::ArmatureDataManager::destroyInstance();
    eng::TextureArchive::reset();
    eng::AudioEngine::end();
    eng::SimpleAudioEngine::end();
    eng::UrlOpener::clear();
    eng::TMXMapInfo::clearLastError();
    eng::DesignerLoader::forgetCache();
}
