/*
 * Answers requests for named symbols from one map of creators. The symbol calls go through
 * creator(), which refuses a disposed library and then an unknown name, so those two errors come
 * before any complaint about the kind of symbol. Whether a name is a movie or an image is read
 * from the dynamic type of its creator, and the object itself is then built by that creator, which
 * is handed this library.
 */
#include "toolkit/flump/LibraryImpl.hpp"

#include "platform/display/Image.hpp"
#include "toolkit/flump/FlumpError.hpp"
#include "toolkit/flump/ImageCreator.hpp"
#include "toolkit/flump/Movie.hpp"
#include "toolkit/flump/MovieCreator.hpp"

namespace quorvale::flump {

LibraryImpl::LibraryImpl(std::vector<std::shared_ptr<platform::Texture>> baseTextures,
                         std::map<std::string, std::shared_ptr<SymbolCreator>> creators, bool atlasesSkipped)
    : baseTextures_(std::move(baseTextures)), creators_(std::move(creators)), atlasesSkipped_(atlasesSkipped) {}

void LibraryImpl::checkNotDisposed() const {
    if (disposed_) throw FlumpError("This Library has been disposed");
}

SymbolCreator& LibraryImpl::creator(const std::string& name) const {
    checkNotDisposed();
    auto it = creators_.find(name);
    if (it == creators_.end()) throw FlumpError("No such id '" + name + "'");
    // The map keeps ownership, so the reference holds only until dispose() clears the creators.
    return *it->second;
}

std::vector<std::string> LibraryImpl::movieSymbols() const {
    checkNotDisposed();
    std::vector<std::string> names;
    for (const auto& [name, c] : creators_) {
        // A creator that is neither a MovieCreator nor an ImageCreator is listed by neither symbol
        // call, though createDisplayObject() still builds it.
        if (dynamic_cast<const MovieCreator*>(c.get()) != nullptr) names.push_back(name);
    }
    return names;
}

std::vector<std::string> LibraryImpl::imageSymbols() const {
    checkNotDisposed();
    std::vector<std::string> names;
    for (const auto& [name, c] : creators_) {
        if (dynamic_cast<const ImageCreator*>(c.get()) != nullptr) names.push_back(name);
    }
    return names;
}

std::shared_ptr<platform::DisplayObject> LibraryImpl::createDisplayObject(const std::string& name) {
    return creator(name).create(*this);
}

std::shared_ptr<Movie> LibraryImpl::createMovie(const std::string& symbol) {
    // The creator's type is tested first, so an image is not built just to be rejected. The cast
    // below covers creators of other kinds, whose product is known only once made.
    if (dynamic_cast<ImageCreator*>(&creator(symbol)) != nullptr) throw FlumpError(symbol + " is not a Movie");
    auto object = createDisplayObject(symbol);
    auto movie = std::dynamic_pointer_cast<Movie>(object);
    if (!movie) throw FlumpError(symbol + " is not a Movie");
    return movie;
}

std::shared_ptr<platform::Image> LibraryImpl::createImage(const std::string& symbol) {
    if (dynamic_cast<MovieCreator*>(&creator(symbol)) != nullptr) throw FlumpError(symbol + " is not an Image");
    auto object = createDisplayObject(symbol);
    auto image = std::dynamic_pointer_cast<platform::Image>(object);
    if (!image) {
        object->dispose();
        throw FlumpError(symbol + " is not an Image");
    }
    return image;
}

std::shared_ptr<platform::Texture> LibraryImpl::getImageTexture(const std::string& symbol) {
    auto* image = dynamic_cast<ImageCreator*>(&creator(symbol));
    if (image == nullptr) throw FlumpError(symbol + " is not an Image");
    return image->texture();
}

void LibraryImpl::dispose() {
    // Checked before the flag is set, which is what makes a second dispose throw.
    checkNotDisposed();
    disposed_ = true;
    baseTextures_.clear();
    creators_.clear();
}

}  // namespace quorvale::flump
