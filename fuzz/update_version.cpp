// The update's small files: the version file the update server answers ("version.xml", read as
// AssetsUpdateManager::onVersionFile reads it: the offer for this build) and the update description
// written with the unpacked files ("updateDescription.xml", read as StartUpLoader::updatedFiles reads it at
// the next start, inside the storage folder, here a temporary one).
#include "FuzzSupport.hpp"
#include "play/StartUpLoader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)quorvale::fuzz::ScratchFolder::instance();
    pugi::xml_document document;
    if (!quorvale::fuzz::parseXml(document, quorvale::fuzz::bytesOf(data, size))) return 0;
    for (pugi::xml_node build : document.document_element().children("build")) {
        if (std::string("2.0") == build.attribute("id").value()) {
            (void)std::string(build.attribute("update").value());
            (void)std::string(build.attribute("path").value());
            break;
        }
    }
    (void)quorvale::StartUpLoader::updatedFiles(document.document_element());
    return 0;
}
