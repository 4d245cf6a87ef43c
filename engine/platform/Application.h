// The base of the game's application delegate.
#pragma once

namespace eng {

// The runner (or the host) creates one delegate, asks for its GL context attributes, calls
// applicationDidFinishLaunching once, then drives frames and the background / foreground signals.
// getInstance() is the delegate constructed last that still exists.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();

    // Sets the attributes through GLView::setGLContextAttrs; the default leaves them as they are.
    virtual void initGLContextAttrs() {}
    // False stops the start-up.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace eng
