// Pictures of what the director shows: the running scene (with a fade in progress) at the design size.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Types.h"
#include "engine/render/Canvas.h"

namespace eng {

class Image;

namespace utils {

// The design size pictures of the screen have: the GL view's visible size, 1280x720 without a view.
Size getScreenPictureSize();

// Whether pictures of the screen outline the nodes that have no picture (Renderer's placeholders) when the
// caller does not say: off until switched on, as a real screen draws nothing there; a debugging aid.
void setPlaceholdersShown(bool shown);
bool arePlaceholdersShown();

// Draws the screen into a canvas of the screen picture's size (cleared to opaque black first): the running
// scene, or during a fade the scene the fade shows with the fade colour over it. Nothing but black without
// a running scene. Without `placeholders`, as arePlaceholdersShown says.
void renderScreen(Canvas& canvas);
void renderScreen(Canvas& canvas, bool placeholders);

// The screen as an image (straight alpha, top row first). Autoreleased.
Image* captureScreenImage();
Image* captureScreenImage(bool placeholders);

// Writes the screen as a PNG into the writable folder under `fileName` (a plain name ending in ".png", as
// RenderTexture::saveToFile requires). The callback gets (succeeded, full path) at the start of the next
// frame, also when the name is refused or the write fails (then with false).
void captureScreen(const std::function<void(bool succeeded, const std::string& fullPath)>& afterCaptured,
                   const std::string& fileName);

}  // namespace utils
}  // namespace eng
