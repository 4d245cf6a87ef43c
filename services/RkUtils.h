// The utilities service: value compression and base64, host alerts, rating, sharing and invitations.
#pragma once

#include <cstdint>
#include <string>

#include "services/MessageBridge.h"

// Standard base64 (RFC 4648 alphabet, "=" filling, one line); an empty input gives an empty text.
std::string base64_encode(const unsigned char* bytes, uint32_t length);
// Lenient decoding: stops at the end, at the first "=" or at the first character outside the alphabet.
std::string base64_decode(const std::string& text);

class RkUtils {
public:
    static RkUtils* getInstance();
    // Drops the singleton; the next getInstance makes a fresh one, as a new process would.
    static void destroyInstance();
    virtual ~RkUtils();

    // zlib (level 9) then base64; throws std::runtime_error when zlib fails.
    std::string compress(const std::string& text);
    // Empty for an empty input and on every failure; never throws.
    std::string deCompress(const std::string& text);

    std::string zLib_compress_string(const std::string& text, int level);
    std::string zLib_decompress_string(const std::string& bytes);
    std::string base64_compress_string(const std::string& text);
    std::string base64_decompress_string(const std::string& text);

    void alert(const std::string& title, const std::string& message);
    void rateAlert(const std::string& title, const std::string& message);
    // Captures the screen into the writable folder; once the capture has succeeded, shares it with the text.
    void shareThisScreen(const std::string& text, const std::string& fileName);
    // Shares a picture of the game's resources, copied once into the writable folder. A file name with a
    // path in it is refused, and nothing is sent when the picture cannot be copied.
    void shareImage(const std::string& text, const std::string& fileName);
    void shareTwitter(const std::string& message, const std::string& fileName, const std::string& link);
    // Shares the game's store page.
    void shareFacebook();
    void deleteAllLocalData();
    // The handler itself takes the "facebookSendRequestSuccess" reply (group "RkFacebook"), until a later
    // registration of that reply replaces it.
    void inviteFacebook(MessageBridge::Handler handler);
    // Opens the game's store page.
    void rateGame();
    // The main menu calls it on a key release; it does nothing.
    void exitAlert();
    bool isNetworkAvailable();
    std::string getDeviceId();
    void setMyDeviceId(const std::string& deviceId);

private:
    static RkUtils* m_sIntance;
    RkUtils();
    // The writable-folder path of a shared picture, copied there from the resources when missing; empty
    // when the name is refused or the copy fails.
    std::string sharedImagePath(const std::string& fileName);

    std::string _shareText;
};
