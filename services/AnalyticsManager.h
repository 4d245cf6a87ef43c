// The game's own analytics events: screens shown, tutorial steps and mission start, completion and failure.
#pragma once

#include <string>

class AnalyticsManager {
public:
    static AnalyticsManager* shared();
    // Drops the singleton; the next shared makes a fresh one, as a new process would.
    static void destroyInstance();
    virtual ~AnalyticsManager();

    // An event without parameters and with a value of 0.0.
    void logEvent(const std::string& eventName);
    void missionStart(int missionId);
    void missionComplete(int missionId, int stars);
    void missionFail(int missionId);

private:
    static AnalyticsManager* m_sIntance;
    AnalyticsManager() = default;
};
