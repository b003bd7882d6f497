#pragma once

#include <memory>
#include <string>
#include <vector>

namespace quorvale::platform {
class DisplayObject;
class Image;
class Texture;
}  // namespace quorvale::platform

namespace quorvale::flump {

class Movie;

// A loaded animation library: named image and movie symbols, and the atlas textures they draw from.
// Images and movies made from it draw from its textures; they hold them, so a movie still shown when
// its library is disposed goes on drawing until it is itself let go.
class Library {
public:
    virtual ~Library() = default;

    // In no particular order.
    virtual std::vector<std::string> movieSymbols() const = 0;
    virtual std::vector<std::string> imageSymbols() const = 0;
    // A new movie; "No such id '<symbol>'" for an unknown one, "<symbol> is not a Movie" for an image.
    virtual std::shared_ptr<Movie> createMovie(const std::string& symbol) = 0;
    // A new image; "<symbol> is not an Image" for a movie symbol.
    virtual std::shared_ptr<platform::Image> createImage(const std::string& symbol) = 0;
    virtual std::shared_ptr<platform::Texture> getImageTexture(const std::string& symbol) = 0;
    // An image or a movie of that symbol; "No such id '<name>'" for a name the library lacks.
    virtual std::shared_ptr<platform::DisplayObject> createDisplayObject(const std::string& name) = 0;
    // Lets go of the textures and creators. Every call after it, a second dispose included, fails with
    // "This Library has been disposed".
    virtual void dispose() = 0;
    virtual bool isDisposed() const = 0;
    // True when the library was loaded while atlases were being skipped (the loader was paused): it
    // holds movie symbols only, and movies that show images cannot be made from it.
    virtual bool atlasesSkipped() const = 0;
};

}  // namespace quorvale::flump
