// The data tables the game reads at its start (MyData::load and the character upgrades), by file name
// below the resources; for tests that put their own text in every one of them.
#pragma once

namespace testsupport {

inline constexpr const char* kDataTables[] = {"dataWeponDefault.json",
                                              "weaponUpgrade.json",
                                              "dataPlayerDefault.json",
                                              "recommend.json",
                                              "textDefine.json",
                                              "boots.json",
                                              "todayTask.json",
                                              "coinData.json",
                                              "achievement.json",
                                              "unlockCity.json",
                                              "story.json",
                                              "missionName.json",
                                              "gift.json",
                                              "characterUpgrade.json"};

}  // namespace testsupport
