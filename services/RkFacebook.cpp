// The social-network facade: sign-in with profile and friends, sharing, invitations and app requests.
#include "services/RkFacebook.h"

#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "host/HostClasses.h"
#include "host/HostMethods.h"
#include "services/MessageBridge.h"
#include "services/Rklog.h"

namespace {

// Carries social-network requests to the host as named messages and brings the answers back to
// callers. A request registers a handler for its reply name, keeps the caller's callback in a
// member and sends the message; the reply handler later removes the registration, takes the
// callback out and runs it. Each kind of request has one callback slot, so a second request of
// that kind replaces a callback still waiting. Profile replies also fill the user's id, name and
// friends. Invitations and logout expect no reply, and the login state is asked for directly.
constexpr const char* kGroup = "RkFacebook";

// Null when no scene is running; the requests that use it then return without sending anything or
// calling their callbacks.
eng::Node* runningScene() {
    return eng::Director::getInstance()->getRunningScene();
}

bool isMap(const eng::Value& value) {
    return value.getType() == eng::Value::Type::MAP;
}

// Only logs: the request goes ahead with an empty callback, and the reply handlers test for that
// before calling. It takes flags rather than the callbacks so that callers can check first and
// move them afterwards.
void checkCallbacks(const char* operation, bool success, bool fail) {
    if (!success) Rklog::e("RkFacebook::%s - successFunc is null", operation);
    if (!fail) Rklog::e("RkFacebook::%s - failFunc is null", operation);
}

}  // namespace

RkFacebook* RkFacebook::m_sIntance = nullptr;

RkFacebook* RkFacebook::getInstance() {
    if (!m_sIntance) m_sIntance = new RkFacebook();
    return m_sIntance;
}

void RkFacebook::destroyInstance() {
    delete m_sIntance;
    m_sIntance = nullptr;
}

RkFacebook::~RkFacebook() = default;

// The handler finds the singleton when the reply comes, so a reply never reaches a dropped instance.
void RkFacebook::listen(const std::string& reply, void (RkFacebook::*handler)(eng::Node*, const eng::Value&),
                        eng::Node* target) {
    MessageBridge::addHandler(
        kGroup, reply,
        [handler](eng::Node* node, const eng::Value& value) { (getInstance()->*handler)(node, value); },
        target);
}

// Shared by login and loadProfile, which differ only in the message sent. Both wait for the same
// reply name and use the same slots, so starting one while the other is pending replaces its
// callbacks.
void RkFacebook::askForProfile(const char* message, eng::Node* target, Callback success, Callback fail) {
    listen("facebookLoginSuccess", &RkFacebook::loginSuccess, target);
    _loginSuccessCallback = std::move(success);
    _loginFailCallback = std::move(fail);
    // Sent last, so that a reply arriving during the call already finds the handler and the
    // callbacks in place.
    MessageBridge::send(message);
}

void RkFacebook::login(Callback success, Callback fail) {
    eng::Node* scene = runningScene();
    if (!scene) return;
    checkCallbacks("login", static_cast<bool>(success), static_cast<bool>(fail));
    askForProfile("facebookLogin", scene, std::move(success), std::move(fail));
}

// The node is ignored; the reply is tied to the running scene, as in the overload without a node.
void RkFacebook::login(eng::Node*, Callback success, Callback fail) {
    login(std::move(success), std::move(fail));
}

void RkFacebook::loadProfile(eng::Node* node, Callback success, Callback fail) {
    // A null node is logged but still passed on as the handler's target.
    if (!node) Rklog::e("RkFacebook::loadProfile - layer is null");
    checkCallbacks("loadProfile", static_cast<bool>(success), static_cast<bool>(fail));
    askForProfile("facebookLoadProfile", node, std::move(success), std::move(fail));
}

void RkFacebook::loadProfile(Callback success, Callback fail) {
    eng::Node* scene = runningScene();
    if (!scene) return;
    Rklog::e("RkFacebook::loadProfile - _node is null");
    checkCallbacks("loadProfile", static_cast<bool>(success), static_cast<bool>(fail));
    askForProfile("facebookLoadProfile", scene, std::move(success), std::move(fail));
}

void RkFacebook::share(eng::Node* node, const std::string& imagePath, Callback success) {
    if (!node) Rklog::e("RkFacebook::loadProfile - layer is null");
    if (!success) Rklog::e("RkFacebook::loadProfile - successFunc");
    listen("facebookShareSuccess", &RkFacebook::shareSuccess, node);
    // share and shareLink use this one slot and one reply name, so whichever was called last gets
    // its callback run by the next reply.
    _shareSuccessCallback = std::move(success);
    eng::ValueMap params;
    params["imageUrl"] = eng::Value(imagePath);
    MessageBridge::send("facebookShare", eng::Value(params));
}

void RkFacebook::shareLink(eng::Node* node, const std::string& contentUrl, const std::string& contentTitle,
                           const std::string& imageUrl, const std::string& contentDescription,
                           Callback success) {
    listen("facebookShareSuccess", &RkFacebook::shareSuccess, node);
    _shareSuccessCallback = std::move(success);
    eng::ValueMap params;
    params["contentUrl"] = eng::Value(contentUrl);
    params["contentTitle"] = eng::Value(contentTitle);
    params["imageURL"] = eng::Value(imageUrl);
    params["contentDescription"] = eng::Value(contentDescription);
    MessageBridge::send("facebookShareLink", eng::Value(params));
}

void RkFacebook::invite() {
    MessageBridge::send("facebookInvite");
}

void RkFacebook::sendRequest(const eng::Value& value, RequestCallback callback) {
    Rklog::e("RkFacebook - sendRequest 1");
    eng::Node* scene = runningScene();
    if (!scene) return;
    Rklog::e("RkFacebook - sendRequest 2");
    // The reply name here must match the one sendRequestSuccess removes, or the registration would
    // outlive its reply.
    listen("facebookSendRequestSuccess", &RkFacebook::sendRequestSuccess, scene);
    Rklog::e("RkFacebook - sendRequest 3");
    MessageBridge::send("facebookSendRequest", value);
    Rklog::e("RkFacebook - sendRequest 4");
    _sendRequestCallback = std::move(callback);
}

void RkFacebook::sendRequest(eng::Node*, const eng::Value& value, RequestCallback callback) {
    sendRequest(value, std::move(callback));
}

void RkFacebook::getAppRequest(eng::Node* layer, RequestCallback callback) {
    Rklog::e("getAppRequest 1");
    // The running scene is only a precondition here; the handler is tied to the layer the caller
    // passed.
    if (!runningScene()) return;
    Rklog::e("getAppRequest 2");
    listen("facebookGetAppRequestSuccess", &RkFacebook::getAppRequestSuccess, layer);
    Rklog::e("getAppRequest 3");
    MessageBridge::send("facebookGetAppRequest");
    Rklog::e("getAppRequest 4");
    _getAppRequestCallback = std::move(callback);
}

void RkFacebook::getAppRequest(RequestCallback callback) {
    eng::Node* scene = runningScene();
    if (!scene) return;
    listen("facebookGetAppRequestSuccess", &RkFacebook::getAppRequestSuccess, scene);
    MessageBridge::send("facebookGetAppRequest");
    _getAppRequestCallback = std::move(callback);
}

void RkFacebook::deleteRequest(const std::string& id, const std::string& data, RequestCallback callback) {
    eng::Node* scene = runningScene();
    if (!scene) return;
    // The handler is tied to the running scene, since this call takes no node of its own.
    listen("facebookDeleteRequestSuccess", &RkFacebook::deleteRequestSuccess, scene);
    eng::ValueMap params;
    params["id"] = eng::Value(id);
    params["data"] = eng::Value(data);
    MessageBridge::send("facebookDeleteRequest", eng::Value(params));
    _deleteRequestCallback = std::move(callback);
}

void RkFacebook::deleteRequest(eng::Node*, const std::string& id, const std::string& data,
                               RequestCallback callback) {
    deleteRequest(id, data, std::move(callback));
}

// Only sends the message. The user id, name and friends read from an earlier profile stay in
// memory.
void RkFacebook::logout() {
    MessageBridge::send("facebookLogout");
}

bool RkFacebook::isLoggedIn() {
    // A direct call into the host that returns its answer at once, with no reply handler involved.
    return host::HostMethods::callStaticBooleanMethod(host::kFacebookClass, "isLoggedIn", host::kSigBool, {},
                                                      _loggedIn);
}

std::string RkFacebook::getFriendNameById(const std::string& id) {
    // Names come from the friend lists that readProfile has stored, so nothing useful is found
    // before a profile reply has arrived.
    return _friendNames[id];
}

void RkFacebook::setFbIdAndName(const std::string&, const std::string&) {}

void RkFacebook::addFbFriendList(const std::string&) {}

// ---- replies

void RkFacebook::readProfile(const eng::ValueMap& params) {
    Rklog::d(" RkFacebook::loginSuccess - before cast userProfile");
    // loginSuccess has already checked that this key exists, which at() relies on. The result is a
    // local copy because params is const and the indexing below may add an entry for a missing
    // field.
    eng::ValueMap profile = params.at("userProfile").asValueMap();
    Rklog::d(" RkFacebook::loginSuccess - before cast friendList");
    auto friends = params.find("friendList");
    Rklog::d(" RkFacebook::loginSuccess - before cast userId");
    _userId = profile["userId"].asString();
    Rklog::d(" RkFacebook::loginSuccess - before cast fullName");
    _fullName = profile["fullName"].asString();
    // The friend list is optional: without it the user's id and name are still updated and the
    // stored friends stay as they were.
    if (friends == params.end()) return;
    for (const auto& entry : friends->second.asValueVector()) {
        eng::ValueMap fields = entry.asValueMap();
        std::string id = fields["id"].asString();
        _friendIds.push_back(id);
        // Keyed by id, so a friend who appears again gets the newest name.
        _friendNames[id] = fields["name"].asString();
    }
}

void RkFacebook::loginSuccess(eng::Node*, const eng::Value& value) {
    const eng::ValueMap& params = value.asValueMap();
    if (isMap(value) && params.count("userProfile")) {
        readProfile(params);
    } else {
        // A reply without a profile is only logged; the success callback below still runs, so
        // being called does not prove that the user's id and name were refreshed.
        Rklog::i(" RkFacebook::loginSuccess - valueMap[userProfile].isNull()");
    }
    // The callback is taken out, the slot cleared and the handler removed before the call. The
    // callback can therefore start another login or profile load, and nothing here wipes that new
    // registration afterwards. The explicit nullptr matters because a moved-from callback is not
    // guaranteed to be empty.
    Callback callback = std::move(_loginSuccessCallback);
    _loginSuccessCallback = nullptr;
    MessageBridge::removeHandler(kGroup, "facebookLoginSuccess");
    if (callback) {
        callback();
    } else {
        Rklog::d(" RkFacebook::loginSuccess - m_LoginSuccessSelector = null");
    }
}

void RkFacebook::shareSuccess(eng::Node*, const eng::Value&) {
    Callback callback = std::move(_shareSuccessCallback);
    _shareSuccessCallback = nullptr;
    // Removed before the callback runs, so a callback that shares again keeps its new handler.
    MessageBridge::removeHandler(kGroup, "facebookShareSuccess");
    if (callback) {
        Rklog::d("RkFacebook::shareSuccess - sucesss");
        callback();
    } else {
        Rklog::d("RkFacebook::shareSuccess - m_ShareSuccessSelector = null");
    }
}

void RkFacebook::sendRequestSuccess(eng::Node*, const eng::Value& value) {
    MessageBridge::removeHandler(kGroup, "facebookSendRequestSuccess");
    // A reply that is not a map ends the request without telling the caller. The stored callback
    // then stays in its slot until the next sendRequest replaces it.
    if (!isMap(value) || !_sendRequestCallback) return;
    RequestCallback callback = std::move(_sendRequestCallback);
    _sendRequestCallback = nullptr;
    callback(value.asValueMap());
}

void RkFacebook::getAppRequestSuccess(eng::Node*, const eng::Value& value) {
    Rklog::e("getAppRequest 5");
    // Unlike sendRequestSuccess, this empties the slot before looking at the reply, so a reply
    // that is not a map discards the callback uncalled.
    RequestCallback callback = std::move(_getAppRequestCallback);
    _getAppRequestCallback = nullptr;
    MessageBridge::removeHandler(kGroup, "facebookGetAppRequestSuccess");
    if (isMap(value)) {
        Rklog::e("getAppRequest 6");
        eng::ValueMap params = value.asValueMap();
        Rklog::e("getAppRequest 7");
        if (callback) {
            Rklog::e("getAppRequest 8");
            callback(params);
            Rklog::e("getAppRequest 9");
        }
        Rklog::e("getAppRequest 10");
    }
    Rklog::e("getAppRequest 11");
}

void RkFacebook::deleteRequestSuccess(eng::Node*, const eng::Value& value) {
    MessageBridge::removeHandler(kGroup, "facebookDeleteRequestSuccess");
    // As in sendRequestSuccess, the handler is already gone by now, and a reply that is not a map
    // leaves the callback stored but uncalled.
    if (!isMap(value) || !_deleteRequestCallback) return;
    RequestCallback callback = std::move(_deleteRequestCallback);
    _deleteRequestCallback = nullptr;
    callback(value.asValueMap());
}
