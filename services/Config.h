// The game's build configuration: package id, ad-unit ids, banner position, app name and the log switch.
#pragma once

#include <string>

// The values come from the build (services/ConfigDefaults.h) when the program starts. Nothing in the game
// changes them; the runner or a test may set them before the first use of a service.
namespace Config {

extern std::string GAME_PACKAGE_NAME;
extern std::string ADMOB_BANNER_ID;
extern std::string ADMOB_INTERSTITIAL_ID;
extern std::string ADMOB_REWARD_AD_ID;
extern std::string ADMOB_NATIVE_ID;
extern std::string MOPUB_BANNER_ID;
extern std::string MOPUB_INTERSTITIAL_ID;
extern std::string MOPUB_REWARD_AD_ID;
extern std::string ADS_BANNER_POSITION;
extern std::string APP_NAME;
extern std::string APPSLINKED_ID;
extern std::string APPSTORE_ID;
extern bool SHOW_LOG;

// Puts every value back to the build's.
void restoreBuildValues();

}  // namespace Config
