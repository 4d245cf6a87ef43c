// One native ad as the host reported it: its texts and the paths of its pictures.
#pragma once

#include <string>

struct RkNativeAdData {
    std::string headline;
    std::string body;
    std::string callToAction;
    std::string iconPath;
    std::string imagePath;
};
