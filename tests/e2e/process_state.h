// Forgetting the game's process-wide stores between boots, for the boot tests and the boot benchmark.
#pragma once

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

namespace boottest {

// Forgets every process-wide store of the game, as a new process would start. The director is left to
// the caller, which may still need it while it lets go of what it holds.
inline void forgetProcessState() {
    SaveXml::resetForTesting();
    SaveLoadData::resetForTesting();
    MyData::getInstance()->resetForTesting();
    Factory::resetForTesting();
    LayerWelcome::resetForTesting();
    Sound::resetForTesting();
    VisibleRect::resetForTesting();
    eng::SpriteFrameCache::destroyInstance();
    eng::AudioEngine::end();
    eng::SimpleAudioEngine::end();
}

}  // namespace boottest
