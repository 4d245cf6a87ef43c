// The game-services facade: leaderboards, achievements and three account sign-ins, answered by the host.
#include "services/RkGameServices.h"

#include "engine/io/UserDefault.h"
#include "services/MessageBridge.h"
#include "services/Rklog.h"

namespace {

// Registration in listen and removal in answer both use this group; if they differed, handlers
// would stay registered after their reply.
constexpr const char* kGroup = "RkGameServices";
constexpr const char* kAppleAccountKey = "oiuoqecdhgfda";

eng::Value oneMember(const char* key, const eng::Value& value) {
    eng::ValueMap params;
    params[key] = value;
    return eng::Value(params);
}

}  // namespace

RkGameServices* RkGameServices::m_sIntance = nullptr;

RkGameServices* RkGameServices::getInstance() {
    if (!m_sIntance) m_sIntance = new RkGameServices();
    return m_sIntance;
}

// Kept ids and callbacks go with the instance, but the remembered Apple account stays in the
// key-value store. A reply to an earlier sign-in then reaches a new instance with no callback: its
// id is kept and nothing is run.
void RkGameServices::destroyInstance() {
    delete m_sIntance;
    m_sIntance = nullptr;
}

RkGameServices::~RkGameServices() = default;

// The handler finds the singleton when the reply comes, so a reply never reaches a dropped instance.
void RkGameServices::listen(const std::string& reply,
                            void (RkGameServices::*handler)(eng::Node*, const eng::Value&)) {
    MessageBridge::addHandler(kGroup, reply, [handler](eng::Node* node, const eng::Value& value) {
        (getInstance()->*handler)(node, value);
    });
}

void RkGameServices::connect() {
    MessageBridge::send("connect");
}

void RkGameServices::submitScore(const std::string& leaderBoardName, int score) {
    if (score < 1) return;
    eng::ValueMap params;
    params["leaderBoardName"] = eng::Value(leaderBoardName);
    params["score"] = eng::Value(score);
    MessageBridge::send("submitScore", eng::Value(params));
}

void RkGameServices::unlockAchievement(const std::string& achievementName) {
    MessageBridge::send("unlockAchievement", oneMember("achievementName", eng::Value(achievementName)));
}

void RkGameServices::showLeaderBoardIntent(const std::string& leaderBoardName) {
    MessageBridge::send("showLeaderBoard", oneMember("leaderBoardName", eng::Value(leaderBoardName)));
}

void RkGameServices::showAchievementIntent() {
    MessageBridge::send("showAchievement");
}

// The handler and the callback are in place before the message goes out, so a host that answers
// during send finds both. A second call before the reply replaces the callback, and the first
// caller's is then never run. The other sign-ins keep the same order.
void RkGameServices::loginGooglePlus(LoginCallback callback) {
    listen("loginGooglePlusCallback", &RkGameServices::loginGooglePlusCallback);
    _googleLoginCallback = std::move(callback);
    MessageBridge::send("loginGooglePlus");
}

void RkGameServices::loginGameCenter(LoginCallback callback) {
    listen("loginGameCenterCallback", &RkGameServices::loginGameCenterCallback);
    _gameCenterLoginCallback = std::move(callback);
    MessageBridge::send("loginGameCenter");
}

void RkGameServices::loginApple(LoginCallback callback) {
    std::string remembered = eng::UserDefault::getInstance()->getStringForKey(kAppleAccountKey, "");
    if (!remembered.empty()) {
        // Stored first, because loginAppleCallback below runs it before this method returns.
        _appleLoginCallback = std::move(callback);
        eng::ValueMap answer;
        answer["isComplete"] = eng::Value(true);
        answer["id"] = eng::Value(remembered);
        // Builds the same map a host reply would carry, so both paths end in answer. The node is
        // null because the handler ignores it.
        loginAppleCallback(nullptr, eng::Value(answer));
        return;
    }
    listen("loginAppleCallback", &RkGameServices::loginAppleCallback);
    _appleLoginCallback = std::move(callback);
    MessageBridge::send("loginApple");
}

// Writes the store only: getAppleAccountId changes at the next successful loginApple. A host reply
// is not remembered by itself, so the game has to call this. An empty id makes the next loginApple
// ask the host again.
void RkGameServices::setAppleAccountId(const std::string& accountId) {
    eng::UserDefault::getInstance()->setStringForKey(kAppleAccountKey, accountId);
}

void RkGameServices::answer(const std::string& reply, const eng::Value& value, std::string& keptId,
                            const LoginCallback& callback) {
    // Removed before the callback runs. A callback that signs in again registers the same reply
    // name, and a later removal would drop that new registration.
    MessageBridge::removeHandler(kGroup, reply);
    // A reply that is not a map ends here: the kept id stays and the callback is not run.
    if (value.getType() != eng::Value::Type::MAP) return;
    eng::ValueMap params = value.asValueMap();
    bool succeeded = params["isComplete"].asBool();
    // A failure leaves the earlier id. After a sign-in as "A7" and then a failed one, the callback
    // gets false with "A7"; before any success the id is empty.
    if (succeeded) keptId = params["id"].asString();
    // A copy, so that a callback which signs in again replaces the stored one safely.
    LoginCallback run = callback;
    // Calling an empty std::function throws, so a sign-in made without a callback is skipped here.
    if (run) run(succeeded, keptId);
}

void RkGameServices::loginGooglePlusCallback(eng::Node*, const eng::Value& value) {
    Rklog::i("loginGooglePlusCallback");
    // The reply name must equal the one loginGooglePlus passed to listen, or answer would remove
    // the wrong registration. The same holds for the two handlers below.
    answer("loginGooglePlusCallback", value, _googlePlayerId, _googleLoginCallback);
}

void RkGameServices::loginGameCenterCallback(eng::Node*, const eng::Value& value) {
    answer("loginGameCenterCallback", value, _gameCenterPlayerId, _gameCenterLoginCallback);
}

void RkGameServices::loginAppleCallback(eng::Node*, const eng::Value& value) {
    answer("loginAppleCallback", value, _appleAccountId, _appleLoginCallback);
}
