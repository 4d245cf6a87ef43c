// The game's own analytics events: screens shown, tutorial steps and mission start, completion and failure.
#include "services/AnalyticsManager.h"

#include "services/RkAnalytics.h"

AnalyticsManager* AnalyticsManager::shared() {
    static AnalyticsManager* instance = new AnalyticsManager();
    return instance;
}

AnalyticsManager::~AnalyticsManager() = default;

void AnalyticsManager::logEvent(const std::string& eventName) {
    RkAnalytics::logEvent(eventName, {}, 0.0);
}

void AnalyticsManager::missionStart(int missionId) {
    RkAnalytics::logEvent("Mission Start", {{"missionId", eng::Value(missionId)}}, 0.0);
}

void AnalyticsManager::missionComplete(int missionId, int stars) {
    RkAnalytics::logEvent("Mission Complete",
                          {{"missionId", eng::Value(missionId)}, {"stars", eng::Value(stars)}}, 0.0);
}

void AnalyticsManager::missionFail(int missionId) {
    RkAnalytics::logEvent("Mission Fail", {{"missionId", eng::Value(missionId)}}, 0.0);
}
