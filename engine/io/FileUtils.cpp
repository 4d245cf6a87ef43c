// Resource lookup, whole-file reads and the atomic file writes behind the saved data.
#include "engine/io/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/io/Log.h"

namespace eng {

namespace {

bool isAbsolute(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

bool isRegularFile(const std::string& path) {
    // stat follows symbolic links, so a link to a regular file counts as one. A failed call of
    // whatever cause gives false.
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Joins two path pieces with exactly one separator; an empty piece adds nothing.
std::string join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    // "res/" and "/a.png" give "res/a.png": the second slash is dropped. "res" and "a.png" get one
    // added.
    if (a.back() == '/') return b.front() == '/' ? a + b.substr(1) : a + b;
    return b.front() == '/' ? a + b : a + "/" + b;
}

std::string parentOf(const std::string& path) {
    // "/data/save.xml" gives "/data", "/save.xml" gives "/" and a bare "save.xml" gives ".". For
    // "/data/" the result is "/data", the same folder, which is why createDirectory trims trailing
    // slashes first.
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string defaultWritablePath() {
    char buf[4096];
    if (::getcwd(buf, sizeof buf)) return join(buf, "writable/");
    return "./writable/";
}

bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    // write may take fewer bytes than it was offered, so the loop goes on from where it stopped.
    // Empty data succeeds without a single write.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// The rename is only durable once the folder's entry is on disk too.
// Temporaries of earlier writes that a killed process left behind ("<file>.tmp.XXXXXX"): once a write
// of the same file has succeeded they can only be stale.
void removeStaleTemporaries(const std::string& fullPath) {
    std::error_code error;
    std::filesystem::path target(fullPath);
    // mkstemp replaces the six X's, so a match is this prefix plus exactly six characters. For
    // UserDefault.xml the prefix has 20 characters, and only names of 26 are removed.
    const std::string prefix = target.filename().string() + ".tmp.";
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
            std::filesystem::remove(entry.path(), error);
        }
    }
}

void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // Not reported to the caller: the new file is already in place under its final name at this
    // point.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::atomic<unsigned> g_lookupGeneration{1};

void lookupsChanged() {
    // fetch_add returns the old value, so adding 1 gives the one just stored. When the unsigned
    // counter wraps round to 0, it is set to 1.
    if (g_lookupGeneration.fetch_add(1) + 1 == 0) g_lookupGeneration.store(1);
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    // Never deleted, so it can still be used while static objects are destroyed at exit.
    static FileUtils* instance = new FileUtils();
    return instance;
}

FileUtils::FileUtils() : _writablePath(defaultWritablePath()) {}

void FileUtils::reset() {
    // The default writable folder is worked out again from the current directory but not created
    // here; writeStringToFile creates it when needed.
    _root.clear();
    _searchPaths.clear();
    _writablePath = defaultWritablePath();
    lookupsChanged();
}

void FileUtils::setResourceRoot(const std::string& root) {
    // Kept absolute: full paths handed out are looked up again later, and must not be resolved twice.
    std::error_code error;
    // An empty root stays empty instead of becoming the current directory's path; names are then
    // looked up relative to whatever the current directory is.
    std::filesystem::path absolute =
        root.empty() ? std::filesystem::path() : std::filesystem::absolute(root, error);
    // "/game/./res/" becomes "/game/res/", and the loop below takes off the last slash. A root of
    // "/" is kept, as the loop stops at one character.
    _root = error ? root : absolute.lexically_normal().string();
    while (_root.size() > 1 && _root.back() == '/') _root.pop_back();
    lookupsChanged();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths = paths;
    lookupsChanged();
}

unsigned FileUtils::getLookupGeneration() const {
    return g_lookupGeneration.load();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (isAbsolute(name)) return isRegularFile(name) ? name : "";
    for (const std::string& searchPath : _searchPaths) {
        // With root "/game" and search path "hd", "a.png" is tried as "/game/hd/a.png" and, after
        // the loop, as "/game/a.png". An absolute search path does not get the root put before it.
        std::string folder = isAbsolute(searchPath) ? searchPath : join(_root, searchPath);
        std::string candidate = join(folder, name);
        if (isRegularFile(candidate)) return candidate;
    }
    std::string candidate = join(_root, name);
    return isRegularFile(candidate) ? candidate : "";
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::vector<unsigned char> bytes = getDataFromFile(name);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return {};
    // A read error (EIO and the like) gives no data, as a missing file does, and never escapes as an
    // exception.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::vector<unsigned char> bytes;
    struct stat st {};
    // The size only saves reallocations. The loop below reads until read returns 0, so a size that
    // is out of date does no harm.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    }
    unsigned char chunk[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            bytes.insert(bytes.end(), chunk, chunk + n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            log("FileUtils: cannot read %s", path.c_str());
            ::close(fd);
            // The bytes read so far are dropped, so a caller never takes part of a file for the
            // whole.
            return {};
        }
    }
    ::close(fd);
    return bytes;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath, unsigned mode) const {
    if (fullPath.empty() || fullPath.back() == '/') return false;
    std::string folder = parentOf(fullPath);
    if (!createDirectory(folder)) {
        logWarning("FileUtils: cannot create the folder %s", folder.c_str());
        return false;
    }
    // The temporary file sits in the target's own folder because rename replaces a file in one
    // step only within one file system. Readers see either the old content or the new, never half
    // of it.
    std::string temp = fullPath + ".tmp.XXXXXX";
    // mkstemp writes the chosen name back into temp, which the rename and the unlink below rely
    // on.
    int fd = ::mkstemp(&temp[0]);
    if (fd < 0) {
        logWarning("FileUtils: cannot create a temporary file next to %s", fullPath.c_str());
        return false;
    }
    // mkstemp creates the file as 0600, so other modes alone need fchmod. The fsync must come
    // before the rename, or a crash could leave the final name on data that never reached the
    // disk.
    bool ok = (mode == 0600 || ::fchmod(fd, static_cast<mode_t>(mode)) == 0) && writeAll(fd, data) &&
              ::fsync(fd) == 0;
    // The close stands on the left so that it runs even when an earlier step failed; the other way
    // round the descriptor would leak.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), fullPath.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        logWarning("FileUtils: writing %s failed", fullPath.c_str());
        return false;
    }
    syncFolder(folder);
    // The file's own temporary name went away with the rename, so this cannot touch what was just
    // written.
    removeStaleTemporaries(fullPath);
    return true;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::string folder = path.empty() ? defaultWritablePath() : path;
    // The slash is needed because UserDefault::getFilePath appends its file name directly.
    if (folder.back() != '/') folder += '/';
    _writablePath = folder;
    // The path stays set even when this fails; a later write tries to create the folder again.
    if (!createDirectory(folder))
        logWarning("FileUtils: cannot create the writable folder %s", folder.c_str());
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) return false;
    if (isDirectory(path)) return true;
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    std::string parent = parentOf(trimmed);
    // With only "/a" present, "/a/b/c" first creates "/a/b" and then itself. The recursion ends at
    // "/" or ".", which are their own parents.
    if (parent != trimmed && !isDirectory(parent) && !createDirectory(parent)) return false;
    // The second check counts it as success when another process made the folder in the meantime;
    // a regular file of that name still gives false.
    return ::mkdir(trimmed.c_str(), 0755) == 0 || isDirectory(trimmed);
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    if (fullPath.empty() || ::unlink(fullPath.c_str()) != 0) return false;
    lookupsChanged();
    return true;
}

}  // namespace eng
