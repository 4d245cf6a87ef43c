// Forgetting the process-wide state of the services, as a new process would start.
#include "services/ServiceState.h"

#include "services/AnalyticsManager.h"
#include "services/Config.h"
#include "services/MessageBridge.h"
#include "services/RkAdsManager.h"
#include "services/RkAppsLinked.h"
#include "services/RkEncodeManager.h"
#include "services/RkFacebook.h"
#include "services/RkGame.h"
#include "services/RkGameServices.h"
#include "services/RkPlatform.h"
#include "services/RkUtils.h"

// Empties the reply registry before destroying the singletons, so that no registered reply can
// reach a service already gone. Settings come back last; those of RkGame and RkAppsLinked are
// restored by separate calls that work without an instance, because destroying the singleton alone
// does not reset them.
void ServiceState::forgetAll() {
    MessageBridge::reset();
    RkAdsManager::destroyInstance();
    RkAppsLinked::destroyInstance();
    RkGame::destroyInstance();
    RkFacebook::destroyInstance();
    RkGameServices::destroyInstance();
    RkUtils::destroyInstance();
    RkPlatform::destroyInstance();
    RkEncodeManager::destroyInstance();
    AnalyticsManager::destroyInstance();
    Config::restoreBuildValues();
    RkGame::restoreSettings();
    RkAppsLinked::restoreSettings();
}
