// The game's own analytics events: screens shown, tutorial steps and mission start, completion and failure.
#include "services/AnalyticsManager.h"

#include "services/RkAnalytics.h"

// Turns game events into RkAnalytics::logEvent calls with a fixed event name or the caller's own,
// named parameters where there are any, and a value of 0.0; the lazily made singleton keeps no
// event data.
AnalyticsManager* AnalyticsManager::m_sIntance = nullptr;

AnalyticsManager* AnalyticsManager::shared() {
    if (!m_sIntance) m_sIntance = new AnalyticsManager();
    return m_sIntance;
}

// Pointers taken from shared earlier are invalid after this, so fetch the manager anew. Calling it
// without an instance does nothing.
void AnalyticsManager::destroyInstance() {
    delete m_sIntance;
    m_sIntance = nullptr;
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
