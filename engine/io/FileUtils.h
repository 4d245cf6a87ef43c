// Resource lookup under a root folder and its search paths, whole-file reads, and the writable folder.
#pragma once

#include <string>
#include <vector>

namespace eng {

class FileUtils {
public:
    static FileUtils* getInstance();

    // The folder that holds the game's resources; search paths are relative to it.
    void setResourceRoot(const std::string& root);
    const std::string& getResourceRoot() const { return _root; }

    // Replaces the search paths. A relative name is tried under <root>/<path>/ for each path in order,
    // then under <root>/ itself; an absolute name is used as it stands.
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // The full path of the first match, or "" when nothing matches.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // Changes whenever a lookup may give another answer than before (new root or search paths, a reset, a
    // file removed through removeFile); never 0 and never repeated in the process. Callers that keep
    // resolved names keep them only while it stays the same.
    unsigned getLookupGeneration() const;

    // Whole-file reads; a missing or unreadable file gives an empty result.
    std::string getStringFromFile(const std::string& name) const;
    std::vector<unsigned char> getDataFromFile(const std::string& name) const;

    // Writes through a temporary file renamed into place. False on any failure. The file is the owner's
    // alone (0600, as saved data should be) unless `mode` says otherwise (pictures are 0644).
    bool writeStringToFile(const std::string& data, const std::string& fullPath, unsigned mode = 0600) const;

    // The folder for saved data; always ends with '/'. Set by the runner or by a test; created on demand.
    const std::string& getWritablePath() const { return _writablePath; }
    void setWritablePath(const std::string& path);

    // The path form for fopen; the identity on this platform.
    std::string getSuitableFOpen(const std::string& path) const { return path; }

    // Creates the folder and its missing parents; true when it exists afterwards.
    bool createDirectory(const std::string& path) const;
    // Deletes a file given by full path; false when nothing was removed.
    bool removeFile(const std::string& fullPath) const;

    // Back to the start state (no root, no search paths, the default writable folder); for tests.
    void reset();

private:
    FileUtils();
    std::string _root;
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
};

}  // namespace eng
