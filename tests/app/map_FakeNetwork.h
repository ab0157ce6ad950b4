#pragma once
// The machine's network as a test wants it: available or not, and reach
// checks answered at once or held until the test answers them.

#include <functional>
#include <string>
#include <vector>

#include "platform/net/NetworkState.h"

namespace maptest {

class FakeNetwork : public platform::NetworkState {
public:
    FakeNetwork() { platform::SetNetworkState(this); }
    ~FakeNetwork() override { platform::SetNetworkState(nullptr); }
    FakeNetwork(const FakeNetwork&) = delete;
    FakeNetwork& operator=(const FakeNetwork&) = delete;

    bool NetworkAvailable() override { return available; }
    void CheckReachable(const std::string& host, uint16_t port, std::function<void(bool)> done) override {
        asked.push_back(host + ":" + std::to_string(port));
        if (answerAtOnce) done(reachable);
        else pending.push_back(std::move(done));
    }
    // Answers the held checks.
    void Answer(bool reach) {
        auto held = std::move(pending);
        pending.clear();
        for (auto& done : held) done(reach);
    }

    bool available = true;
    bool reachable = true;
    bool answerAtOnce = true;
    std::vector<std::string> asked;
    std::vector<std::function<void(bool)>> pending;
};

}  // namespace maptest
