// The game's build configuration: package id, ad-unit ids, banner position, app name and the log switch.
#include "services/Config.h"

#include "services/ConfigDefaults.h"

// Every text setting once: its name, whose build value is DEADHOLM_<name>.
#define DEADHOLM_CONFIG_TEXTS(X) \
    X(GAME_PACKAGE_NAME)         \
    X(ADMOB_BANNER_ID)           \
    X(ADMOB_INTERSTITIAL_ID)     \
    X(ADMOB_REWARD_AD_ID)        \
    X(ADMOB_NATIVE_ID)           \
    X(MOPUB_BANNER_ID)           \
    X(MOPUB_INTERSTITIAL_ID)     \
    X(MOPUB_REWARD_AD_ID)        \
    X(ADS_BANNER_POSITION)       \
    X(APP_NAME)                  \
    X(APPSLINKED_ID)             \
    X(APPSTORE_ID)

namespace Config {

#define DEADHOLM_CONFIG_DEFINE(name) std::string name = DEADHOLM_##name;
DEADHOLM_CONFIG_TEXTS(DEADHOLM_CONFIG_DEFINE)
#undef DEADHOLM_CONFIG_DEFINE
bool SHOW_LOG = DEADHOLM_SHOW_LOG != 0;

void restoreBuildValues() {
#define DEADHOLM_CONFIG_RESTORE(name) name = DEADHOLM_##name;
    DEADHOLM_CONFIG_TEXTS(DEADHOLM_CONFIG_RESTORE)
#undef DEADHOLM_CONFIG_RESTORE
    SHOW_LOG = DEADHOLM_SHOW_LOG != 0;
}

}  // namespace Config
