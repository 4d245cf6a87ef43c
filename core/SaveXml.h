// The XML save file: one element per key under the root "ra_vav" in the writable folder.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

// Keeps nothing in memory: every read parses the file again and every change rewrites it whole, through a
// temporary file that is synced and renamed into place, so a crash leaves either the old or the new file.
class SaveXml : public eng::Ref {
public:
    using Entries = std::vector<std::pair<std::string, std::string>>;

    // The instance; creates the file with an empty root when it is missing. None when the file neither
    // exists nor can be created.
    static SaveXml* getInstance();
    // Drops the instance and the computed path, so the next use starts again from the writable folder.
    static void destroyInstance();
    static void setDelegate(SaveXml* instance);

    static void initXMLFilePath();
    // The save file's name in the writable folder.
    static const char* fileName();
    static bool createXMLFile();
    static const std::string& getXMLFilePath();
    static bool isXMLFileExist();

    // Every entry of the file, name to text in file order; a name met twice keeps the later text.
    // A file that cannot be parsed is moved aside (see quarantinePath) and a fresh root takes its place.
    static std::map<std::string, std::string> LoadAll();

    // Whether a key may become an element name: bytes of 0x80 and above, letters, digits, '_' and ':'
    // anywhere, '-' and '.' anywhere but first. Keys that fail are never written.
    static bool isValidKey(const std::string& key);

    // Where an unparseable file was moved by the last repair; empty when none was needed.
    static const std::string& getLastQuarantinePath();
    // The changes that did not reach the disk (the file could not be written, or a damaged one could not
    // be moved aside) since the instance was last destroyed: the runner fails a run that lost any.
    static int getFailedWrites();

    ~SaveXml() override;

    virtual bool getBoolForKey(const std::string& key, bool defaultValue = false);
    virtual int getIntegerForKey(const std::string& key, int defaultValue = 0);
    virtual float getFloatForKey(const std::string& key, float defaultValue = 0);
    virtual double getDoubleForKey(const std::string& key, double defaultValue = 0);
    virtual std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    // Each setter returns whether the value reached the disk.
    virtual bool setBoolForKey(const std::string& key, bool value);
    virtual bool setIntegerForKey(const std::string& key, int value);
    virtual bool setFloatForKey(const std::string& key, float value);
    virtual bool setDoubleForKey(const std::string& key, double value);
    virtual bool setStringForKey(const std::string& key, const std::string& value);
    virtual void flush();
    // True when the key is gone from the file (also when it was never there).
    virtual bool deleteValueForKey(const std::string& key);

    // Writes every entry in one rewrite of the file; entries whose key fails isValidKey are left out and
    // listed in refused. True when the file was written (or nothing was left to write).
    bool setStringsForKeys(const Entries& entries, std::vector<std::string>* refused = nullptr);
    // Removes every listed key in one rewrite; true when the file holds none of them afterwards.
    bool deleteValuesForKeys(const std::vector<std::string>& keys);

protected:
    SaveXml() = default;
};
