// The application delegate: prepares the view, search paths, design resolution and sheets, then runs the
// boot.
#pragma once

#include <array>
#include <cstdint>

#include "engine/platform/Application.h"

// The key of the game's encrypted texture archives, a build setting (-DDEADHOLM_TEXTURE_KEY_0=... to 3).
#ifndef DEADHOLM_TEXTURE_KEY_0
#define DEADHOLM_TEXTURE_KEY_0 0x6d1f3a27u
#endif
#ifndef DEADHOLM_TEXTURE_KEY_1
#define DEADHOLM_TEXTURE_KEY_1 0x9e04c5b8u
#endif
#ifndef DEADHOLM_TEXTURE_KEY_2
#define DEADHOLM_TEXTURE_KEY_2 0x2b7d61f0u
#endif
#ifndef DEADHOLM_TEXTURE_KEY_3
#define DEADHOLM_TEXTURE_KEY_3 0xc38a4e15u
#endif

class AppDelegate : public eng::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override = default;

    // 8-bit colour and alpha, 24-bit depth, 8-bit stencil, no multisampling.
    void initGLContextAttrs() override;
    // The archive key handed to the engine at start-up; the build's key unless the runner sets another.
    static std::array<uint32_t, 4>& textureArchiveKey();

    // Creates a 1280 x 720 view when there is none, sets 60 frames a second, declares compressed textures
    // premultiplied, hands over the archive key part by part, sets the search paths ("res", then
    // "cos_ipad" on 4:3 screens or "cos"), the 1280 x 720 design resolution (fixed width below a 1.78
    // frame ratio, fixed height from there), loads the three shared sprite sheets and runs the boot
    // screen. False when the boot screen cannot be built.
    bool applicationDidFinishLaunching() override;
    // Stop and restart the frame loop and the simple audio interface's music; nothing is saved here.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

// The native entry the host glue calls when the library is loaded: logs one line under the tag "main" and
// creates the process's delegate (a second call replaces and destroys the first).
void appNativeInit();
// The delegate made by appNativeInit, or null.
AppDelegate* appNativeDelegate();
// Destroys the delegate made by appNativeInit, as a new process would start without one.
void appNativeForget();
