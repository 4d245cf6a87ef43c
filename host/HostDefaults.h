// The simulated host's own classes and its default answers to the native side's messages.
#pragma once

namespace host {

class HostDefaults {
public:
    // Defines the static methods of RkUtils, RkAdsManager, RkNotification, RkFireBase and RkFacebook,
    // each answering from SimulatedHost::answers() at the time of the call.
    static void defineClasses();
    // Sets the replies that the host gives to the messages that expect one.
    static void defineResponders();
};

}  // namespace host
