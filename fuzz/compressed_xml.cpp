// A compressed XML file, read as KivAssetManager::loadXml reads the settings and the encrypted
// configurations: inflated (a clear error when it does not inflate or grows too large), parsed, and
// for the settings file the names it lists for decompression, as MainClip reads them.
#include <stdexcept>

#include "FuzzSupport.hpp"
#include "app/storage/TEAEncryption.hpp"
#include "play/StartUpLoader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = quorvale::fuzz::bytesOf(data, size);
    std::string text;
    try {
        text = quorvale::TEAEncryption::xmlText(bytes);
    } catch (const std::invalid_argument&) {
        return 0;
    } catch (const std::length_error&) {
        return 0;
    }
    pugi::xml_document document;
    if (!quorvale::fuzz::parseXml(document, text)) return 0;
    (void)quorvale::StartUpLoader::settingsNames(document.document_element());
    return 0;
}
