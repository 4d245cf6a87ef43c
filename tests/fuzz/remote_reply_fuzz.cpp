// The remote configuration on any reply text, served or cached: it applies as an object or changes
// nothing, and what it caches reads back as the same text.
#include <cstddef>
#include <cstdint>

#include "PromoSupport.h"
#include "engine/io/UserDefault.h"
#include "services/RkUtils.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpPromotion();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::text(data, size);
    fuzz::promotionWithoutDownloads();
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->deleteValueForKey(RkGame::kCacheKey);
    RkGame* game = RkGame::getInstance();
    if (game->handleData(text)) {
        std::string cached =
            RkUtils::getInstance()->deCompress(store->getStringForKey(RkGame::kCacheKey, ""));
        fuzz::require(cached == text);
    } else {
        fuzz::require(!store->hasKey(RkGame::kCacheKey));
        fuzz::require(game->numberShowInters == -1 && game->customJson.empty());
    }
    fuzz::forgetPromotion();
    // The same bytes as the stored, compressed fallback of a later run.
    fuzz::promotionWithoutDownloads();
    RkGame::getInstance()->handleData(RkUtils::getInstance()->deCompress(text));
    fuzz::forgetPromotion();
    return 0;
}
