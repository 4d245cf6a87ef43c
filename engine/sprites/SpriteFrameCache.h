// Named sprite frames, read from property-list sprite sheets or added one by one.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/RefContainers.h"
#include "engine/base/Value.h"
#include "engine/sprites/SpriteFrame.h"

namespace eng {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    // Drops every frame and the cache itself; for tests.
    static void destroyInstance();

    // Reads an XML property list in the "frames"/"metadata" layout (formats 0 to 3) found through
    // FileUtils. The sheet's image is metadata textureFileName (or realTextureFileName, or the plist's
    // own name with ".png"), relative to the plist's folder; it is loaded now through the texture
    // cache, and a missing image leaves the frames with a null texture and its path. A missing or
    // unreadable sheet logs one line and adds nothing. Adding a loaded sheet again does nothing.
    void addSpriteFramesWithFile(const std::string& plist);
    // The same with the image named by the caller (resource name or path) instead of the metadata.
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // Removes the frames (and aliases) that the sheet added and still own their names; an unknown
    // sheet is a no-op. Sprites made from them keep their frames and textures.
    void removeSpriteFramesFromFile(const std::string& plist);

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // nullptr when no frame has that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    std::size_t getSpriteFrameCount() const { return _frames.size(); }
    // The frame names (and aliases) a loaded sheet added, sorted; empty for an unknown sheet.
    std::vector<std::string> getSpriteFrameNamesFromFile(const std::string& plist) const;

private:
    SpriteFrameCache() = default;
    void addFrames(const std::string& plist, const std::string& textureFile, bool textureFromMetadata);
    Map<std::string, SpriteFrame*> _frames;
    // Sheet (by full path) → the names it added with the frame each got, so that removing the sheet
    // spares names another sheet has taken over since.
    using SheetEntries = std::vector<std::pair<std::string, RefPtr<SpriteFrame>>>;
    std::unordered_map<std::string, SheetEntries> _sheets;
};

}  // namespace eng
