// The host's analytics calls: events, timed events, age, user id and page views.
#pragma once

#include <string>

#include "engine/base/Value.h"

class RkAnalytics {
public:
    // "logEvent" {"eventName", "vMap": the parameters (an empty map gives {}), "valueToSum": real}.
    static void logEvent(const std::string& eventName, const eng::ValueMap& params, double valueToSum);
    static void endTimedEvent(const std::string& eventName);
    static void setAge(int age);
    static void setUserID(const std::string& userId);
    static void onPageView();
    // The host has no call for these; they send nothing.
    static void setGender(char gender);
    static void setLogEnabled(bool enabled);
};
