// The game-services facade: leaderboards, achievements and three account sign-ins, answered by the host.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Value.h"

namespace eng {
class Node;
}

class RkGameServices {
public:
    using LoginCallback = std::function<void(bool succeeded, const std::string& accountId)>;

    static RkGameServices* getInstance();
    // Drops the singleton; the next getInstance makes a fresh one, as a new process would.
    static void destroyInstance();
    virtual ~RkGameServices();

    void connect();
    // Sends nothing for a score below 1.
    void submitScore(const std::string& leaderBoardName, int score);
    void unlockAchievement(const std::string& achievementName);
    void showLeaderBoardIntent(const std::string& leaderBoardName);
    void showAchievementIntent();

    // The callback gets whether this sign-in succeeded and the id of the last one that did. It stays
    // stored after the reply, until the next sign-in of the same kind replaces it.
    void loginGooglePlus(LoginCallback callback);
    void loginGameCenter(LoginCallback callback);
    // With an account id remembered under "oiuoqecdhgfda", answers at once (before returning) with that id
    // and sends nothing. The remembered id is a hint kept by this device, not a sign-in the host checked.
    void loginApple(LoginCallback callback);
    void setAppleAccountId(const std::string& accountId);

    const std::string& getGooglePlayerId() const { return _googlePlayerId; }
    const std::string& getGameCenterPlayerId() const { return _gameCenterPlayerId; }
    const std::string& getAppleAccountId() const { return _appleAccountId; }

    // Reply handlers (group "RkGameServices"); each removes its own registration.
    void loginGooglePlusCallback(eng::Node* node, const eng::Value& value);
    void loginGameCenterCallback(eng::Node* node, const eng::Value& value);
    void loginAppleCallback(eng::Node* node, const eng::Value& value);

private:
    static RkGameServices* m_sIntance;
    RkGameServices() = default;
    void listen(const std::string& reply, void (RkGameServices::*handler)(eng::Node*, const eng::Value&));
    // Keeps the id of a successful sign-in, runs the callback with the kept id and drops the registration.
    void answer(const std::string& reply, const eng::Value& value, std::string& keptId,
                const LoginCallback& callback);

    std::string _googlePlayerId;
    LoginCallback _googleLoginCallback;
    std::string _gameCenterPlayerId;
    LoginCallback _gameCenterLoginCallback;
    LoginCallback _appleLoginCallback;
    std::string _appleAccountId;
};
