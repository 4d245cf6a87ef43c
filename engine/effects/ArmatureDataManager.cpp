// The armature registry and the reader of the armature JSON format.
#include "engine/effects/ArmatureDataManager.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>

#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"

namespace eng {

namespace {

using Json = rapidjson::Value;

// Reads armature JSON into checked data and keeps it in a registry by name. The text passes from
// addArmatureFileInfo through addArmatureJson to the reader, which descends from the document to
// armatures, bones, movements and tracks. A false return carries the first fault back up, with its
// place recorded by fail. Bones are read before movements because tracks are resolved against
// them. Results enter the registry only once the whole document has been accepted, so a faulty
// file changes nothing.
std::unique_ptr<ArmatureDataManager>& holder() {
    static std::unique_ptr<ArmatureDataManager> instance;
    return instance;
}

// Walks one document; the first fault stops the walk and names its place.
class ArmatureJsonReader {
public:
    bool read(const Json& doc, std::vector<ArmatureData>& out);
    const std::string& error() const { return _error; }

private:
    // Returns false so that a caller can record the fault and leave in one statement.
    bool fail(const std::string& where, const std::string& what) {
        _error = where + ": " + what;
        return false;
    }
    bool onlyKeys(const Json& obj, const std::string& where, std::initializer_list<const char*> keys);
    bool string(const Json& obj, const char* key, const std::string& where, std::string& out, bool required);
    bool number(const Json& obj, const char* key, const std::string& where, float limit, float& out);
    bool integer(const Json& obj, const char* key, const std::string& where, int lo, int hi, int& out);
    bool pair(const Json& obj, const char* key, const std::string& where, Vec2& out, bool scalarAllowed);
    bool pose(const Json& obj, const std::string& where, BonePose& pose);
    bool armature(const Json& obj, const std::string& where, ArmatureData& out);
    bool bone(const Json& obj, const std::string& where, BoneData& out);
    bool movement(const Json& obj, const std::string& where, const ArmatureData& owner, MovementData& out);
    bool track(const Json& obj, const std::string& where, const ArmatureData& owner, int duration,
               BoneTrack& out);

    std::string _error;
    // Counted over the whole document, across its armatures and movements, so the limit bounds the
    // total and not a single track.
    std::size_t _keyFrames = 0;
};

// Has to run before the members of a value are read: it also proves the value is an object, which
// RapidJSON's FindMember requires. Refusing unknown keys turns a misspelt optional key into an
// error instead of a silent default.
bool ArmatureJsonReader::onlyKeys(const Json& obj, const std::string& where,
                                  std::initializer_list<const char*> keys) {
    if (!obj.IsObject()) return fail(where, "not an object");
    for (auto it = obj.MemberBegin(); it != obj.MemberEnd(); ++it) {
        std::string name = it->name.GetString();
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return name == k; }))
            return fail(where, "unknown key \"" + name + "\"");
    }
    return true;
}

// An absent optional key succeeds and leaves `out` as it was, so defaults set by the caller
// survive. A required key may still hold "", which callers check for themselves where a name is
// needed.
bool ArmatureJsonReader::string(const Json& obj, const char* key, const std::string& where, std::string& out,
                                bool required) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) return required ? fail(where, std::string("missing \"") + key + "\"") : true;
    if (!it->value.IsString()) return fail(where, std::string("\"") + key + "\" is not a string");
    if (it->value.GetStringLength() > ArmatureDataManager::kMaxString)
        return fail(where, std::string("\"") + key + "\" is too long");
    out.assign(it->value.GetString(), it->value.GetStringLength());
    return true;
}

// Absence is no error and leaves `out` untouched. The limit is tested on the double, before
// narrowing, so the cast to float cannot overflow.
bool ArmatureJsonReader::number(const Json& obj, const char* key, const std::string& where, float limit,
                                float& out) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) return true;
    if (!it->value.IsNumber()) return fail(where, std::string("\"") + key + "\" is not a number");
    double v = it->value.GetDouble();
    if (!std::isfinite(v) || std::fabs(v) > limit)
        return fail(where, std::string("\"") + key + "\" out of range");
    out = static_cast<float>(v);
    return true;
}

// IsInt refuses fractions, numbers written as 1.0 and values beyond the int range, so GetInt is
// called only where it applies. Both bounds are inclusive, and an absent key leaves `out`
// unchanged.
bool ArmatureJsonReader::integer(const Json& obj, const char* key, const std::string& where, int lo, int hi,
                                 int& out) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) return true;
    if (!it->value.IsInt()) return fail(where, std::string("\"") + key + "\" is not an integer");
    int v = it->value.GetInt();
    if (v < lo || v > hi) return fail(where, std::string("\"") + key + "\" out of range");
    out = v;
    return true;
}

// Reads [x, y]; with scalarAllowed a single number sets both, so a scale of 2 becomes (2, 2).
// `out` is written only after both values have passed, and an absent key leaves it as it was.
bool ArmatureJsonReader::pair(const Json& obj, const char* key, const std::string& where, Vec2& out,
                              bool scalarAllowed) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) return true;
    const Json& v = it->value;
    const float limit = ArmatureDataManager::kMaxCoordinate;
    if (scalarAllowed && v.IsNumber()) {
        double s = v.GetDouble();
        if (!std::isfinite(s) || std::fabs(s) > limit)
            return fail(where, std::string("\"") + key + "\" out of range");
        out = Vec2(static_cast<float>(s), static_cast<float>(s));
        return true;
    }
    if (!v.IsArray() || v.Size() != 2 || !v[0].IsNumber() || !v[1].IsNumber())
        return fail(where, std::string("\"") + key + "\" is not [x, y]");
    double x = v[0].GetDouble(), y = v[1].GetDouble();
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > limit || std::fabs(y) > limit)
        return fail(where, std::string("\"") + key + "\" out of range");
    out = Vec2(static_cast<float>(x), static_cast<float>(y));
    return true;
}

// Overwrites only the members present in the object, so the pose passed in supplies the rest: the
// default pose for a bone, the bone's rest pose for a key frame. Only scale accepts a single
// number.
bool ArmatureJsonReader::pose(const Json& obj, const std::string& where, BonePose& p) {
    return pair(obj, "position", where, p.position, false) &&
           number(obj, "rotation", where, ArmatureDataManager::kMaxCoordinate, p.rotation) &&
           pair(obj, "scale", where, p.scale, true) && integer(obj, "opacity", where, 0, 255, p.opacity);
}

bool ArmatureJsonReader::read(const Json& doc, std::vector<ArmatureData>& out) {
    if (!onlyKeys(doc, "document", {"version", "armatures"})) return false;
    // A document without a version counts as version 1, the only one accepted.
    int version = 1;
    if (!integer(doc, "version", "document", 1, 1, version)) return false;
    auto list = doc.FindMember("armatures");
    if (list == doc.MemberEnd() || !list->value.IsArray())
        return fail("document", "\"armatures\" is not an array");
    if (list->value.Size() > ArmatureDataManager::kMaxArmatures)
        return fail("document", "too many armatures");
    // Refuses a name used twice within this document. A name already in the registry is no fault
    // here; its entry is replaced later.
    std::set<std::string> names;
    for (rapidjson::SizeType i = 0; i < list->value.Size(); ++i) {
        ArmatureData data;
        std::string where = "armatures[" + std::to_string(i) + "]";
        if (!armature(list->value[i], where, data)) return false;
        if (!names.insert(data.name).second) return fail(where, "duplicate armature \"" + data.name + "\"");
        out.push_back(std::move(data));
    }
    return true;
}

bool ArmatureJsonReader::armature(const Json& obj, const std::string& where, ArmatureData& out) {
    if (!onlyKeys(obj, where, {"name", "bones", "movements"}) || !string(obj, "name", where, out.name, true))
        return false;
    // The required flag covers only a missing key, so an empty name is caught here.
    if (out.name.empty()) return fail(where, "empty name");
    auto bones = obj.FindMember("bones");
    if (bones != obj.MemberEnd()) {
        if (!bones->value.IsArray()) return fail(where, "\"bones\" is not an array");
        if (bones->value.Size() > ArmatureDataManager::kMaxBones) return fail(where, "too many bones");
        for (rapidjson::SizeType i = 0; i < bones->value.Size(); ++i) {
            BoneData b;
            std::string at = where + "/bones[" + std::to_string(i) + "]";
            if (!bone(bones->value[i], at, b)) return false;
            // `out` holds just the bones before this one. The parent test therefore refuses
            // forward references, a bone that is its own parent and any cycle, and
            // Armature::buildBones relies on that order.
            if (out.bone(b.name)) return fail(at, "duplicate bone \"" + b.name + "\"");
            if (!b.parent.empty() && !out.bone(b.parent))
                return fail(at, "parent \"" + b.parent + "\" is not listed before the bone");
            out.bones.push_back(std::move(b));
        }
    }
    auto movements = obj.FindMember("movements");
    if (movements == obj.MemberEnd()) return true;
    if (!movements->value.IsArray()) return fail(where, "\"movements\" is not an array");
    if (movements->value.Size() > ArmatureDataManager::kMaxMovements)
        return fail(where, "too many movements");
    for (rapidjson::SizeType i = 0; i < movements->value.Size(); ++i) {
        MovementData m;
        std::string at = where + "/movements[" + std::to_string(i) + "]";
        // `out` already has its full bone list here, whatever the order of the keys in the JSON,
        // so tracks can name any bone of the armature.
        if (!movement(movements->value[i], at, out, m)) return false;
        if (out.movement(m.name)) return fail(at, "duplicate movement \"" + m.name + "\"");
        out.movements.push_back(std::move(m));
    }
    return true;
}

bool ArmatureJsonReader::bone(const Json& obj, const std::string& where, BoneData& out) {
    if (!onlyKeys(obj, where,
                  {"name", "parent", "position", "rotation", "scale", "opacity", "zOrder", "spriteFrame",
                   "image", "anchor"}))
        return false;
    std::string frame, file;
    // The zOrder bounds are those of a 32-bit integer, so its only real test is being an integer.
    if (!string(obj, "name", where, out.name, true) || !string(obj, "parent", where, out.parent, false) ||
        !pose(obj, where, out.pose) || !integer(obj, "zOrder", where, INT32_MIN, INT32_MAX, out.zOrder) ||
        !string(obj, "spriteFrame", where, frame, false) || !string(obj, "image", where, file, false) ||
        !pair(obj, "anchor", where, out.imageAnchor, false))
        return false;
    if (out.name.empty()) return fail(where, "empty name");
    // Empty strings count as absent. With neither key given, the image name stays empty and the
    // bone has no picture.
    if (!frame.empty() && !file.empty()) return fail(where, "both \"spriteFrame\" and \"image\"");
    out.imageIsFile = !file.empty();
    out.image = out.imageIsFile ? file : frame;
    return true;
}

bool ArmatureJsonReader::movement(const Json& obj, const std::string& where, const ArmatureData& owner,
                                  MovementData& out) {
    if (!onlyKeys(obj, where, {"name", "duration", "loop", "durationTo", "tracks"})) return false;
    // The duration is read before the tracks because it bounds their key frames. Left out, it
    // stays 0, and then frame 0 is the only one a track may use.
    if (!string(obj, "name", where, out.name, true) ||
        !integer(obj, "duration", where, 0, ArmatureDataManager::kMaxDuration, out.duration) ||
        !integer(obj, "durationTo", where, 0, ArmatureDataManager::kMaxDuration, out.durationTo))
        return false;
    if (out.name.empty()) return fail(where, "empty name");
    auto loop = obj.FindMember("loop");
    if (loop != obj.MemberEnd()) {
        if (!loop->value.IsBool()) return fail(where, "\"loop\" is not a bool");
        out.loop = loop->value.GetBool();
    }
    auto tracks = obj.FindMember("tracks");
    if (tracks == obj.MemberEnd()) return true;
    if (!tracks->value.IsArray()) return fail(where, "\"tracks\" is not an array");
    for (rapidjson::SizeType i = 0; i < tracks->value.Size(); ++i) {
        BoneTrack t;
        std::string at = where + "/tracks[" + std::to_string(i) + "]";
        if (!track(tracks->value[i], at, owner, out.duration, t)) return false;
        // A bone has at most one track per movement, as the look-up by bone name returns just the
        // first.
        if (out.track(t.bone)) return fail(at, "second track of bone \"" + t.bone + "\"");
        out.tracks.push_back(std::move(t));
    }
    return true;
}

bool ArmatureJsonReader::track(const Json& obj, const std::string& where, const ArmatureData& owner,
                               int duration, BoneTrack& out) {
    if (!onlyKeys(obj, where, {"bone", "frames"}) || !string(obj, "bone", where, out.bone, true))
        return false;
    // Needed for more than the check that the bone exists: its rest pose is the starting value of
    // each key frame below.
    const BoneData* bone = owner.bone(out.bone);
    if (!bone) return fail(where, "no bone \"" + out.bone + "\"");
    auto frames = obj.FindMember("frames");
    if (frames == obj.MemberEnd() || !frames->value.IsArray() || frames->value.Empty())
        return fail(where, "\"frames\" is not a non-empty array");
    for (rapidjson::SizeType i = 0; i < frames->value.Size(); ++i) {
        const Json& f = frames->value[i];
        std::string at = where + "/frames[" + std::to_string(i) + "]";
        if (++_keyFrames > ArmatureDataManager::kMaxKeyFrames) return fail(at, "too many key frames");
        BoneKeyFrame key;
        key.pose = bone->pose;  // what a key frame leaves out stays at rest
        // An absent key passes integer() without a write, and a present one must lie in 0 ..
        // duration, so -1 can remain only when "frame" was left out.
        key.frame = -1;
        if (!onlyKeys(f, at, {"frame", "position", "rotation", "scale", "opacity"}) ||
            !integer(f, "frame", at, 0, duration, key.frame) || !pose(f, at, key.pose))
            return false;
        if (key.frame < 0) return fail(at, "missing \"frame\" (0 .. duration)");
        // Equal frames are refused too: in 0, 10, 10 the third one fails. BoneTrack::poseAt
        // divides by the distance between neighbours and would otherwise divide by zero.
        if (!out.frames.empty() && key.frame <= out.frames.back().frame)
            return fail(at, "frames are not in increasing order");
        out.frames.push_back(key);
    }
    return true;
}

}  // namespace

// Creates the registry on first use, and again, empty, when called after destroyInstance.
ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (!holder()) holder().reset(new ArmatureDataManager());
    return holder().get();
}

// Ends the registered data as well, so pointers obtained from getArmatureData must not be used
// afterwards. Armatures already built are not affected, as they hold their own copy.
void ArmatureDataManager::destroyInstance() {
    holder().reset();
}

// Applies the reader's rules for bone names and parent order to data built in code. Returns false
// without touching the registry when a rule is broken; otherwise an entry of the same name is
// replaced.
bool ArmatureDataManager::addArmatureData(const ArmatureData& data) {
    if (data.name.empty()) return false;
    std::set<std::string> seen;
    for (const BoneData& b : data.bones) {
        // The order of the tests matters: the bone's own name is inserted last, so a bone "arm"
        // with parent "arm" is refused, and a failed insert reveals a duplicate.
        if (b.name.empty() || (!b.parent.empty() && !seen.count(b.parent)) || !seen.insert(b.name).second)
            return false;
    }
    _armatures[data.name] = data;
    return true;
}

// The pointer leads into the registry, so it ends with removal of the entry. Armature::init copies
// the data for that reason.
const ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = _armatures.find(name);
    return it == _armatures.end() ? nullptr : &it->second;
}

void ArmatureDataManager::removeArmatureData(const std::string& name) {
    _armatures.erase(name);
}

std::vector<std::string> ArmatureDataManager::getArmatureNames() const {
    std::vector<std::string> names;
    for (const auto& kv : _armatures) names.push_back(kv.first);
    // Sorted so that the result does not depend on the order in which the registry is walked.
    std::sort(names.begin(), names.end());
    return names;
}

// An empty path and an empty text are handled alike. `error` is filled only by addArmatureJson, so
// the log line picks its message by whether any text was read.
bool ArmatureDataManager::addArmatureFileInfo(const std::string& file) {
    std::string error;
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    std::string text = path.empty() ? std::string() : FileUtils::getInstance()->getStringFromFile(path);
    bool ok = !text.empty() && addArmatureJson(text, error);
    if (!ok)
        log("ArmatureDataManager: %s: %s", file.c_str(),
            text.empty() ? "missing or empty file" : error.c_str());
    return ok;
}

// `error` is written only on failure. The size is checked before parsing, so an oversized text
// costs no parsing work.
bool ArmatureDataManager::addArmatureJson(const std::string& json, std::string& error) {
    if (json.size() > kMaxFileBytes) {
        error = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    rapidjson::Document doc;
    // Iterative parsing: deep nesting from outside cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError()) {
        error = std::string("bad JSON at byte ") + std::to_string(doc.GetErrorOffset()) + ": " +
                rapidjson::GetParseError_En(doc.GetParseError());
        return false;
    }
    // A fresh reader for each document starts the key-frame count at zero. Its results gather in a
    // local list, so a fault in the last armature also keeps the earlier ones out of the registry.
    ArmatureJsonReader reader;
    std::vector<ArmatureData> armatures;
    if (!reader.read(doc, armatures)) {
        error = reader.error();
        return false;
    }
    // The name can serve as key in the same statement because std::move only casts; the contents
    // move in the assignment, after the entry has been found. Entries of the same name are
    // replaced.
    for (ArmatureData& a : armatures) _armatures[a.name] = std::move(a);
    return true;
}

}  // namespace eng
