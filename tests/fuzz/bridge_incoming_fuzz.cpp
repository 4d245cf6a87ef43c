// The message bridge's incoming entry and the simulated host's reader on any text: a message reaches
// at most one handler, and a malformed one gives exactly one error line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "host/HostJson.h"
#include "services/MessageBridge.h"
#include "services/MessageJson.h"

namespace {
int handled = 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    for (const char* name : {"r", "showRewardAdComplete", "calling_method_name"}) {
        MessageBridge::addHandler("Fuzz", name, [](eng::Node*, const eng::Value& value) {
            ++handled;
            value.getDescription();
        });
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::text(data, size);
    std::string name;
    eng::Value params;
    std::string error;
    MessageJson::Read read = MessageJson::readMessage(text, name, params, error);
    fuzz::require((read == MessageJson::Read::Malformed) == !error.empty());
    if (read == MessageJson::Read::Message) MessageJson::messageText(name, params);

    // The entry itself; its error line goes to standard error, which a long run does not want.
    FILE* saved = stderr;
    stderr = std::fopen("/dev/null", "w");
    int before = handled;
    MessageBridge::receive(text);
    std::fclose(stderr);
    stderr = saved;
    fuzz::require(handled - before <= 1);

    std::string hostName;
    eng::Value hostParams;
    if (host::HostJson::readMessage(text, hostName, hostParams))
        host::HostJson::messageText(hostName, hostParams);
    fuzz::endOfInput();
    return 0;
}
