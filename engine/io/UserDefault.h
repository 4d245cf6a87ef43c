// The engine's key-value store, kept as an XML file in the writable folder.
#pragma once

#include <string>

namespace eng {

class UserDefault {
public:
    static UserDefault* getInstance();
    // Forgets the loaded store so that the next getInstance reads the file again; for tests.
    static void destroyInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0);
    double getDoubleForKey(const std::string& key, double defaultValue = 0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    // Each set writes the file at once.
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);
    bool hasKey(const std::string& key);

    // The file's full path: <writable folder>UserDefault.xml
    static std::string getFilePath();

private:
    UserDefault();
    struct Impl;
    Impl* _impl;
};

}  // namespace eng
