// One promoted app of the cross-promotion list: its name, package id and the addresses of its images.
#pragma once

#include <string>

struct RkAppData {
    std::string name;
    std::string package;
    std::string iconUrl;
    std::string icon2Url;
    // The full-screen image for the orientation the list was read in.
    std::string interstitialUrl;
};
