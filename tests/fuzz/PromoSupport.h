// Set-up shared by the remote-reply and app-list targets: a landscape view for the promotion list, no
// network, and the services forgotten after each input as a restart would.
#pragma once

#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/Director.h"
#include "engine/platform/GLView.h"
#include "services/RkAppsLinked.h"
#include "services/RkGame.h"

namespace fuzz {

inline void setUpPromotion() {
    setUp();
    // Image downloads never leave the machine: every transfer goes to a closed local port.
    for (const char* variable : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"}) {
        setenv(variable, "http://127.0.0.1:9", 1);
    }
    unsetenv("no_proxy");
    unsetenv("NO_PROXY");
    eng::GLView* view = eng::GLView::create("fuzz");
    view->setFrameSize(1280, 720);
    eng::Director::getInstance()->setOpenGLView(view);
}

// The list as a new process finds it, with every download slot taken, so that the list is read in full
// and no image request is sent.
inline RkAppsLinked* promotionWithoutDownloads() {
    RkAppsLinked* promo = RkAppsLinked::getInstance();
    promo->downloadsInFlight = RkAppsLinked::kMaxDownloadsInFlight;
    return promo;
}

inline void forgetPromotion() {
    eng::HttpClient::destroyInstance();
    RkGame::destroyInstance();
    RkAppsLinked::destroyInstance();
    endOfInput();
}

}  // namespace fuzz
