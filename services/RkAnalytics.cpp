// The host's analytics calls: events, timed events, age, user id and page views.
#include "services/RkAnalytics.h"

#include "services/MessageBridge.h"

namespace {

// Packs values under fixed keys and hands them to MessageBridge as named messages: logEvent builds
// a three-entry map, the one-value calls go through sendOne, and onPageView sends its name alone.
// Nothing is kept between calls, so they may come in any order.
void sendOne(const char* message, const char* key, const eng::Value& value) {
    eng::ValueMap params;
    params[key] = value;
    MessageBridge::send(message, eng::Value(params));
}

}  // namespace

void RkAnalytics::logEvent(const std::string& eventName, const eng::ValueMap& params, double valueToSum) {
    eng::ValueMap message;
    message["eventName"] = eng::Value(eventName);
    // Nested whole under its own key, so a parameter called "eventName" cannot overwrite the
    // event's own name.
    message["vMap"] = eng::Value(params);
    message["valueToSum"] = eng::Value(valueToSum);
    MessageBridge::send("logEvent", eng::Value(message));
}

void RkAnalytics::endTimedEvent(const std::string& eventName) {
    sendOne("endTimedEvent", "eventName", eng::Value(eventName));
}

void RkAnalytics::setAge(int age) {
    sendOne("setAge", "age", eng::Value(age));
}

void RkAnalytics::setUserID(const std::string& userId) {
    sendOne("setUserID", "userID", eng::Value(userId));
}

void RkAnalytics::onPageView() {
    MessageBridge::send("onPageView");
}

void RkAnalytics::setGender(char) {}

void RkAnalytics::setLogEnabled(bool) {}
