// The update's archive, read as AssetsUpdateManager::onArchive reads it: within the update's limits,
// refused when a name would leave its folder, then each entry's asset name.
#include "FuzzSupport.hpp"
#include "app/net/AssetsUpdateManager.hpp"
#include "app/utils/Utils.hpp"
#include "platform/files/ZipReader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const quorvale::AssetsUpdateManager::Options options;
    quorvale::platform::ZipReader reader(options.limits);
    if (!reader.read(quorvale::fuzz::bytesOf(data, size)) || reader.hasUnsafeNames()) return 0;
    for (auto& entry : reader.takeEntries()) {
        if (entry.name.find('.') == std::string::npos) continue;
        (void)quorvale::Utils::getAssetNameFromUrl(entry.name).value_or("");
    }
    return 0;
}
