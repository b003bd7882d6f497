// The store file, read as MainClip::wireServices hands it to the store.
#include "progress/store/Store.hpp"
#include "FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pugi::xml_document document;
    if (!document.load_buffer(data, size)) return 0;
    quorvale::Store store(nullptr);
    store.initialize(document.document_element());
    return 0;
}
