/*
 * Resets the game's process-wide stores one by one, the game's own first, then the engine's sprite
 * frames and both audio engines. Nothing registers itself here, so a new store is forgotten only
 * once a call for it is added.
 */
#include "core/ProcessState.h"

#include "battle/LayerWinGame.h"
#include "battle/Player.h"
#include "core/Factory.h"
#include "core/LayerWelcome.h"
#include "core/MyData.h"
#include "core/SaveLoadData.h"
#include "core/SaveXml.h"
#include "core/Sound.h"
#include "core/VisibleRect.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/sprites/SpriteFrameCache.h"

void ProcessState::forgetAll() {
    SaveXml::resetForTesting();
    SaveLoadData::resetForTesting();
    MyData::getInstance()->resetForTesting();
    Factory::resetForTesting();
    LayerWelcome::resetForTesting();
    Sound::resetForTesting();
    VisibleRect::resetForTesting();
    updatePlayerType = 0;
    LayerWinGame::resetCountUp();
    eng::SpriteFrameCache::destroyInstance();
    eng::AudioEngine::end();
    eng::SimpleAudioEngine::end();
}
