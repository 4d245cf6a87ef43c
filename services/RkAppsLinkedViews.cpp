// Cross-promotion views: page views, lists, single items and popups built from the orientation folder's
// designer files, with open, reward and close taps.
#include "engine/actions/DelayTime.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/designer/DesignerLoader.h"
#include "engine/designer/Timeline.h"
#include "engine/io/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/NodeCloner.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "services/RkAdsManager.h"
#include "services/RkAppsLinked.h"
#include "services/RkGame.h"
#include "services/Rklog.h"

using eng::ui::TouchEventType;
using eng::ui::Widget;

namespace {

// Builds the promotion views by loading a designer file, finding its named nodes, cloning a
// template per app and removing the template. Page views go through takePages, addPage and
// finishPages in that order, while wrapInPopup puts finished content into a frame with a close
// button. Taps hold the shared record and look up the singleton when they run. A reward tap either
// collects the reward or opens the app's link and then polls until the app is installed. When a
// required node is missing, the builder logs it and gives nullptr.
constexpr int kDotTag = 111;
constexpr float kDotSpacing = 30;
constexpr float kSlotWidth = 170;
constexpr float kSlotHeight = 185;
constexpr float kCloseDelay = 0.3f;
constexpr float kNativeAdDelay = 0.3f;
constexpr float kEntranceDelay = 0.05f;
constexpr float kInstallCheckInterval = 0.5f;
constexpr int kCloseButtonZ = 5;
// Counted in characters, not bytes.
constexpr std::size_t kNameLimit = 25;
const eng::Color3B kPressed(100, 100, 100);
const eng::Color3B kReleased(255, 255, 255);
const char* kNativeAdName = "default";

// Layout of one page of icons: how many fit, how many per row, and the position of slot 0, from
// which the others are measured.
struct Grid {
    int perPage;
    int columns;
    float x0;
    float y0;
};

Grid gridFor(bool landscape, bool reward) {
    // Landscape has two rows of four, portrait three rows of three. Reward pages start slightly
    // lower, 10 units in landscape and 20 in portrait.
    if (landscape) return Grid{8, 4, 95, reward ? 290.0f : 300.0f};
    return Grid{9, 3, 125, reward ? 505.0f : 525.0f};
}

eng::Vec2 slotPosition(const Grid& grid, int slot) {
    // Slots run left to right, then down. In the landscape icon grid, slot 5 is column 1, row 1: x
    // = 95 + 170 = 265 and y = 300 - 185 = 115.
    int column = slot % grid.columns;
    int row = slot / grid.columns;
    return eng::Vec2(grid.x0 + kSlotWidth * column, grid.y0 - kSlotHeight * row);
}

// Depth-first, first match: designer files may nest the named nodes in groups.
eng::Node* findNode(eng::Node* root, const std::string& name) {
    // Accepting null lets lookups be chained, as in findNode(findNode(root, "node"), "image"),
    // with a single test at the end.
    if (!root) return nullptr;
    // All direct children are compared before any is entered, so a near "image" wins over a deeper
    // one in an earlier sibling. The root itself is never matched.
    for (eng::Node* child : root->getChildren()) {
        if (child->getName() == name) return child;
    }
    for (eng::Node* child : root->getChildren()) {
        if (eng::Node* found = findNode(child, name)) return found;
    }
    return nullptr;
}

template <class T>
T* findAs(eng::Node* root, const std::string& name) {
    // Null both when the name is absent and when the node found has another type; the search does
    // not go on to a later node of the same name.
    return dynamic_cast<T*>(findNode(root, name));
}

// The designer files are assets from outside: a missing node makes the view unavailable, never a crash.
bool require(bool present, const std::string& file, const char* node) {
    // Returns its argument, so callers can join several checks with || and only the first missing
    // node is logged.
    if (!present) Rklog::e("cross-promotion view %s lacks its node %s", file.c_str(), node);
    return present;
}

void setVisible(eng::Node* root, const std::string& name, bool visible) {
    // Optional nodes may be absent: this and setText then do nothing and log nothing.
    if (eng::Node* node = findNode(root, name)) node->setVisible(visible);
}

void setText(eng::Node* root, const std::string& name, const std::string& text) {
    if (auto* label = findAs<eng::ui::Text>(root, name)) label->setString(text);
}

void loadPicture(eng::Node* node, const std::string& path) {
    // Designer files may use a widget or a plain sprite for the picture. Null or any other type is
    // left as it is.
    if (auto* view = dynamic_cast<eng::ui::ImageView*>(node)) {
        view->loadTexture(path);
    } else if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) {
        sprite->setTexture(path);
    }
}

eng::Vec2 centreOf(const eng::Node* node) {
    const eng::Size& size = node->getContentSize();
    return eng::Vec2(size.width / 2, size.height / 2);
}

// Counted in characters, so a cut never splits one.
std::string shortName(const std::string& name) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // In UTF-8, bytes of the form 10xxxxxx continue a character, so only the others are
        // counted.
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) continue;
        // Reached at the first byte of the 26th character, so i is a clean place to cut. A
        // 30-character name keeps its first 25 and gains "...", while one of 10 comes back
        // unchanged.
        if (characters == kNameLimit) return name.substr(0, i) + "...";
        ++characters;
    }
    return characters >= kNameLimit ? name + "..." : name;
}

// A tap acts when the touch ends; with feedback, the tinted node greys while pressed: from the touch's
// beginning, through any moves, to its end or cancellation.
void onTap(Widget* widget, std::function<void()> action, eng::Node* tinted = nullptr) {
    // Callers pass the result of a dynamic_cast straight in, so a picture that is no widget simply
    // gets no tap.
    if (!widget) return;
    widget->setTouchEnabled(true);
    widget->addTouchEventListener([action, tinted](eng::Ref*, TouchEventType type) {
        // A move leaves the colour alone, so the node stays grey under the finger; ending and
        // cancelling both restore it.
        if (tinted && type != TouchEventType::MOVED)
            tinted->setColor(type == TouchEventType::BEGAN ? kPressed : kReleased);
        // Runs after the colour is restored, and not for a cancelled touch.
        if (type == TouchEventType::ENDED) action();
    });
}

std::function<void()> opener(const RkAppsLinked::AppPtr& app) {
    // The lambda owns a share of the record, so the tap still works after handleAppData has
    // emptied the list.
    return [app] { RkAppsLinked::getInstance()->openOtherApp(*app); };
}

// The parts every page view shares: the page template taken out, the dots and their current marker.
struct Pages {
    eng::Node* root = nullptr;
    eng::ui::PageView* view = nullptr;
    eng::RefPtr<Widget> panel;
    eng::Node* outline = nullptr;
    eng::Node* full = nullptr;
};

bool takePages(eng::Node* root, const std::string& file, const eng::Color3B& color, Pages& pages) {
    pages.root = root;
    // Searched before root is tested, which works because findNode accepts null; the first require
    // then reports a file that did not load.
    pages.view = findAs<eng::ui::PageView>(root, "pageview");
    pages.outline = findNode(root, "circle_outline");
    pages.full = findNode(root, "circle_full");
    if (!require(root, file, "root") || !require(pages.view, file, "pageview") ||
        !require(pages.outline, file, "circle_outline") || !require(pages.full, file, "circle_full")) {
        return false;
    }
    for (Widget* page : pages.view->getPages()) {
        // The loop does not stop at a match, so the last page named "panel" becomes the template.
        if (page->getName() == "panel") pages.panel = page;
    }
    if (!require(pages.panel.get(), file, "panel")) return false;
    pages.outline->setColor(color);
    pages.full->setColor(color);
    // Must follow the assignment to pages.panel, which keeps the template alive. The view now
    // starts empty, so page indexes begin at 0.
    pages.view->removeAllPages();
    return true;
}

Widget* addPage(Pages& pages, long index, float dotX) {
    Widget* page = pages.panel->clone();
    pages.view->addPage(page);
    eng::Node* dot = eng::ui::NodeCloner::clone(pages.outline);
    // Tags run from 111 upwards in page order; finishPages uses them to find the dot of the
    // current page.
    dot->setTag(kDotTag + static_cast<int>(index));
    dot->setPositionX(dotX);
    pages.root->addChild(dot);
    return page;
}

// Call once, after the last addPage: it removes the outline that addPage clones for each dot.
void finishPages(Pages& pages) {
    eng::Node* root = pages.root;
    eng::Node* full = pages.full;
    // Null when no page was added; the marker then stays where the designer file put it.
    if (eng::Node* first = root->getChildByTag(kDotTag)) {
        full->setPosition(first->getPosition());
        // A single page needs no indicator, so both the dot and the marker are hidden.
        if (pages.view->getPages().size() == 1) {
            full->setVisible(false);
            first->setVisible(false);
        }
    }
    eng::ui::PageView* view = pages.view;
    view->addEventListener([root, full, view](eng::Ref*, eng::ui::PageView::EventType) {
        // The current index leads back to the tag given in addPage: page 2 looks for tag 113.
        eng::Node* dot = root->getChildByTag(kDotTag + static_cast<int>(view->getCurrentPageIndex()));
        if (dot) full->setPosition(dot->getPosition());
    });
    pages.outline->removeFromParent();
}

void removeTemplate(eng::Node* node) {
    if (node) node->removeFromParent();
}

}  // namespace

// ---- Popup frame -----------------------------------------------------------------------------------------

eng::Node* createdDefaultNodeByDesignerFile(const std::string& fileName) {
    RkAppsLinked* promo = RkAppsLinked::getInstance();
    eng::Node* popup = promo->createNodeWithResolution(fileName);
    // The close listener keeps a counted reference to this timeline, since "out" may be played
    // long after this function has returned.
    eng::RefPtr<eng::Timeline> timeline = promo->creatTimeLineWithResolution(fileName);
    // The button is searched for inside "image", so a popup that passes this check is known to
    // have both. wrapInPopup relies on that.
    auto* close = findAs<eng::ui::Button>(findNode(popup, "image"), "btn_close");
    if (!require(popup && timeline, fileName, "root") || !require(close, fileName, "image/btn_close"))
        return nullptr;
    // The timeline has to be attached to the popup before "in" or "out" can move anything.
    popup->runAction(timeline.get());
    if (promo->animated) {
        timeline->play("in", false);
    } else {
        // Without the entrance clip, "Panel" is hidden instead.
        setVisible(popup, "Panel", false);
    }
    // Raised so that content added to "image" later does not cover the button.
    close->setLocalZOrder(kCloseButtonZ);
    close->addTouchEventListener([popup, close, timeline](eng::Ref*, TouchEventType type) {
        if (type != TouchEventType::ENDED) return;
        RkAppsLinked* owner = RkAppsLinked::getInstance();
        if (owner->onClose) {
            std::function<void()> callback = owner->onClose;  // it may replace onClose while it runs
            callback();
            // onClose belongs to the shared singleton; left in place, it would run again when the
            // next popup closes.
            owner->onClose = nullptr;
        }
        // The popup stays for another 0.3 s, and a second tap in that time would run the close
        // steps again.
        close->setEnabled(false);
        if (owner->animated) timeline->play("out", false);
        // The delay gives "out" time to show. It applies without animation too.
        popup->runAction(
            eng::Sequence::create(eng::DelayTime::create(kCloseDelay), eng::RemoveSelf::create()));
    });
    return popup;
}

eng::Node* RkAppsLinked::wrapInPopup(const std::string& popupFile, eng::Node* content, float yOffset,
                                     bool withDescription) {
    eng::Node* popup = createdDefaultNodeByDesignerFile(popupFile);
    if (!popup) return nullptr;
    eng::Node* body = findNode(popup, "image");
    // Content may be null, for example when no app could be chosen; the frame is then shown
    // without it.
    if (content) {
        eng::Vec2 centre = centreOf(body);
        // A positive yOffset lowers the content: in a 600 by 400 body, an offset of 40 puts it at
        // (300, 160).
        content->setPosition(centre.x, centre.y - yOffset);
        body->addChild(content);
    }
    if (withDescription) setText(body, "lb_desc", description);
    return popup;
}

eng::Node* RkAppsLinked::getMoreGameListViewRewardDefault() {
    bool native = RkGame::getInstance()->isRewardMoreGameNative;
    eng::Node* list = native ? getMoreGameListViewRewardWithNativeAd() : getMoreGameListViewReward();
    eng::Node* popup = wrapInPopup("moregame_reward_list_default.csb", list, 40, true);
    // Replaces any onClose set earlier. The close button reads it only when tapped, so setting it
    // after the popup is built is soon enough. The ad is hidden here because removing the popup is
    // a separate step from hiding the ad.
    onClose = [] {
        if (RkGame::getInstance()->isRewardMoreGameNative)
            RkAdsManager::getInstance()->setNativeAdVisible(false);
    };
    return popup;
}

eng::Node* RkAppsLinked::getMoreGamePageViewRewardDefault() {
    return wrapInPopup("moregame_reward_default.csb", getMoreGamePageViewReward(), 0, true);
}

eng::Node* RkAppsLinked::getMoreGameIntersDefault() {
    return wrapInPopup("moregame_inters_default.csb", getMoreGameInters(), 0, false);
}

eng::Node* RkAppsLinked::getMoreGamePageViewIconDefault() {
    return wrapInPopup("moregame_pageview_icon_default.csb", getMoreGamePageViewIcon(), 0, false);
}

eng::Node* RkAppsLinked::getMoreGamePageViewIntersDefault() {
    return wrapInPopup("moregame_pageview_inters_default.csb", getMoreGamePageViewInters(), 0, false);
}

// ---- Page views ------------------------------------------------------------------------------------------

eng::Node* RkAppsLinked::getMoreGamePageViewInters() {
    const std::string file = "moregame_pageview_inters.csb";
    if (apps.empty()) return nullptr;
    Pages pages;
    if (!takePages(createNodeWithResolution(file), file, pageIndexColor, pages)) return nullptr;
    // Centres the dots around x = 0. With five apps, all cached, half is 2 and the dots stand at
    // -60, -30, 0, 30 and 60.
    const long half = static_cast<long>(apps.size()) / 2;
    for (const AppPtr& app : apps) {
        eng::Sprite* sprite = getSpriteFromUrl(app->interstitialUrl);
        // Skipped before a page is made, so a missing picture leaves no blank page and indexes
        // stay consecutive.
        if (!sprite) continue;
        long index = static_cast<long>(pages.view->getPages().size());
        Widget* page = addPage(pages, index, static_cast<float>(index - half) * kDotSpacing);
        sprite->setPosition(centreOf(page));
        page->addChild(sprite);
        onTap(page, opener(app));
    }
    finishPages(pages);
    return pages.root;
}

eng::Node* RkAppsLinked::getMoreGamePageViewIcon() {
    return buildIconGrid(false);
}

eng::Node* RkAppsLinked::getMoreGamePageViewReward() {
    return buildIconGrid(true);
}

// Records take the slots in list order (for rewards, only those not yet rewarded); a record without an
// icon file leaves its slot empty.
eng::Node* RkAppsLinked::buildIconGrid(bool reward) {
    const std::string file = reward ? "moregame_reward.csb" : "moregame_pageview_icon.csb";
    Pages pages;
    eng::Node* root = createNodeWithResolution(file);
    eng::Node* icon = findNode(root, "icon");
    if (!takePages(root, file, pageIndexColor, pages) || !require(icon, file, "icon")) return nullptr;
    const Grid grid = gridFor(landscape, reward);
    // Whole division, used to centre the dots: 20 apps at 8 per page give 2, so the three dots
    // stand at -30, 0 and 30.
    const int pagesAcross = static_cast<int>(apps.size()) / grid.perPage;
    Widget* page = nullptr;
    int position = 0;
    for (const AppPtr& app : apps) {
        if (reward && isReceivedRewardApp(app->package, false)) continue;
        int pageIndex = position / grid.perPage;
        int slot = position % grid.perPage;
        ++position;
        // A page is opened at its first slot, before the icon file is checked. The slots after it
        // need that page even when slot 0 stays empty.
        if (slot == 0) page = addPage(pages, pageIndex, kDotSpacing * (pageIndex - 0.5f * pagesAcross));
        std::string path = getFilePathFromUrl(app->iconUrl);
        if (path.empty()) continue;
        eng::Node* entry = eng::ui::NodeCloner::clone(icon);
        entry->setPosition(slotPosition(grid, slot));
        page->addChild(entry);
        eng::Node* image = findNode(entry, "image");
        loadPicture(image, path);
        bool installed = isAppInstalled(*app);
        if (reward) {
            // The same label name is given again to onRewardTap, which refreshes the entry once
            // the app has been installed.
            showRewardState(entry, *app, "lb_reward", false);
            // Slightly faded until installed; the plain grid below does the same with 200.
            if (!installed && image) image->setOpacity(220);
            onTap(
                dynamic_cast<Widget*>(image),
                [entry, app] { RkAppsLinked::getInstance()->onRewardTap(entry, app, "lb_reward", false); },
                image);
        } else {
            if (installed)
                setVisible(entry, "image_download", false);
            else if (image)
                image->setOpacity(200);
            onTap(dynamic_cast<Widget*>(image), opener(app), image);
        }
    }
    finishPages(pages);
    // Removed only after the loop, as each entry is cloned from it.
    removeTemplate(icon);
    return root;
}

// ---- Reward state and taps -------------------------------------------------------------------------------

void RkAppsLinked::showRewardState(eng::Node* entry, const RkAppData& app, const std::string& labelName,
                                   bool listLabel) const {
    bool installed = isAppInstalled(app);
    setVisible(entry, "image_download", !installed);
    setVisible(entry, "image_reward", installed);
    // In lists the label is always visible and reads "Install" or the reward, such as "+1". In the
    // grid it appears only once the app is installed.
    setVisible(entry, labelName, installed || listLabel);
    setText(entry, labelName, installed ? "+" + std::to_string(rewardAmount) : "Install");
}

void RkAppsLinked::onRewardTap(eng::Node* entry, const AppPtr& app, const std::string& labelName,
                               bool listLabel) {
    // Decided at the moment of the tap, not from what the entry shows: an app installed since the
    // last check is rewarded at once.
    if (isAppInstalled(*app)) {
        if (onReward) {
            // Copied first, so the function stays alive if it assigns a new onReward while
            // running. Unlike onClose it is not cleared, because other entries may still be
            // collected.
            std::function<void()> callback = onReward;
            callback();
        }
        // Stored so that views built later leave this app out; the entry in the present view is
        // hidden by hand below.
        setReceivedRewardApp(app->package, true);
        entry->setVisible(false);
        return;
    }
    openOtherApp(*app);
    // Looks every half second for the app to be installed. Installing does not pay out by itself:
    // the entry changes to its reward state, and the player collects with another tap.
    entry->schedule(
        [entry, app, labelName, listLabel](float) {
            RkAppsLinked* owner = RkAppsLinked::getInstance();
            if (!owner->isAppInstalled(*app)) return;
            owner->showRewardState(entry, *app, labelName, listLabel);
            // Ends the polling under the same key it was started with; without this the state
            // would be set again every half second.
            entry->unschedule("schedule_download");
        },
        kInstallCheckInterval, "schedule_download");
}

// ---- Lists -----------------------------------------------------------------------------------------------

eng::Node* RkAppsLinked::getMoreGameListViewIcon() {
    const std::string file = "moregame_listview.csb";
    eng::Node* root = createNodeWithResolution(file);
    auto* list = findAs<eng::ui::ListView>(root, "listview");
    auto* icon = findAs<Widget>(root, "icon");
    if (!require(root, file, "root") || !require(list, file, "listview") || !require(icon, file, "icon")) {
        return nullptr;
    }
    for (const AppPtr& app : apps) {
        std::string path = getFilePathFromUrl(app->iconUrl);
        // Installed apps are left out here, whereas the icon grid keeps them and only hides their
        // download mark.
        if (path.empty() || isAppInstalled(*app)) continue;
        Widget* entry = icon->clone();
        eng::Node* image = findNode(entry, "image");
        loadPicture(image, path);
        onTap(dynamic_cast<Widget*>(image), opener(app), image);
        list->pushBackCustomItem(entry);
    }
    removeTemplate(icon);
    return root;
}

eng::Node* RkAppsLinked::getMoreGameListViewReward() {
    const std::string file = "moregame_reward_list.csb";
    eng::Node* root = createNodeWithResolution(file);
    auto* list = findAs<eng::ui::ListView>(root, "listview");
    auto* item = findAs<Widget>(root, "item");
    if (!require(root, file, "root") || !require(list, file, "listview") || !require(item, file, "item")) {
        return nullptr;
    }
    int position = 0;
    for (const AppPtr& app : apps) {
        if (isReceivedRewardApp(app->package, false)) continue;
        // Taken before the icon check, so the logged number is the app's place among those not yet
        // rewarded, and rows without an icon leave gaps.
        int index = position++;
        std::string path = getFilePathFromUrl(app->iconUrl);
        if (path.empty()) continue;
        Widget* row = item->clone();
        loadPicture(findNode(row, "image"), path);
        setText(row, "lb_name", shortName(app->name));
        showRewardState(row, *app, "lb_cta", true);
        // The whole row takes the tap and greys, not just its picture.
        onTap(
            row, [row, app] { RkAppsLinked::getInstance()->onRewardTap(row, app, "lb_cta", true); }, row);
        list->pushBackCustomItem(row);
        eng::Vec2 world;
        if (eng::Node* download = findNode(row, "image_download")) {
            world = download->getParent()->convertToWorldSpace(download->getPosition());
        }
        eng::log("item %d x=%f, y=%f", index, world.x, world.y);
    }
    list->addEventListener([list](eng::Ref*, eng::ui::ScrollView::EventType) {
        const eng::Vec2& offset = list->getInnerContainerPosition();
        eng::log("x = %f, y = %f", offset.x, offset.y);
    });
    removeTemplate(item);
    return root;
}

eng::Node* RkAppsLinked::getMoreGameListViewRewardWithNativeAd() {
    eng::Node* root = getMoreGameListViewReward();
    auto* list = findAs<eng::ui::ListView>(root, "listview");
    eng::Node* adFile = eng::DesignerLoader::createNode("tarvik/ads_native_1.csb");
    // Each of these cases falls back to the list without an ad. If the list itself could not be
    // built, root is null and null is returned.
    if (!list || !adFile || !RkAdsManager::getInstance()->isNativeAdAvailable(kNativeAdName)) return root;
    auto* item = dynamic_cast<eng::ui::Layout*>(findNode(adFile, "item"));
    if (!item) return root;
    // Holds the item while it has no parent: it leaves the ad file's tree on the next line and
    // joins the list on the one after.
    eng::RefPtr<eng::ui::Layout> keep(item);
    item->removeFromParentAndCleanup(false);
    // Placed first, so it shows while the list is near its start; the scroll listener below
    // depends on that.
    list->insertCustomItem(item, 0);
    RkAdsManager* ads = RkAdsManager::getInstance();
    ads->setNativeAdPositionWithNode(item, kNativeAdName, 1.0f);
    // Shown 0.3 s later and positioned a second time, because the caller places the list only
    // after this function returns, which moves the item.
    root->scheduleOnce(
        [item](float) {
            RkAdsManager::getInstance()->setNativeAdVisible(true);
            RkAdsManager::getInstance()->setNativeAdPositionWithNode(item, kNativeAdName, 1.0f);
        },
        kNativeAdDelay, "show_native_ad");
    list->addEventListener([list, item](eng::Ref*, eng::ui::ScrollView::EventType) {
        RkAdsManager* manager = RkAdsManager::getInstance();
        int limit = static_cast<int>(item->getContentSize().width - 20);
        // The inner container's x falls as the list scrolls. For an item 300 wide the limit is
        // 280, so the ad is hidden below x = -280, when about 20 units of the item remain. Above
        // that it is shown and moved along with the item.
        if (list->getInnerContainerPosition().x < -limit) {
            manager->setNativeAdVisible(false);
        } else {
            manager->setNativeAdVisible(true);
            manager->setNativeAdPositionWithNode(item, kNativeAdName, 1.0f);
        }
    });
    return root;
}

eng::Node* RkAppsLinked::getMoreGameListViewIconDefault() {
    const std::string file = "moregame_listview_default.csb";
    if (apps.empty()) return nullptr;
    eng::Node* panel = createNodeWithResolution(file);
    eng::RefPtr<eng::Timeline> timeline = creatTimeLineWithResolution(file);
    eng::Node* body = findNode(panel, "image");
    if (!require(panel && timeline, file, "root") || !require(body, file, "image")) return nullptr;
    // A list that cannot be built does not stop the panel, which is then returned without one.
    if (eng::Node* list = getMoreGameListViewIcon()) {
        list->setPosition(centreOf(body));
        body->addChild(list);
    }
    // Hidden until the callback below, so the panel is not seen at its final place before it
    // slides in.
    panel->setVisible(false);
    // The entrance depends on where the caller puts the panel, which is not known until after the
    // return; the short wait lets the position be read then.
    panel->scheduleOnce(
        [panel, timeline](float) {
            panel->setVisible(true);
            panel->runAction(timeline.get());
            RkAppsLinked* owner = RkAppsLinked::getInstance();
            if (!owner->animated) return;
            eng::Size visible = eng::Director::getInstance()->getVisibleSize();
            int halfWidth = static_cast<int>(visible.width) / 2;
            int halfHeight = static_cast<int>(visible.height) / 2;
            const eng::Vec2& at = panel->getPosition();
            const char* clip = nullptr;
            // The panel enters from the nearer side: on a landscape screen 1280 wide, half is 640
            // and a panel at x = 100 plays "in_left". One exactly in the middle has no nearer
            // side, so no clip is played.
            if (owner->landscape) {
                if (at.x < halfWidth)
                    clip = "in_left";
                else if (at.x > halfWidth)
                    clip = "in_right";
            } else {
                if (at.y > halfHeight)
                    clip = "in_top";
                else if (at.y < halfHeight)
                    clip = "in_bottom";
            }
            if (clip) timeline->play(clip, false);
        },
        kEntranceDelay, "moregame_entrance");
    return panel;
}

// ---- Single items ----------------------------------------------------------------------------------------

eng::Node* RkAppsLinked::getMoreGameInters() {
    const std::string file = "moregame_inters.csb";
    int index = getRandomAppIndexInter();
    if (index < 0) return nullptr;
    AppPtr app = apps[index];
    eng::Node* root = createNodeWithResolution(file);
    auto* panel = findAs<Widget>(root, "panel");
    eng::Sprite* sprite = getSpriteFromUrl(app->interstitialUrl);
    // The app was chosen by its address alone, so its picture may still be missing; the view is
    // then given up and no other app is tried.
    if (!sprite || !require(panel, file, "panel")) return nullptr;
    sprite->setPosition(centreOf(panel));
    panel->addChild(sprite);
    onTap(panel, opener(app));
    return root;
}

eng::Node* RkAppsLinked::getMoreIcon() {
    return buildSingleIcon("tarvik/moregame_icon.csb", false);
}

eng::Node* RkAppsLinked::getMoreIconDefault() {
    return buildSingleIcon("tarvik/moregame_icon_default.csb", true);
}

eng::Node* RkAppsLinked::buildSingleIcon(const std::string& fileName, bool playIn) {
    int index = getRandomAppIndex();
    if (index < 0) return nullptr;
    AppPtr app = apps[index];
    std::string path = getFilePathFromUrl(app->iconUrl);
    if (path.empty()) return nullptr;
    // Loaded by its full path: the single icons use one file for both orientations, not the
    // orientation folder.
    eng::Node* root = eng::DesignerLoader::createNode(fileName);
    eng::Node* image = findNode(findNode(root, "node"), "image");
    if (!require(image, fileName, "node/image")) return nullptr;
    loadPicture(image, path);
    // No tint is passed, so this icon does not grey while pressed.
    onTap(dynamic_cast<Widget*>(image), opener(app));
    if (playIn) {
        // The animation is optional: without a timeline the icon is still returned, standing
        // still. With one, "in" repeats.
        if (eng::Timeline* timeline = eng::DesignerLoader::createTimeline(fileName)) {
            root->runAction(timeline);
            timeline->play("in", true);
        }
    }
    return root;
}

bool RkAppsLinked::fetchMoreGameDataToNode(eng::Node* node) {
    // Works on a node supplied by the caller, and getChildByName replaces the nested search used
    // elsewhere. All four parts must have the right type before anything is changed, so a refused
    // node keeps its contents.
    auto* icon = node ? dynamic_cast<eng::ui::ImageView*>(node->getChildByName("icon")) : nullptr;
    auto* headline = node ? dynamic_cast<eng::ui::Text*>(node->getChildByName("headline")) : nullptr;
    auto* button = node ? dynamic_cast<eng::ui::Button*>(node->getChildByName("button")) : nullptr;
    auto* action = node ? dynamic_cast<eng::ui::Text*>(node->getChildByName("callToAction")) : nullptr;
    if (!icon || !headline || !button || !action) {
        Rklog::e("can be fetch to structure of node");
        return false;
    }
    AppPtr app = getAppData();
    // False as well when there is no app to offer, for example because every one is installed.
    if (!app) return false;
    std::string path = getFilePathFromUrl(app->iconUrl);
    // A missing icon file is no failure: the node keeps its picture and still gets the name and
    // the tap.
    if (!path.empty()) icon->loadTexture(path);
    headline->setString(app->name);
    onTap(button, opener(app));
    return true;
}
