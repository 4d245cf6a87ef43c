// Class paths, method names and signatures of the host layer that the native side and the host share.
#pragma once

namespace host {

// The bridge class: its static receiving method takes each message text the native side sends; its
// native incoming method is how the host hands a reply text to the native side.
inline constexpr const char* kBridgeClass = "com/tarvik/ndkwrapper/NativeBridge";
inline constexpr const char* kBridgeReceive = "receiveFromNative";
inline constexpr const char* kBridgeIncoming = "sendToNative";

// The host class whose native "getKey" gives no result.
inline constexpr const char* kConfigClass = "com/tarvik/lib/RkConfig";
inline constexpr const char* kConfigGetKey = "getKey";

inline constexpr const char* kUtilsClass = "com/tarvik/lib/RkUtils";
inline constexpr const char* kAdsClass = "com/tarvik/lib/RkAdsManager";
inline constexpr const char* kNotificationClass = "com/tarvik/lib/RkNotification";
inline constexpr const char* kFireBaseClass = "com/tarvik/lib/RkFireBase";
inline constexpr const char* kFacebookClass = "com/tarvik/lib/RkFacebook";

inline constexpr const char* kSigVoid = "()V";
inline constexpr const char* kSigBool = "()Z";
inline constexpr const char* kSigString = "()Ljava/lang/String;";
inline constexpr const char* kSigStringToVoid = "(Ljava/lang/String;)V";
inline constexpr const char* kSigStringToBool = "(Ljava/lang/String;)Z";
inline constexpr const char* kSigStringToDouble = "(Ljava/lang/String;)D";
inline constexpr const char* kSigStringToString = "(Ljava/lang/String;)Ljava/lang/String;";
inline constexpr const char* kSigNotification = "(Ljava/lang/String;II)V";
inline constexpr const char* kSigIntToVoid = "(I)V";

}  // namespace host
