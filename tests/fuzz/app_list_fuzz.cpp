// The cross-promotion list on any reply text: the records it keeps are complete and safe to use.
#include <cstddef>
#include <cstdint>

#include "PromoSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpPromotion();
    return 0;
}

// Each kept record must be non-null and findable by its own package name, and the index one past
// the last must give null. The results of the URL helpers are dropped: they run only to show that
// whatever address text a reply carries can be processed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RkAppsLinked* promo = fuzz::promotionWithoutDownloads();
    promo->handleAppData(fuzz::text(data, size));
    fuzz::require(promo->appCount == promo->getTotalAppLink());
    for (int i = 0; i < promo->getTotalAppLink(); ++i) {
        RkAppsLinked::AppPtr app = promo->getAppDataAt(i);
        fuzz::require(app != nullptr);
        promo->getFileNameFromUrl(app->iconUrl);
        promo->getFilePathFromUrl(app->interstitialUrl);
        promo->getAppLinkUrl(*app);
        fuzz::require(promo->getAppDataByPackageName(app->package) != nullptr);
    }
    fuzz::require(promo->getAppDataAt(promo->getTotalAppLink()) == nullptr);
    fuzz::forgetPromotion();
    return 0;
}
