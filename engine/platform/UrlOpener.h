// Opening a URL with the platform; headless, the opener records what it was asked to open.
#pragma once

#include <string>
#include <vector>

namespace eng {

namespace UrlOpener {

// Only absolute URLs with a scheme are accepted; true when the URL was handed to the platform.
bool open(const std::string& url);
std::vector<std::string> opened();
void clear();

}  // namespace UrlOpener

}  // namespace eng
