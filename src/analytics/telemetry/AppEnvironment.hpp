#pragma once

#include <string>
#include <vector>

#include "analytics/telemetry/DefaultEnvironment.hpp"

namespace quorvale::telemetry {

// One network interface as the system lists it.
struct NetworkInterface {
    std::string name;
    bool active = false;
    bool loopback = false;
    std::string hardwareAddress;  // "AA:BB:CC:DD:EE:FF", empty when it has none
};

// The environment of the game: its own name-and-version text, and the device id taken from the first
// active network interface with a real hardware address.
class AppEnvironment : public DefaultEnvironment {
public:
    static inline const std::string SDK_TEXT = "Quorvale" + SDK_SUFFIX;

    AppEnvironment(std::string userId, std::string storedDeviceId = {}, std::optional<std::string> appVersion = {},
                   const std::vector<NetworkInterface>& interfaces = listNetworkInterfaces(),
                   DeviceFacts facts = DeviceFacts::current());

    // The hardware address of the first active interface that is not a loopback and whose address is
    // neither empty nor all zeros; the stored id when there is none. The loopback's all-zero address
    // would give every machine the same id.
    static std::string chooseDeviceId(const std::vector<NetworkInterface>& interfaces, const std::string& storedId);
    static std::vector<NetworkInterface> listNetworkInterfaces();
};

}  // namespace quorvale::telemetry
