/*
 * Finds a device id for telemetry on Linux. The system's interface list is reduced to plain
 * structs, the first usable hardware address in list order is chosen, and the constructor passes
 * it on to the base environment. The stored id is used only when no interface qualifies.
 */
#include "analytics/telemetry/AppEnvironment.hpp"

#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdio>

namespace quorvale::telemetry {

AppEnvironment::AppEnvironment(std::string userId, std::string storedDeviceId, std::optional<std::string> appVersion,
                               const std::vector<NetworkInterface>& interfaces, DeviceFacts facts)
    : DefaultEnvironment(SDK_TEXT, std::move(userId), chooseDeviceId(interfaces, storedDeviceId), std::move(appVersion),
                         std::move(facts)) {}

std::string AppEnvironment::chooseDeviceId(const std::vector<NetworkInterface>& interfaces,
                                           const std::string& storedId) {
    for (const auto& i : interfaces) {
        if (!i.active || i.loopback) continue;
        const auto& a = i.hardwareAddress;
        // all_of is true for an empty string, so this also skips interfaces without an address.
        // "00:00:00:00:00:00" is skipped, while "00:1A:00:00:00:00" is kept.
        bool allZero = std::all_of(a.begin(), a.end(), [](char c) { return c == '0' || c == ':' || c == '-'; });
        if (!allZero) return a;
    }
    return storedId;
}

std::vector<NetworkInterface> AppEnvironment::listNetworkInterfaces() {
    std::vector<NetworkInterface> out;
    ifaddrs* list = nullptr;
    // An empty list is not fatal: chooseDeviceId then returns the stored id.
    if (getifaddrs(&list) != 0) return out;
    for (ifaddrs* i = list; i != nullptr; i = i->ifa_next) {
        // getifaddrs lists an interface once per address family and may give a null address. Only
        // the AF_PACKET entries carry the hardware address.
        if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_PACKET) continue;
        NetworkInterface n;
        n.name = i->ifa_name != nullptr ? i->ifa_name : "";
        n.active = (i->ifa_flags & IFF_UP) != 0;
        n.loopback = (i->ifa_flags & IFF_LOOPBACK) != 0;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(i->ifa_addr);
        // sll_addr has room for 8 bytes, so the loop stops there whatever length is reported.
        for (int b = 0; b < link->sll_halen && b < 8; ++b) {
            // Room for a colon, two hex digits and the terminator. Bytes 0 and 26 become "00" and
            // ":1A".
            char part[4];
            std::snprintf(part, sizeof part, b == 0 ? "%02X" : ":%02X", link->sll_addr[b]);
            n.hardwareAddress += part;
        }
        out.push_back(std::move(n));
    }
    // The entries point into this list, so it is freed only after the loop has copied what it
    // needs.
    freeifaddrs(list);
    return out;
}

}  // namespace quorvale::telemetry
