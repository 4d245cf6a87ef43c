// The social-network facade: sign-in with profile and friends, sharing, invitations and app requests.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace eng {
class Node;
}

class RkFacebook {
public:
    using Callback = std::function<void()>;
    using RequestCallback = std::function<void(const eng::ValueMap&)>;

    static RkFacebook* getInstance();
    // Drops the singleton; the next getInstance makes a fresh one, as a new process would.
    static void destroyInstance();
    virtual ~RkFacebook();

    // The operations that use the running scene do nothing at all while the director shows none.
    void login(Callback success, Callback fail);
    void login(eng::Node* node, Callback success, Callback fail);
    void loadProfile(eng::Node* node, Callback success, Callback fail);
    void loadProfile(Callback success, Callback fail);
    void share(eng::Node* node, const std::string& imagePath, Callback success);
    void shareLink(eng::Node* node, const std::string& contentUrl, const std::string& contentTitle,
                   const std::string& imageUrl, const std::string& contentDescription, Callback success);
    void invite();
    void sendRequest(const eng::Value& value, RequestCallback callback);
    void sendRequest(eng::Node* node, const eng::Value& value, RequestCallback callback);
    void getAppRequest(eng::Node* layer, RequestCallback callback);
    void getAppRequest(RequestCallback callback);
    void deleteRequest(const std::string& id, const std::string& data, RequestCallback callback);
    void deleteRequest(eng::Node* layer, const std::string& id, const std::string& data,
                       RequestCallback callback);
    void logout();

    // The host's answer; without the host method, the service's own flag (which nothing sets).
    bool isLoggedIn();
    // The name a sign-in reply gave for the id; empty for an id no reply gave.
    std::string getFriendNameById(const std::string& id);
    void setFbIdAndName(const std::string& id, const std::string& name);
    void addFbFriendList(const std::string& text);

    const std::string& getUserId() const { return _userId; }
    const std::string& getFullName() const { return _fullName; }
    const std::vector<std::string>& getFriendIds() const { return _friendIds; }

    // Reply handlers (group "RkFacebook"); each removes its own registration.
    void loginSuccess(eng::Node* node, const eng::Value& value);
    void shareSuccess(eng::Node* node, const eng::Value& value);
    void sendRequestSuccess(eng::Node* node, const eng::Value& value);
    void getAppRequestSuccess(eng::Node* node, const eng::Value& value);
    void deleteRequestSuccess(eng::Node* node, const eng::Value& value);

private:
    static RkFacebook* m_sIntance;
    RkFacebook() = default;
    void listen(const std::string& reply, void (RkFacebook::*handler)(eng::Node*, const eng::Value&),
                eng::Node* target);
    void askForProfile(const char* message, eng::Node* target, Callback success, Callback fail);
    void readProfile(const eng::ValueMap& params);

    bool _loggedIn = false;
    std::vector<std::string> _friendIds;
    std::map<std::string, std::string> _friendNames;
    Callback _loginSuccessCallback;
    Callback _loginFailCallback;
    Callback _shareSuccessCallback;
    RequestCallback _sendRequestCallback;
    RequestCallback _getAppRequestCallback;
    RequestCallback _deleteRequestCallback;
    std::string _userId;
    std::string _fullName;
};
