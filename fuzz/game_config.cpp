// The game configuration, read as MainClip::wireServices reads it: the rage mechanics, the swords and
// the daily rewards of gameConfig.xml. The same input is also taken as the Facebook configuration.
#include "FuzzSupport.hpp"
#include "progress/config/ConfigsManager.hpp"
#include "progress/daily/DailyRewardsManager.hpp"
#include "progress/daily/ManualWallClock.hpp"
#include "progress/rage/RageManager.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pugi::xml_document document;
    if (!document.load_buffer(data, size)) return 0;
    const pugi::xml_node gameConfig = document.document_element();
    quorvale::RageManager rage;
    rage.deserialize(gameConfig.child("ragemechanics"), nullptr);
    rage.initialize();
    quorvale::ConfigsManager configs;
    configs.deserializeSwords(gameConfig.child("swords"));
    for (const auto& key : configs.getSwordKeys()) (void)configs.getSwordConfig(key);
    configs.deserializeFBConfig(gameConfig);
    quorvale::ManualWallClock clock(1'700'000'000'000);
    quorvale::DailyRewardsManager daily(
        clock, [] { return 0.5; }, [](int, const auto&) {});
    daily.deserialize(gameConfig.child("dailyRewards"));
    return 0;
}
