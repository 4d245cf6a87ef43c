// Build settings of the game with harmless defaults; a build overrides any of them with -D definitions.
#pragma once

#ifndef DEADHOLM_GAME_PACKAGE_NAME
#define DEADHOLM_GAME_PACKAGE_NAME "com.deadholm.streets"
#endif

// Ad-unit ids of the first ad network; each must be longer than 9 characters for that network to be used.
#ifndef DEADHOLM_ADMOB_BANNER_ID
#define DEADHOLM_ADMOB_BANNER_ID "sim-admob-banner-unit"
#endif
#ifndef DEADHOLM_ADMOB_INTERSTITIAL_ID
#define DEADHOLM_ADMOB_INTERSTITIAL_ID "sim-admob-interstitial-unit"
#endif
#ifndef DEADHOLM_ADMOB_REWARD_AD_ID
#define DEADHOLM_ADMOB_REWARD_AD_ID "sim-admob-reward-unit"
#endif
#ifndef DEADHOLM_ADMOB_NATIVE_ID
#define DEADHOLM_ADMOB_NATIVE_ID ""
#endif

#ifndef DEADHOLM_MOPUB_BANNER_ID
#define DEADHOLM_MOPUB_BANNER_ID ""
#endif
#ifndef DEADHOLM_MOPUB_INTERSTITIAL_ID
#define DEADHOLM_MOPUB_INTERSTITIAL_ID ""
#endif
#ifndef DEADHOLM_MOPUB_REWARD_AD_ID
#define DEADHOLM_MOPUB_REWARD_AD_ID ""
#endif

#ifndef DEADHOLM_ADS_BANNER_POSITION
#define DEADHOLM_ADS_BANNER_POSITION "Bottom"
#endif
#ifndef DEADHOLM_APP_NAME
#define DEADHOLM_APP_NAME ""
#endif
#ifndef DEADHOLM_APPSLINKED_ID
#define DEADHOLM_APPSLINKED_ID ""
#endif
#ifndef DEADHOLM_APPSTORE_ID
#define DEADHOLM_APPSTORE_ID ""
#endif

// 1: debug lines go to the host's log; 0: they are not even formatted.
#ifndef DEADHOLM_SHOW_LOG
#define DEADHOLM_SHOW_LOG 1
#endif
