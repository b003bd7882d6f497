/*
 * Checks the particle configurations and passes their bytes on unchanged, once for each asset
 * scale. A file with another extension, or whose root element has the wrong name, throws and ends
 * the run.
 */
#include "ParticleBaker.hpp"

#include <pugixml.hpp>
#include <string>

#include "BakeError.hpp"
#include "Source.hpp"

namespace fs = std::filesystem;

namespace quorvale::bake {

ParticleBaker::ParticleBaker(fs::path folder, Output& output) : folder_(std::move(folder)), output_(output) {}

void ParticleBaker::bake() {
    std::error_code ec;
    if (!fs::is_directory(folder_, ec)) return;
    for (const std::string& file : Source::listFiles(folder_)) {
        const fs::path source = folder_ / file;
        if (source.extension() != ".pex") throw BakeError(source.string() + ": only .pex files belong in particles/");
        std::string bytes = Source::read(source);
        // Parsed only for the check; the output gets the bytes as read.
        pugi::xml_document document;
        Source::parseXml(source, bytes, document);
        if (std::string(document.document_element().name()) != "particleEmitterConfig")
            throw BakeError(source.string() + ": the root element must be particleEmitterConfig");
        // Beside the particle textures, in the start-up folder of each asset scale.
        for (const char* scale : {"1x", "2x"}) {
            // bytes is passed by copy, not moved, because the second scale needs it too.
            output_.add(std::string("assets/") + scale + "/particles/" + file, bytes, source.string());
        }
    }
}

}  // namespace quorvale::bake
