// Golden runs: a scripted game run with pinned clock, seed and host replies writes a text summary (scene
// changes by frame, host messages, saved keys and values) that must equal its checked-in expectation in
// tests/e2e/golden/<name>.txt. DEADHOLM_REGENERATE_GOLDEN=1 writes the expectation instead (see
// docs/game-code.md).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/SaveXml.h"
#include "engine/testing/SceneDescription.h"
#include "host/HostJson.h"
#include "host/HostScript.h"
#include "host/SimulatedHost.h"
#include "services/RkUtils.h"
#include "support/GameFixture.h"

namespace golden {

// Turns a scripted run into text and holds it against a stored expectation. expectGolden schedules
// the replies, hooks a recorder into the driver's after-frame callback and runs the script. During
// the run noteFrame appends scene changes and host messages to the shared summary; at the end
// noteSaved adds the saved values and compare judges the whole. A fatal assertion inside the
// script ends only the script, so the summary so far is still compared.
class GoldenRun : public testsupport::GameFixture {
protected:
    using Script = std::function<void()>;

    // Schedules the host replies (host/HostScript.h form, frames counted from the start), runs the script
    // (which drives the game through this fixture: startUp, bootGame, frames, driver.tapAt, ...) while
    // every frame is recorded, and compares the summary with tests/e2e/golden/<name>.txt. The name holds
    // lower-case letters, digits and '_'.
    void expectGolden(const std::string& name, const Script& script, const std::string& hostReplies = "") {
        // The name becomes part of a file path, so slashes and dots are refused before anything is
        // scheduled.
        ASSERT_TRUE(!name.empty() &&
                    name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos)
            << "golden run name: " << name;
        std::vector<host::HostScript::Reply> replies;
        std::string error;
        ASSERT_TRUE(host::HostScript::parse(hostReplies, replies, error)) << "host replies " << error;
        for (const auto& r : replies) {
            host::SimulatedHost::Timing timing;
            timing.frames = static_cast<int>(r.frame);
            host::SimulatedHost::reply(r.name, r.params, timing);
        }
        summary.str("");
        summary << "# golden run " << name << ": clock " << static_cast<long long>(kPinnedEpoch) << ", seed "
                << kPinnedSeed << "\n";
        // Forgetting the last scene and dropping earlier messages keeps what happened before this
        // call, such as an earlier run, out of the summary.
        lastScene.clear();
        host::SimulatedHost::clearMessages();
        eng::TestDriver::setAfterFrame([this] {
            // The host ticks first, so messages sent in answer to a reply are noted under the
            // frame that delivered it.
            host::SimulatedHost::tick();
            noteFrame(driver.getFramesStepped());
        });
        script();
        // Catches what the script caused after its last frame, such as a closing tap; it carries
        // that frame's number.
        noteFrame(driver.getFramesStepped());
        // Later frames still tick the host but record nothing, and the callback no longer holds
        // this fixture.
        eng::TestDriver::setAfterFrame([] { host::SimulatedHost::tick(); });
        noteSaved();
        compare(name, summary.str());
    }

private:
    void noteFrame(int frame) {
        const std::string scene = eng::describeRunningScene();
        // If frames 157 and 158 describe the same scene, only 157 gets a line.
        if (scene != lastScene) summary << "frame " << frame << ": scene " << scene << "\n";
        lastScene = scene;
        for (const auto& m : host::SimulatedHost::messages()) {
            summary << "frame " << frame << ": host <- " << (m.name.empty() ? "(unreadable)" : m.name);
            if (!m.params.isNull()) summary << " " << host::HostJson::write(m.params);
            summary << "\n";
        }
        // Emptying the list here lets each message appear once.
        host::SimulatedHost::clearMessages();
    }

    void noteSaved() {
        summary << "saved:\n";
        for (const auto& entry : SaveXml::LoadAll()) {
            summary << "  " << entry.first << " = " << RkUtils::getInstance()->deCompress(entry.second)
                    << "\n";
        }
    }

    static void compare(const std::string& name, const std::string& actual) {
        const std::string path = std::string(DEADHOLM_SOURCE_DIR) + "/tests/e2e/golden/" + name + ".txt";
        const char* regenerate = std::getenv("DEADHOLM_REGENERATE_GOLDEN");
        if (regenerate && std::string(regenerate) == "1") {
            // Binary mode here and in the read below keeps line ends as written on every platform.
            std::ofstream out(path, std::ios::binary);
            out << actual;
            ASSERT_TRUE(out.good()) << "cannot write " << path;
            std::printf("golden run %s: written to %s\n", name.c_str(), path.c_str());
            return;
        }
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in.good()) << "no expectation " << path
                               << "; run with DEADHOLM_REGENERATE_GOLDEN=1 to write it, then review it";
        std::stringstream expected;
        expected << in.rdbuf();
        if (expected.str() == actual) return;
        std::istringstream a(actual), e(expected.str());
        std::string lineA, lineE;
        for (int n = 1;; ++n) {
            // Both reads happen before any test, so the two texts advance in step. With 5 expected
            // and 7 actual lines that agree so far, n = 6 reports "(end)" as expected.
            const bool moreA = static_cast<bool>(std::getline(a, lineA));
            const bool moreE = static_cast<bool>(std::getline(e, lineE));
            if (!moreA && !moreE) break;
            if (!moreA || !moreE || lineA != lineE) {
                ADD_FAILURE() << "golden run " << name << " differs from " << path << " at line " << n
                              << "\n  expected: " << (moreE ? lineE : "(end)")
                              << "\n  actual:   " << (moreA ? lineA : "(end)") << "\nwhole run:\n"
                              << actual;
                // Stops at the first difference, as one shifted frame can alter many later lines.
                return;
            }
        }
    }

    std::ostringstream summary;
    std::string lastScene;
};

}  // namespace golden
