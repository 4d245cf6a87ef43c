// Forgetting the game's process-wide stores between boots, for the boot tests and the boot benchmark.
#pragma once

#include "core/Factory.h"
#include "core/LayerWelcome.h"
#include "core/MyData.h"
#include "core/ProcessState.h"
#include "core/SaveLoadData.h"
#include "core/SaveXml.h"
#include "core/Sound.h"
#include "core/VisibleRect.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/sprites/SpriteFrameCache.h"

namespace boottest {

inline void forgetProcessState() {
    ProcessState::forgetAll();
}

}  // namespace boottest
