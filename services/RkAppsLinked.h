// Cross-promotion of the maker's other apps: the list from the remote configuration, the image cache in
// the writable folder, the choice of an app, install rewards, links, and the views that show them.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "services/RkAppData.h"

namespace eng {
class HttpClient;
class HttpResponse;
class Node;
class Sprite;
class Timeline;
namespace ui {
class Widget;
}
}  // namespace eng

// A popup frame read from the orientation folder: "in" when animated, and a close button ("image" /
// "btn_close") that runs onClose once, plays "out" and removes the popup 0.3 s later.
eng::Node* createdDefaultNodeByDesignerFile(const std::string& fileName);

class RkAppsLinked {
public:
    // Records are shared: views keep the records they were built from alive after the list changes.
    using AppPtr = std::shared_ptr<RkAppData>;

    struct Settings {
        // Attribution links are this address followed by "/<package>?pid=<app name>".
        std::string attributionBaseUrl;
        // A longer image download is refused by the HTTP client.
        std::size_t maxImageBytes;
    };
    static Settings& settings();
    static void restoreSettings();

    static constexpr int kNoResponse = -1008;
    static constexpr int kMaxDownloadsInFlight = 6;

    static RkAppsLinked* getInstance();
    // Drops the singleton (a restart, for tests); views already built keep their records.
    static void destroyInstance();
    virtual ~RkAppsLinked();

    // ---- List, images and choice ------------------------------------------------------------------------
    void handleAppData(const std::string& text);
    void downloadImage(const std::string& url);
    void onDownloadImageCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void saveImageToMemory(const std::vector<char>& data, const std::string& fileName);

    // The cache name of an image address: what follows "<server base URL>data/upload/". "" when the
    // address is not under that folder or the rest is not a plain image file name (a separator, "..",
    // a control character, or an extension other than .png, .jpg or .jpeg).
    std::string getFileNameFromUrl(const std::string& url) const;
    // Only plain names (as above) are looked up, and only in the writable folder.
    bool isFileExist(const std::string& fileName) const;
    std::string getFilePathFromUrl(const std::string& url) const;
    // nullptr when the file is absent or unreadable; the texture leaves the cache at once.
    eng::Sprite* getSpriteFromUrl(const std::string& url) const;

    AppPtr getAppData();
    int getRandomAppIndex();
    int getRandomAppIndexInter();
    bool isAppInstalled(const RkAppData& app) const;
    AppPtr getAppDataAt(int index) const;
    AppPtr getAppDataByPackageName(const std::string& package) const;
    int getTotalAppLink() const { return static_cast<int>(apps.size()); }

    void setPageIndexColor(const eng::Color3B& color) { pageIndexColor = color; }
    void setReceivedRewardApp(const std::string& package, bool received);
    bool isReceivedRewardApp(const std::string& package, bool defaultValue) const;

    eng::Node* createNodeWithResolution(const std::string& fileName) const;
    eng::Timeline* creatTimeLineWithResolution(const std::string& fileName) const;

    // "" for a package id that is not a plain dotted id.
    std::string getAppLinkUrl(const RkAppData& app) const;
    void openOtherApp(const RkAppData& app);
    bool isLoadedComplete() const;

    // ---- Views (each gives a node that the caller adds and positions, or nullptr) ---------------------
    eng::Node* getMoreGamePageViewInters();
    eng::Node* getMoreGamePageViewIcon();
    eng::Node* getMoreGamePageViewReward();
    eng::Node* getMoreGameListViewIcon();
    eng::Node* getMoreGameListViewReward();
    eng::Node* getMoreGameListViewRewardWithNativeAd();
    eng::Node* getMoreGameInters();
    eng::Node* getMoreIcon();
    eng::Node* getMoreIconDefault();
    eng::Node* getMoreGameListViewRewardDefault();
    eng::Node* getMoreGamePageViewRewardDefault();
    eng::Node* getMoreGameIntersDefault();
    eng::Node* getMoreGamePageViewIconDefault();
    eng::Node* getMoreGamePageViewIntersDefault();
    eng::Node* getMoreGameListViewIconDefault();
    bool fetchMoreGameDataToNode(eng::Node* node);

    std::vector<AppPtr> apps;
    eng::Color3B pageIndexColor{0, 0, 0};
    std::function<void()> onReward;
    std::function<void()> onClose;
    int rewardAmount = 1;
    bool animated = true;
    std::string description;
    bool landscape = false;
    int appCount = -1;
    int imagesReady = 0;
    int lastResponseCode = 0;
    int downloadsInFlight = 0;
    bool dataHandled = false;

private:
    RkAppsLinked();
    std::vector<int> candidates(bool needInterstitial) const;
    int chooseAmong(const std::vector<int>& candidates, bool logFirst) const;
    std::string orientationFolder() const;

    // Views.
    eng::Node* buildIconGrid(bool reward);
    eng::Node* buildSingleIcon(const std::string& fileName, bool playIn);
    void showRewardState(eng::Node* entry, const RkAppData& app, const std::string& labelName,
                         bool listLabel) const;
    void onRewardTap(eng::Node* entry, const AppPtr& app, const std::string& labelName, bool listLabel);
    eng::Node* wrapInPopup(const std::string& popupFile, eng::Node* content, float yOffset,
                           bool withDescription);

    static RkAppsLinked* m_sIntance;
};
