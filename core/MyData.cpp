// The static data tables read from the game's JSON files, and the per-level conversation records.
#include "core/MyData.h"

#include <new>

#include "core/JsonFields.h"
#include "core/JsonUtils.h"
#include "core/Kit.h"
#include "core/SaveLoadData.h"
#include "core/TextConvert.h"
#include "engine/io/FileUtils.h"

namespace {

using Json = rapidjson::Value;

// The file's top-level array; false when the file is missing, empty, malformed or holds no array.
bool readArray(const std::string& file, rapidjson::Document& document) {
    std::string text = eng::FileUtils::getInstance()->getStringFromFile(file);
    // The order matters: the root is looked at only after a successful parse. The elements live
    // inside the document, so the caller has to keep it until its loop is done.
    return !text.empty() && JsonUtils::parseDocument(document, text) && document.IsArray();
}

// One record per object element of the file's array; elements of another kind are skipped.
template <class Record, class Fill>
void loadRecords(eng::Vector<Record*>& list, const std::string& file, Fill fill) {
    // A filled list is left untouched, which makes repeated loads cheap and keeps handed-out
    // records valid. A list that stayed empty, for example because the file was missing, is tried
    // again on the next call.
    if (!list.empty()) return;
    rapidjson::Document document;
    if (!readArray(file, document)) return;
    for (const Json& element : document.GetArray()) {
        if (!element.IsObject()) continue;
        Record* record = new (std::nothrow) Record();
        if (!record) continue;
        fill(*record, element);
        list.pushBack(record);
        // The list holds the record by now, so the reference from new is given up; kept, it would
        // let the record outlive the list.
        record->release();
    }
}

// Runs fill on every object element of the file's array, unless the table is filled already.
template <class Fill>
void loadObjects(bool filled, const std::string& file, Fill fill) {
    // The caller works this out once, before the loop, so several objects in one file are merged
    // into the same table rather than only the first being taken.
    if (filled) return;
    rapidjson::Document document;
    if (!readArray(file, document)) return;
    for (const Json& element : document.GetArray()) {
        if (element.IsObject()) fill(element);
    }
}

template <class Record>
Record* findByKey(const eng::Vector<Record*>& list, const std::string& key) {
    // A linear search for an exact, case-sensitive match. With duplicate keys the first record
    // wins, unlike the map tables, where the last one does. The record still belongs to the list.
    for (Record* record : list) {
        if (record->key == key) return record;
    }
    return nullptr;
}

std::string withoutBlanks(const std::string& text) {
    // Removes the space character only; tabs and line breaks stay. "> =" becomes ">=".
    return Kit::replaceString(text, " ", "");
}

// An integer N means (">=", N); a pair [operator, N] gives the operator without blanks. Other forms are
// skipped.
void readConditions(const Json& object, DataConversationDefault::Conditions& conditions) {
    if (!object.IsObject()) return;
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        const Json& value = it->value;
        // {"level": 5} becomes (">=", 5) and {"level": ["< =", 3]} becomes ("<=", 3). A number
        // written as 5.0 is not an int to RapidJSON and is skipped. The size is tested before the
        // elements are touched, elements after the second are ignored, and the operator is not
        // compared with a list of known ones.
        if (value.IsInt()) {
            conditions[it->name.GetString()] = {">=", value.GetInt()};
        } else if (value.IsArray() && value.Size() >= 2 && value[0].IsString() && value[1].IsInt()) {
            conditions[it->name.GetString()] = {withoutBlanks(value[0].GetString()), value[1].GetInt()};
        }
    }
}

// Flags, integers, texts and other numbers become properties in written order; null, arrays and objects are
// skipped.
void readButtons(const Json& object, DataConversationDefault::Buttons& buttons) {
    if (!object.IsObject()) return;
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        if (!it->value.IsObject()) continue;
        // A list of pairs rather than a map, because it keeps the written order and any repeated
        // name.
        std::vector<std::pair<std::string, eng::Value>> properties;
        for (auto p = it->value.MemberBegin(); p != it->value.MemberEnd(); ++p) {
            const Json& v = p->value;
            std::string name = p->name.GetString();
            // The int test has to come before the general number test, which ints pass as well: 5
            // stays an integer, while 2.5 and a number too large for int, such as 3000000000, are
            // stored as doubles.
            if (v.IsBool())
                properties.emplace_back(name, eng::Value(v.GetBool()));
            else if (v.IsInt())
                properties.emplace_back(name, eng::Value(v.GetInt()));
            else if (v.IsString())
                properties.emplace_back(name, eng::Value(std::string(v.GetString())));
            else if (v.IsNumber())
                properties.emplace_back(name, eng::Value(v.GetDouble()));
        }
        // A button without a usable property still gets an entry, with an empty list. If a button
        // name is repeated, the later one replaces the earlier.
        buttons[it->name.GetString()] = std::move(properties);
    }
}

// Appends in file order and keeps duplicates. The values in braces follow the order of the Icon
// fields: image, x, y.
void readIcons(const Json& array, std::vector<DataConversationDefault::Icon>& icons) {
    if (!array.IsArray()) return;
    for (const Json& element : array.GetArray()) {
        if (!element.IsObject()) continue;
        icons.push_back({JsonFields::getText(element, "image"), JsonFields::getNumber(element, "x"),
                         JsonFields::getNumber(element, "y")});
    }
}

}  // namespace

MyData* MyData::ms_instance = nullptr;

// Created on first use. After destroyInstance the next call builds a new object, so load has to
// run again and pointers to the old one must not be used.
MyData* MyData::getInstance() {
    if (!ms_instance) ms_instance = new MyData();
    return ms_instance;
}

void MyData::destroyInstance() {
    // The shared pointer is cleared before the release, so nothing that runs during it can get
    // hold of the object being given up. A second call finds null and does nothing.
    MyData* old = ms_instance;
    ms_instance = nullptr;
    if (old) old->release();
}

// The tables do not read each other here, so their order is free, and a missing or malformed file
// leaves only its own table empty. Character upgrades and conversations are not included; they
// have their own calls. Calling this again retries just the tables that are still empty.
void MyData::load() {
    loadDataWeaponDefault();
    loadDataWeaponUpgrade();
    loadDataPlayerDefault();
    loadRecommend();
    loadDataTextDefineDefault();
    loadDataBoots();
    loadDataTodayTask();
    loadDataCoinDefault();
    loadDataAchievement();
    loadDataUnlockCity();
    loadDataStory();
    loadDataMissionName();
    loadDataGift();
}

// The boot screen's seeding depends on three of these fields: unlock decides whether a weapon is
// owned from the start, type whether it goes to the gun or melee slots, and key is written into
// the comma-separated slot list. number_bullet is read as a whole number and then stored as a
// float.
void MyData::loadDataWeaponDefault() {
    loadRecords(weaponDefaults, "dataWeponDefault.json", [](DataWeaponDefault& r, const Json& e) {
        r.key = JsonFields::getText(e, "key");
        r.type = JsonFields::getText(e, "type");
        r.rightHand = JsonFields::getFlag(e, "rightHand");
        r.bullet_fire = JsonFields::getInt(e, "bullet_fire");
        r.number_bullet = static_cast<float>(JsonFields::getInt(e, "number_bullet"));
        r.min_damge = JsonFields::getNumber(e, "min_damge");
        r.max_damge = JsonFields::getNumber(e, "max_damge");
        r.fight_off = JsonFields::getNumber(e, "fight_off");
        r.delay_attack = JsonFields::getNumber(e, "delay_attack");
        r.decrease_move = JsonFields::getNumber(e, "decrease_move");
        r.push_back = JsonFields::getNumber(e, "push_back");
        r.keep_shoot = JsonFields::getFlag(e, "keep_shoot");
        r.unlock = JsonFields::getFlag(e, "unlock");
    });
}

// The two upgrade lists are read separately and their lengths are not compared, so code that uses
// one index for both has to check each list.
void MyData::loadDataWeaponUpgrade() {
    loadRecords(weaponUpgrades, "weaponUpgrade.json", [](DataWeaponUpgrade& r, const Json& e) {
        r.key = JsonFields::getText(e, "key");
        r.name = JsonFields::getText(e, "name");
        r.image = JsonFields::getText(e, "image");
        r.moneyBuy = JsonFields::getInt(e, "moneyBuy");
        r.coinBuy = JsonFields::getInt(e, "coinBuy");
        r.coinUpgrade = JsonFields::getIntList(e, "coinUpgrade");
        r.damgeUpgrade = JsonFields::getNumberList(e, "damgeUpgrade");
    });
}

void MyData::loadDataPlayerDefault() {
    loadRecords(playerDefaults, "dataPlayerDefault.json", [](DataPlayerDefault& r, const Json& e) {
        r.key = JsonFields::getText(e, "key");
        r.name = JsonFields::getText(e, "name");
        // Read as a whole number, although the field is a float.
        r.hp = static_cast<float>(JsonFields::getInt(e, "hp"));
        r.move_normal = JsonFields::getNumber(e, "move_normal");
        r.move_under_attack = JsonFields::getNumber(e, "move_under_attack");
        r.damge = JsonFields::getNumber(e, "damge");
    });
}

void MyData::loadRecommend() {
    // Each member of an object is one named list, so a single object can fill many entries.
    // Members that are not arrays are skipped.
    loadObjects(!recommend.empty(), "recommend.json", [this](const Json& e) {
        for (auto it = e.MemberBegin(); it != e.MemberEnd(); ++it) {
            if (!it->value.IsArray()) continue;
            eng::Vector<DataRecommend*> list;
            for (const Json& item : it->value.GetArray()) {
                if (!item.IsObject()) continue;
                DataRecommend* record = new (std::nothrow) DataRecommend();
                if (!record) continue;
                record->type = JsonFields::getText(item, "type");
                record->image = JsonFields::getText(item, "image");
                record->note = JsonFields::getText(item, "note");
                list.pushBack(record);
                record->release();
            }
            // Replaces the whole list of an earlier member with the same name; the two are not
            // joined. An array without usable items still leaves an empty entry.
            recommend[it->name.GetString()] = std::move(list);
        }
    });
}

void MyData::loadDataTextDefineDefault() {
    loadObjects(!textDefine.empty(), "textDefine.json", [this](const Json& e) {
        for (auto it = e.MemberBegin(); it != e.MemberEnd(); ++it) {
            // The name is stored without brackets, the form in which resolveText looks it up.
            // Values that are not texts are skipped, and a later definition of the same name wins.
            if (it->value.IsString()) textDefine[it->name.GetString()] = it->value.GetString();
        }
    });
}

void MyData::loadDataBoots() {
    loadRecords(boots, "boots.json", [](DataBoots& r, const Json& e) {
        r.key = JsonFields::getText(e, "key");
        r.name = JsonFields::getText(e, "name");
        r.image = JsonFields::getText(e, "image");
        r.note = JsonFields::getText(e, "note");
        r.value = JsonFields::getNumber(e, "value");
        r.number = JsonFields::getInt(e, "number");
        r.price = JsonFields::getInt(e, "price");
    });
}

void MyData::loadDataTodayTask() {
    loadRecords(todayTasks, "todayTask.json", [](DataTodayTask& r, const Json& e) {
        r.key = JsonFields::getText(e, "key");
        r.name = JsonFields::getText(e, "name");
        r.image = JsonFields::getText(e, "image");
        r.require = JsonFields::getInt(e, "require");
        r.require_type = JsonFields::getText(e, "require_type");
        r.reward = JsonFields::getInt(e, "reward");
        r.reward_type = JsonFields::getText(e, "reward_type");
        r.reward_icon = JsonFields::getText(e, "reward_icon");
        r.condition = JsonFields::getInt(e, "condition");
    });
}

void MyData::loadDataCoinDefault() {
    loadRecords(coinDefaults, "coinData.json", [](DataCoinDefault& r, const Json& e) {
        r.key = JsonFields::getText(e, "key");
        r.name = JsonFields::getText(e, "name");
        r.image = JsonFields::getText(e, "image");
        r.usd = JsonFields::getText(e, "usd");
        r.note = JsonFields::getText(e, "note");
        // Only the type loses its blanks; the texts for display keep theirs.
        r.type = withoutBlanks(JsonFields::getText(e, "type"));
        r.coin = JsonFields::getInt(e, "coin");
    });
}

void MyData::loadDataAchievement() {
    loadRecords(achievements, "achievement.json", [](DataAchievement& r, const Json& e) {
        // This key is an integer, unlike those of the other record tables, so the text lookup in
        // findByKey does not fit this list.
        r.key = JsonFields::getInt(e, "key");
        r.name = JsonFields::getText(e, "name");
        r.require = JsonFields::getInt(e, "require");
        r.require_type = JsonFields::getText(e, "require_type");
        r.reward = JsonFields::getInt(e, "reward");
        r.reward_type = JsonFields::getText(e, "reward_type");
        r.reward_icon = JsonFields::getText(e, "reward_icon");
    });
}

void MyData::loadDataUnlockCity() {
    loadObjects(!unlockCity.empty(), "unlockCity.json", [this](const Json& e) {
        // One number per integer key; when a key is repeated, the last entry counts.
        unlockCity[JsonFields::getInt(e, "key")] = JsonFields::getInt(e, "require");
    });
}

void MyData::loadDataStory() {
    loadObjects(!story.empty(), "story.json", [this](const Json& e) {
        // The boot screen looks up the current map version here to decide whether a story is
        // shown. An empty file name has the same effect there as no entry.
        story[JsonFields::getText(e, "level_version")] = JsonFields::getText(e, "csb");
    });
}

void MyData::loadDataMissionName() {
    loadObjects(!missionName.empty(), "missionName.json", [this](const Json& e) {
        missionName[JsonFields::getText(e, "level_version")] = JsonFields::getText(e, "name");
    });
}

void MyData::loadDataGift() {
    loadObjects(!gift.empty(), "gift.json", [this](const Json& e) {
        gift[JsonFields::getText(e, "key")] = JsonFields::getText(e, "img");
    });
}

// Not part of load, so getDataCharactreUpgrade finds nothing until this has been called.
void MyData::loadDataCharacterUpgrade() {
    loadRecords(characterUpgrades, "characterUpgrade.json", [](DataCharacterUpgrade& r, const Json& e) {
        r.key = JsonFields::getText(e, "key");
        r.name = JsonFields::getText(e, "name");
        r.image = JsonFields::getText(e, "image");
        r.coinUpgrade = JsonFields::getIntList(e, "coinUpgrade");
        r.valueUpgrade = JsonFields::getNumberList(e, "valueUpgrade");
    });
}

// The file name follows the level's current map version, not the level number itself: folder
// "talk", prefix "lv_" and version "3b" give "talk/lv_3b.json". Without a saved version the level
// number is used.
void MyData::loadDataConversation(const std::string& folder, const std::string& prefix, int level) {
    std::string version = SaveLoadData::loadMapVersion(level, intToStr(level));
    std::string path = folder + "/" + prefix + version + ".json";
    // loadRecords leaves a filled list alone, so the previous level's records must go first. If
    // the new file is missing, the list stays empty instead of showing the old conversation.
    // Records obtained earlier may be gone after this, so do not keep them across calls.
    conversations.clear();
    loadRecords(conversations, path, [this](DataConversationDefault& r, const Json& e) {
        // Walks the members as written instead of asking for each by name. Unknown names are
        // ignored, and a text field of the wrong kind leaves the record's initial value. The text
        // is resolved here, once, so the text definitions have to be loaded before. keep is set
        // only by a JSON true, not by 1 or "true".
        for (auto it = e.MemberBegin(); it != e.MemberEnd(); ++it) {
            std::string name = it->name.GetString();
            const Json& value = it->value;
            if (name == "key" && value.IsString())
                r.key = value.GetString();
            else if (name == "avatar" && value.IsString())
                r.avatar = value.GetString();
            else if (name == "text" && value.IsString())
                r.text = resolveText(value.GetString());
            else if (name == "keep")
                r.keep = value.IsTrue();
            else if (name == "condition")
                readConditions(value, r.condition);
            else if (name == "buttons")
                readButtons(value, r.buttons);
            else if (name == "iconstxt")
                readIcons(value, r.iconstxt);
        }
    });
}

DataWeaponDefault* MyData::getDataWeaponDefault(const std::string& key) const {
    return findByKey(weaponDefaults, key);
}
DataPlayerDefault* MyData::getDataPlayerDefault(const std::string& key) const {
    return findByKey(playerDefaults, key);
}
DataWeaponUpgrade* MyData::getDataWeaponUpgrade(const std::string& key) const {
    return findByKey(weaponUpgrades, key);
}
DataCharacterUpgrade* MyData::getDataCharactreUpgrade(const std::string& key) const {
    return findByKey(characterUpgrades, key);
}
// Searches the boots table, despite the different word in its name.
DataBoots* MyData::getDataBoost(const std::string& key) const {
    return findByKey(boots, key);
}
DataCoinDefault* MyData::getDataCoinDefault(const std::string& key) const {
    return findByKey(coinDefaults, key);
}
// Finds only records of the conversation file loaded last, and nullptr before any has been loaded.
DataConversationDefault* MyData::getDataConversationDefault(const std::string& key) const {
    return findByKey(conversations, key);
}

// Works in two passes: first it collects the bracketed names from the original text, then it
// replaces them in a copy. With "gun" defined as "Colt", "Take [gun] to [x]" becomes "Take Colt to
// x".
std::string MyData::resolveText(const std::string& text) const {
    std::vector<std::string> names;
    // Continues one character after the opening bracket, not after the closing one, so an inner
    // bracket gets its own turn: in "[a[b]" the first bracket meets another "[" and gives no name,
    // the second gives "b".
    for (size_t open = text.find('['); open != std::string::npos; open = text.find('[', open + 1)) {
        size_t close = text.find_first_of("[]", open + 1);
        // The npos test comes first because text[close] needs a valid index. An empty pair "[]"
        // and a bracket that is never closed give no name and stay in the text.
        if (close != std::string::npos && text[close] == ']' && close > open + 1) {
            names.push_back(text.substr(open + 1, close - open - 1));
        }
    }
    std::string resolved = text;
    for (const std::string& name : names) {
        auto definition = textDefine.find(name);
        // An undefined name loses its brackets and remains as plain text. Names that only come in
        // through a definition were not collected, so they stay unless the original text has them
        // too and their turn is still to come. A definition containing its own bracketed name
        // still ends, because replaceString then makes a single pass.
        resolved = Kit::replaceString(resolved, "[" + name + "]",
                                      definition == textDefine.end() ? name : definition->second);
    }
    return resolved;
}
