/*
 * Turns each rig folder into one zip archive per scale and, if asked for, a WAV file, all handed
 * to Output. bake() walks the folders, and bakeRig() parses the JSON through RigReader into plain
 * structs, checks names and references across the whole rig, and packs the parts once at 1x. It
 * then renders, serialises, hashes and zips once per scale from those same structs. Errors are
 * thrown as BakeError naming the rig, and a rig's archives are added only after its parts and
 * movies have passed their checks. The libraries_ map lives across rigs so that two of them cannot
 * claim one library name.
 */
#include "FlumpExporter.hpp"

#include <openssl/evp.h>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

#include "BakeError.hpp"
#include "ShelfPacker.hpp"
#include "Source.hpp"
#include "SvgPicture.hpp"

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

namespace quorvale::bake {

namespace {

// Every scale is derived from the same 1x data by multiplication. The atlas size limit passed to
// the packer is halved to suit the largest scale here, so adding a larger one means changing that
// limit too.
constexpr int kScales[] = {1, 2};
constexpr const char* kAtlasName = "atlas0.png";
constexpr double kPi = 3.14159265358979323846;
// 2023-11-14 22:13:20 UTC in MS-DOS form, written as is (no time zone applies).
constexpr zip_uint16_t kDosTime = (22 << 11) | (13 << 5) | (20 / 2);
// The year counts from 1980 and sits above bit 9, the month in bits 5 to 8 and the day in the low
// five: 43, 11 and 14 here.
constexpr zip_uint16_t kDosDate = ((2023 - 1980) << 9) | (11 << 5) | 14;
// Upper bound for the end of a note, which also bounds memory: at 48000 samples a second it is
// 480000 samples, or 960000 bytes of PCM.
constexpr int kMaxSoundMs = 10000;

// ---- reading the rig -------------------------------------------------------------------------

struct Part {
    std::string name;
    fs::path svg;
    double originX = 0, originY = 0;
    // Loaded once and rendered at each scale. Being a unique_ptr, it makes Part movable but not
    // copyable.
    std::unique_ptr<SvgPicture> picture;
};

// One keyframe with its inherited values already filled in, so the writer never has to look back
// at earlier keyframes. Lengths are kept at 1x and multiplied only on output.
struct Key {
    // First frame of the keyframe, counted from 0: the sum of the durations before it in the
    // layer.
    int index = 0;
    int duration = 1;
    // Empty means that nothing is shown. The placement fields still hold values then, because the
    // next keyframe inherits them.
    std::optional<std::string> ref;
    std::optional<std::string> label;
    double x = 0, y = 0, scaleX = 1, scaleY = 1, skewX = 0, skewY = 0;  // skews in radians
    std::optional<double> pivotX, pivotY;                               // 1x points; none: the ref's default
    double alpha = 1, ease = 0;
    bool visible = true, tweened = true;
};

struct RigLayer {
    std::string name;
    bool flipbook = false;
    std::vector<Key> keys;
};

struct RigMovie {
    std::string id;
    std::vector<RigLayer> layers;
    int frames() const {
        int most = 0;
        for (const RigLayer& l : layers) {
            if (!l.keys.empty()) most = std::max(most, l.keys.back().index + l.keys.back().duration);
        }
        return most;
    }
};

// Start and length are in milliseconds, pitch is in Hz and volume runs from 0 to 1.
struct Note {
    double at = 0, length = 0, pitch = 0, volume = 0;
};

struct RigSound {
    std::string file;
    int rate = 22050;
    std::vector<Note> notes;
};

// Converts JSON into the rig structs and throws at the first problem. It keeps only the file path,
// for messages. Checks that need the whole rig, such as whether a ref exists, are left to
// bakeRig().
class RigReader {
public:
    explicit RigReader(fs::path rigFile) : file_(std::move(rigFile)) {}

    // Marked noreturn so that callers can go on to use a value right after its check without an
    // else branch.
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw BakeError(file_.string() + ": " + where + ": " + what);
    }

    // Rejecting unknown keys turns a misspelt optional key, such as "rotation" for "rotate", into
    // an error instead of a silently used default.
    void allowOnly(const json& object, const std::string& where, const std::vector<std::string>& keys) const {
        if (!object.is_object()) fail(where, "must be a JSON object");
        for (const auto& item : object.items()) {
            if (std::find(keys.begin(), keys.end(), item.key()) == keys.end()) {
                fail(where, "unknown key \"" + item.key() + "\"");
            }
        }
    }

    double number(const json& v, const std::string& where) const {
        if (!v.is_number() || !std::isfinite(v.get<double>())) fail(where, "must be a number");
        return v.get<double>();
    }

    std::pair<double, double> pair(const json& v, const std::string& where) const {
        if (!v.is_array() || v.size() != 2) fail(where, "must be [x, y]");
        return {number(v[0], where), number(v[1], where)};
    }

    std::string text(const json& v, const std::string& where) const {
        if (!v.is_string() || v.get<std::string>().empty()) fail(where, "must be a non-empty text");
        return v.get<std::string>();
    }

    bool boolean(const json& v, const std::string& where) const {
        if (!v.is_boolean()) fail(where, "must be true or false");
        return v.get<bool>();
    }

    // Builds a keyframe in three layers: the defaults of Key, then the values carried over from
    // the keyframe before, then the keys present in the JSON. A field not copied from before falls
    // back to its default on each keyframe. If one keyframe sets scale 0.2 and the next gives only
    // a duration, the next is also at 0.2.
    Key key(const json& o, const Key* before, int index, const std::string& where) const {
        allowOnly(o, where,
                  {"duration", "ref", "loc", "scale", "rotate", "skew", "pivot", "alpha", "visible", "ease", "tweened",
                   "label"});
        Key k;
        if (before != nullptr) {
            k.ref = before->ref;
            k.x = before->x;
            k.y = before->y;
            k.scaleX = before->scaleX;
            k.scaleY = before->scaleY;
            k.skewX = before->skewX;
            k.skewY = before->skewY;
            k.alpha = before->alpha;
            k.visible = before->visible;
        }
        k.index = index;
        if (!o.contains("duration")) fail(where, "needs a \"duration\" in frames");
        const double duration = number(o["duration"], where + " duration");
        // The range and whole-number checks come before the cast to int, so 2.5 is refused rather
        // than cut to 2 and a huge value never reaches the cast.
        if (duration < 1 || duration != std::floor(duration) || duration > 100000) {
            fail(where, "duration must be a whole number of frames, at least 1");
        }
        k.duration = static_cast<int>(duration);
        if (o.contains("ref")) {
            // An explicit null clears the inherited ref, whereas leaving the key out keeps it.
            if (o["ref"].is_null()) {
                k.ref.reset();
            } else {
                k.ref = text(o["ref"], where + " ref");
            }
        }
        if (o.contains("loc")) std::tie(k.x, k.y) = pair(o["loc"], where + " loc");
        if (o.contains("scale")) {
            if (o["scale"].is_number()) {
                k.scaleX = k.scaleY = number(o["scale"], where + " scale");
            } else {
                std::tie(k.scaleX, k.scaleY) = pair(o["scale"], where + " scale");
            }
        }
        // Rotation and skew end up in the same two fields, so giving either key replaces both
        // inherited values. With "rotate" 15 and "skew" [10, 0] the result is 25 and 15 degrees,
        // stored as about 0.4363 and 0.2618 radians. A following keyframe with only "skew" [10, 0]
        // drops the 15 degrees.
        if (o.contains("skew") || o.contains("rotate")) {
            double kx = 0, ky = 0, r = 0;
            if (o.contains("skew")) std::tie(kx, ky) = pair(o["skew"], where + " skew");
            if (o.contains("rotate")) r = number(o["rotate"], where + " rotate");
            k.skewX = (kx + r) * kPi / 180.0;
            k.skewY = (ky + r) * kPi / 180.0;
        }
        if (o.contains("pivot")) {
            auto [px, py] = pair(o["pivot"], where + " pivot");
            k.pivotX = px;
            k.pivotY = py;
        }
        if (o.contains("alpha")) {
            k.alpha = number(o["alpha"], where + " alpha");
            if (k.alpha < 0 || k.alpha > 1) fail(where, "alpha must be from 0 to 1");
        }
        if (o.contains("visible")) k.visible = boolean(o["visible"], where + " visible");
        if (o.contains("ease")) {
            k.ease = number(o["ease"], where + " ease");
            if (k.ease < -1 || k.ease > 1) fail(where, "ease must be from -1 to 1");
        }
        if (o.contains("tweened")) k.tweened = boolean(o["tweened"], where + " tweened");
        if (o.contains("label")) k.label = text(o["label"], where + " label");
        return k;
    }

    RigLayer layer(const json& o, const std::string& where) const {
        allowOnly(o, where, {"name", "flipbook", "keyframes"});
        RigLayer l;
        if (!o.contains("name")) fail(where, "needs a \"name\"");
        l.name = text(o["name"], where + " name");
        if (o.contains("flipbook")) l.flipbook = boolean(o["flipbook"], where + " flipbook");
        if (!o.contains("keyframes") || !o["keyframes"].is_array() || o["keyframes"].empty()) {
            fail(where, "needs a non-empty \"keyframes\" array");
        }
        // Running start frame: durations 6, 6 and 3 give the keyframes the indexes 0, 6 and 12.
        int index = 0;
        for (std::size_t i = 0; i < o["keyframes"].size(); ++i) {
            // Fetched anew on each turn because push_back may move the vector's storage. key() has
            // finished copying from the pointer before push_back runs.
            const Key* before = l.keys.empty() ? nullptr : &l.keys.back();
            l.keys.push_back(key(o["keyframes"][i], before, index,
                                 where + " keyframe " + std::to_string(i) + " (frame " + std::to_string(index) + ")"));
            index += l.keys.back().duration;
        }
        return l;
    }

    RigMovie movie(const json& o, const std::string& where) const {
        allowOnly(o, where, {"id", "layers"});
        RigMovie m;
        if (!o.contains("id")) fail(where, "needs an \"id\"");
        // Read before the layers so that messages about them can name the movie by its id rather
        // than by its position.
        m.id = text(o["id"], where + " id");
        if (!o.contains("layers") || !o["layers"].is_array() || o["layers"].empty()) {
            fail("movie '" + m.id + "'", "needs a non-empty \"layers\" array");
        }
        for (std::size_t i = 0; i < o["layers"].size(); ++i) {
            m.layers.push_back(layer(o["layers"][i], "movie '" + m.id + "' layer " + std::to_string(i)));
        }
        return m;
    }

    RigSound sound(const json& o) const {
        const std::string where = "sound";
        allowOnly(o, where, {"file", "rate", "notes"});
        RigSound s;
        if (!o.contains("file")) fail(where, "needs a \"file\"");
        s.file = text(o["file"], where + " file");
        // At least five characters means something must stand before the extension: "a.wav" passes
        // and ".wav" does not. Whether the path stays inside the output tree is checked by
        // bakeRig().
        if (s.file.size() < 5 || s.file.compare(s.file.size() - 4, 4, ".wav") != 0) {
            fail(where, "file must end in .wav");
        }
        if (o.contains("rate")) {
            const double rate = number(o["rate"], where + " rate");
            if (rate < 8000 || rate > 48000 || rate != std::floor(rate)) fail(where, "rate must be 8000 to 48000");
            s.rate = static_cast<int>(rate);
        }
        if (!o.contains("notes") || !o["notes"].is_array() || o["notes"].empty()) {
            fail(where, "needs a non-empty \"notes\" array");
        }
        for (std::size_t i = 0; i < o["notes"].size(); ++i) {
            const json& n = o["notes"][i];
            const std::string at = where + " note " + std::to_string(i);
            allowOnly(n, at, {"at", "length", "pitch", "volume"});
            Note note;
            for (const char* required : {"at", "length", "pitch"}) {
                if (!n.contains(required)) fail(at, std::string("needs \"") + required + "\"");
            }
            note.at = number(n["at"], at);
            note.length = number(n["length"], at);
            note.pitch = number(n["pitch"], at);
            note.volume = n.contains("volume") ? number(n["volume"], at) : 0.5;
            // The end of the note is tested, not just its start: a note at 9800 lasting 300 ends
            // at 10100 and is refused.
            if (note.at < 0 || note.length <= 0 || note.at + note.length > kMaxSoundMs) {
                fail(at, "must lie within the first " + std::to_string(kMaxSoundMs) + " ms");
            }
            if (note.pitch < 20 || note.pitch > 12000) fail(at, "pitch must be 20 to 12000 Hz");
            if (note.volume < 0 || note.volume > 1) fail(at, "volume must be from 0 to 1");
            s.notes.push_back(note);
        }
        return s;
    }

private:
    fs::path file_;
};

// ---- writing ---------------------------------------------------------------------------------

// Four decimals, and whole numbers as integers, so that the document is short and the same everywhere.
ordered_json num(double v) {
    // Rounding hides tiny floating-point differences: 0.26179938 becomes 0.2618, and 60.00001
    // becomes the integer 60.
    double r = std::round(v * 10000.0) / 10000.0;
    if (r == 0) r = 0;  // no "-0"
    // The limit of 1e15 keeps the conversion to long long well inside its range; larger values
    // stay doubles.
    if (r == std::floor(r) && std::fabs(r) < 1e15) return static_cast<long long>(r);
    return r;
}

// Writes the high half of each byte first, so the 16 bytes of an MD5 digest become 32 lower-case
// characters.
std::string md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr) != 1) {
        throw BakeError("MD5 digest failed");
    }
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// A zip archive of the given entries, in the order given, the same bytes for the same entries.
std::string writeZip(const std::vector<std::pair<std::string, std::string>>& entries, const std::string& what) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (buffer == nullptr) throw BakeError(what + ": cannot make a zip buffer");
    // zip_open_from_source takes over one reference to the buffer and zip_close releases it. This
    // second reference keeps the finished bytes alive so that they can be read back below.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        zip_source_free(buffer);
        throw BakeError(what + ": cannot open a zip archive");
    }
    // The reason is copied first because its text belongs to the archive, which zip_discard
    // destroys. Discarding drops the archive's reference to the buffer, and zip_source_free then
    // drops ours.
    auto failWith = [&](const std::string& message) {
        const std::string reason = zip_strerror(archive);
        zip_discard(archive);
        zip_source_free(buffer);
        zip_error_fini(&error);
        throw BakeError(what + ": " + message + ": " + reason);
    };
    for (const auto& [name, bytes] : entries) {
        // The final 0 leaves ownership of the bytes with the caller. libzip does not copy them and
        // reads them only in zip_close, so entries must stay alive and unchanged until then.
        zip_source_t* data = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (data == nullptr) failWith("cannot add " + name);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A source belongs to the archive only once zip_file_add succeeds, so after a failure
            // it has to be freed here.
            zip_source_free(data);
            failWith("cannot add " + name);
        }
        const auto i = static_cast<zip_uint64_t>(index);
        // The fixed time stamp is needed for repeatable output; without it the archive would vary
        // with the time of the bake.
        if (zip_set_file_compression(archive, i, ZIP_CM_DEFLATE, 9) != 0 ||
            zip_file_set_dostime(archive, i, kDosTime, kDosDate, 0) != 0) {
            failWith("cannot set up " + name);
        }
    }
    // Compression and writing happen here, so this is where most data errors surface. A failed
    // close leaves the archive open, which is why it is discarded.
    if (zip_close(archive) != 0) {
        const std::string reason = zip_strerror(archive);
        zip_discard(archive);
        zip_source_free(buffer);
        throw BakeError(what + ": cannot write the zip archive: " + reason);
    }
    std::string out;
    if (zip_source_open(buffer) == 0) {
        // Seeking to the end and asking for the position gives the archive's size, after which
        // reading starts again from the front.
        zip_source_seek(buffer, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(buffer);
        zip_source_seek(buffer, 0, SEEK_SET);
        out.resize(static_cast<std::size_t>(std::max<zip_int64_t>(size, 0)));
        if (size > 0) zip_source_read(buffer, out.data(), static_cast<zip_uint64_t>(size));
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    zip_error_fini(&error);
    if (out.empty()) throw BakeError(what + ": the zip archive came out empty");
    return out;
}

// Appends the lowest bytes of v, least significant first, as WAV requires: 22050 in four bytes is
// 22 56 00 00 in hexadecimal.
void putLittle(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Adds all notes into one buffer of doubles, scales the whole mix down if it is too loud, and only
// then converts to 16-bit samples. Overlapping notes therefore sum without clipping on the way.
// The order of the notes has no meaning, since each carries its own start.
std::string synthesise(const RigSound& sound) {
    double end = 0;
    for (const Note& n : sound.notes) end = std::max(end, n.at + n.length);
    // The buffer ends with the note that ends last, rounded up to a whole sample: 400 ms at 22050
    // gives 8820 samples.
    const std::size_t count = static_cast<std::size_t>(std::ceil(end / 1000.0 * sound.rate));
    std::vector<double> mix(count, 0.0);
    for (const Note& n : sound.notes) {
        const std::size_t first = static_cast<std::size_t>(n.at / 1000.0 * sound.rate);
        const std::size_t length = static_cast<std::size_t>(n.length / 1000.0 * sound.rate);
        const double attack = 0.010 * sound.rate;
        // Decay constant in samples, a third of the note, so the level has dropped to about 5
        // percent (e to the power -3) at its end. The lower bound of one sample covers extremely
        // short notes.
        const double decay = std::max(1.0, length / 3.0);
        for (std::size_t i = 0; i < length && first + i < count; ++i) {
            const double t = static_cast<double>(i) / sound.rate;
            double envelope = std::exp(-static_cast<double>(i) / decay);
            // Linear rise over the first 10 ms, which is 220.5 samples at 22050. Starting from
            // zero avoids a click at the onset.
            if (i < attack) envelope *= i / attack;
            // Fade the last 5 ms so that a note never ends with a click.
            const double tail = static_cast<double>(length - i) / (0.005 * sound.rate);
            if (tail < 1.0) envelope *= tail;
            const double w = 2 * kPi * n.pitch * t;
            // The weights 1, 0.35 and 0.15 add up to 1.5, so dividing by that keeps a single note
            // within its volume.
            mix[first + i] +=
                n.volume * envelope * (std::sin(w) + 0.35 * std::sin(2 * w) + 0.15 * std::sin(3 * w)) / 1.5;
        }
    }
    double peak = 0;
    for (double v : mix) peak = std::max(peak, std::fabs(v));
    // Only ever lowers the level: a peak of 1.8 gives a gain of 0.5, while a mix peaking at 0.4 is
    // left as it is. One gain for the whole sound keeps the balance between notes.
    const double gain = peak > 0.9 ? 0.9 / peak : 1.0;
    std::string data;
    data.reserve(count * 2);
    for (double v : mix) {
        const long sample = std::lround(std::clamp(v * gain, -1.0, 1.0) * 32767.0);
        // Going through int16_t keeps the two's complement pattern of negative samples: -1 widens
        // to FFFFFFFF and the mask leaves FFFF.
        putLittle(data, static_cast<std::uint32_t>(static_cast<std::int16_t>(sample)) & 0xFFFF, 2);
    }
    std::string wav = "RIFF";
    // The RIFF size leaves out the first eight bytes of the file. 36 is 4 for "WAVE", 24 for the
    // format chunk and 8 for the header of the data chunk.
    putLittle(wav, static_cast<std::uint32_t>(36 + data.size()), 4);
    wav += "WAVEfmt ";
    // Length of the format chunk's body, which is the six fields written next, ending with the
    // bits per sample.
    putLittle(wav, 16, 4);
    putLittle(wav, 1, 2);  // PCM
    putLittle(wav, 1, 2);  // mono
    putLittle(wav, static_cast<std::uint32_t>(sound.rate), 4);
    // Bytes per second, then bytes per sample frame, then bits per sample. All three follow from
    // 16-bit mono and must change together with the sample format.
    putLittle(wav, static_cast<std::uint32_t>(sound.rate * 2), 4);
    putLittle(wav, 2, 2);
    putLittle(wav, 16, 2);
    wav += "data";
    putLittle(wav, static_cast<std::uint32_t>(data.size()), 4);
    return wav + data;
}

// Accepts a relative path whose parts each pass Source::plainName, so "panels/store" is tested as
// "panels" and "store". The slash at the end is tested up front because getline yields no empty
// last part for it. bakeRig() also uses this for the SVG paths it reads.
bool safeOutputPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    std::istringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (!Source::plainName(part)) return false;
    }
    return true;
}

}  // namespace

FlumpExporter::FlumpExporter(fs::path animFolder, Output& output) : anim_(std::move(animFolder)), output_(output) {}

// Loose files directly under the folder are rejected before the first rig is baked. A missing
// folder is no error and simply produces nothing.
void FlumpExporter::bake() {
    std::error_code ec;
    if (!fs::exists(anim_, ec)) return;
    for (const std::string& file : Source::listFiles(anim_)) {
        if (file.find('/') == std::string::npos) {
            throw BakeError((anim_ / file).string() + ": rigs belong in a folder of their own under anim/");
        }
    }
    for (const std::string& folder : Source::listFolders(anim_)) bakeRig(folder);
}

// Bakes one rig in a fixed order: names, parts, movies, reference and cycle checks, one shared
// layout, then an archive per scale and at last the sound. Later steps rely on the earlier checks,
// so a new check on movies or parts belongs before the scale loop.
void FlumpExporter::bakeRig(const std::string& folder) {
    const fs::path rigFolder = anim_ / folder;
    const fs::path rigFile = rigFolder / kRigFile;
    if (!fs::exists(rigFile)) throw BakeError(rigFolder.string() + ": an animation rig folder needs " + kRigFile);
    const RigReader reader(rigFile);
    const json rig = Source::readJsonObject(rigFile, {"folder", "library", "parts", "movies", "sound"});

    const std::string library = rig.contains("library") ? reader.text(rig["library"], "library") : folder;
    if (!Source::plainName(library)) reader.fail("library", "may hold only letters, digits, '_', '-' and '.'");
    // Library names must be unique over all rigs, even when their output folders differ. The map's
    // value is the earlier rig file, used to name it in the message.
    if (auto known = libraries_.find(library); known != libraries_.end()) {
        reader.fail("library", "\"" + library + "\" is already made by " + known->second);
    }
    libraries_.emplace(library, rigFile.string());
    if (!rig.contains("folder")) reader.fail("folder", "required: the output folder under assets/<s>x/");
    const std::string into = reader.text(rig["folder"], "folder");
    if (!safeOutputPath(into)) reader.fail("folder", "must be a relative folder such as \"panels/store\"");

    // Parts.
    std::vector<Part> parts;
    std::set<std::string> partNames;
    if (rig.contains("parts")) {
        if (!rig["parts"].is_object()) reader.fail("parts", "must be an object of named parts");
        for (const auto& item : rig["parts"].items()) {
            const std::string where = "part '" + item.key() + "'";
            reader.allowOnly(item.value(), where, {"svg", "origin"});
            Part part;
            part.name = item.key();
            if (part.name.empty()) reader.fail(where, "needs a name");
            if (!item.value().contains("svg")) reader.fail(where, "needs \"svg\"");
            const std::string svg = reader.text(item.value()["svg"], where + " svg");
            if (!safeOutputPath(svg)) reader.fail(where, "svg must be a file inside the rig folder");
            part.svg = rigFolder / svg;
            if (item.value().contains("origin")) {
                std::tie(part.originX, part.originY) = reader.pair(item.value()["origin"], where + " origin");
            }
            part.picture = std::make_unique<SvgPicture>(part.svg);
            partNames.insert(part.name);
            parts.push_back(std::move(part));
        }
    }
    // Sets the order of packing and of the texture list. From the packing on, parts[i] and
    // layout.placements[i] belong together, so the vector must not be reordered after that.
    std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.name < b.name; });

    // Movies.
    if (!rig.contains("movies") || !rig["movies"].is_array() || rig["movies"].empty()) {
        reader.fail("movies", "needs a non-empty array of movies");
    }
    std::vector<RigMovie> movies;
    std::map<std::string, const RigMovie*> byId;
    for (std::size_t i = 0; i < rig["movies"].size(); ++i) {
        movies.push_back(reader.movie(rig["movies"][i], "movie " + std::to_string(i)));
    }
    // byId stores pointers into movies, so it is filled only now that the vector has stopped
    // growing; a later push_back could leave them dangling.
    for (const RigMovie& m : movies) {
        if (partNames.count(m.id))
            reader.fail("movie '" + m.id + "'", "has the name of a part; symbol names must be unique");
        if (!byId.emplace(m.id, &m).second) reader.fail("movie '" + m.id + "'", "is defined twice");
    }
    // Runs after all the movies are known, so a movie may refer to one defined further down.
    for (const RigMovie& m : movies) {
        for (const RigLayer& l : m.layers) {
            for (const Key& k : l.keys) {
                if (k.ref && !partNames.count(*k.ref) && !byId.count(*k.ref)) {
                    reader.fail("movie '" + m.id + "' layer '" + l.name + "' frame " + std::to_string(k.index),
                                "ref '" + *k.ref + "' is neither a part nor a movie");
                }
            }
        }
    }
    // No movie may contain itself, however deep.
    std::map<std::string, int> state;  // 1: being visited, 2: done
    // Depth-first walk over nested movies. Meeting a movie still in state 1 means it lies on the
    // current path: with a holding b and b holding a, the visit of b finds a at 1 and fails. A
    // movie not yet seen reads as 0, because the map's operator[] inserts that.
    std::function<void(const RigMovie&)> visit = [&](const RigMovie& m) {
        state[m.id] = 1;
        for (const RigLayer& l : m.layers) {
            for (const Key& k : l.keys) {
                if (!k.ref) continue;
                auto nested = byId.find(*k.ref);
                // The ref is a part, which cannot contain anything.
                if (nested == byId.end()) continue;
                if (state[nested->first] == 1)
                    reader.fail("movie '" + m.id + "'", "contains itself through '" + nested->first + "'");
                if (state[nested->first] == 0) visit(*nested->second);
            }
        }
        // Marking the movie as done lets several others share it without an error or a second
        // walk.
        state[m.id] = 2;
    };
    for (const RigMovie& m : movies) {
        if (state[m.id] == 0) visit(m);
    }

    // Atlas layout at 1x; the 2x page is the same layout doubled.
    std::vector<ShelfPacker::Size> sizes;
    for (const Part& p : parts) sizes.push_back({p.picture->width(), p.picture->height()});
    // Half of the page limit is 2048, so a page that fits at 1x still fits within 4096 when
    // doubled. A rig without parts skips the packer and keeps an empty layout.
    const ShelfPacker::Layout layout =
        parts.empty() ? ShelfPacker::Layout{}
                      : ShelfPacker::pack(sizes, kAtlasPadding, kMaxAtlasSide / 2,
                                          "library " + library + " (" + rigFile.string() + ", sizes at 1x)");

    // Returns null when the name is a movie's, which leaves the default pivot below at 0,0.
    auto partOf = [&](const std::string& name) -> const Part* {
        for (const Part& p : parts) {
            if (p.name == name) return &p;
        }
        return nullptr;
    };

    for (int scale : kScales) {
        std::string atlasPng;
        ordered_json textures = ordered_json::array();
        if (!parts.empty()) {
            Image page(layout.width * scale, layout.height * scale);
            for (std::size_t i = 0; i < parts.size(); ++i) {
                // Drawn from the SVG afresh at this scale instead of enlarging the 1x image, so
                // the larger art keeps its detail.
                const Image image = parts[i].picture->render(scale);
                const int x = layout.placements[i].x * scale, y = layout.placements[i].y * scale;
                page.place(image, x, y);
                ordered_json t;
                t["symbol"] = parts[i].name;
                t["rect"] = ordered_json::array({x, y, image.width(), image.height()});
                t["origin"] = ordered_json::array({num(parts[i].originX * scale), num(parts[i].originY * scale)});
                textures.push_back(t);
            }
            atlasPng = page.encodePng();
        }

        ordered_json movieList = ordered_json::array();
        for (const RigMovie& m : movies) {
            ordered_json layers = ordered_json::array();
            for (const RigLayer& l : m.layers) {
                ordered_json keys = ordered_json::array();
                for (const Key& k : l.keys) {
                    ordered_json o;
                    o["index"] = k.index;
                    o["duration"] = k.duration;
                    // Without a ref only index, duration and label are written, since there is
                    // nothing to place.
                    if (k.ref) {
                        o["ref"] = *k.ref;
                        double px = 0, py = 0;
                        if (const Part* p = partOf(*k.ref)) {
                            px = p->originX;
                            py = p->originY;
                        }
                        if (k.pivotX) px = *k.pivotX;
                        if (k.pivotY) py = *k.pivotY;
                        // Values equal to their defaults are left out from here on. Only loc and
                        // pivot are lengths and get multiplied: loc [0, -40] becomes [0, -80] at
                        // 2x, while scale, skew and alpha stay the same in both archives.
                        if (k.x != 0 || k.y != 0) o["loc"] = ordered_json::array({num(k.x * scale), num(k.y * scale)});
                        if (k.scaleX != 1 || k.scaleY != 1)
                            o["scale"] = ordered_json::array({num(k.scaleX), num(k.scaleY)});
                        if (k.skewX != 0 || k.skewY != 0) o["skew"] = ordered_json::array({num(k.skewX), num(k.skewY)});
                        // Tests the resolved pivot, so a part's origin is written even when the
                        // keyframe names no pivot. An explicit [0, 0] overrides that origin and
                        // leaves the key out.
                        if (px != 0 || py != 0) o["pivot"] = ordered_json::array({num(px * scale), num(py * scale)});
                        if (k.alpha != 1) o["alpha"] = num(k.alpha);
                        if (!k.visible) o["visible"] = false;
                        if (!k.tweened) o["tweened"] = false;
                        if (k.ease != 0) o["ease"] = num(k.ease);
                    }
                    if (k.label) o["label"] = *k.label;
                    keys.push_back(o);
                }
                ordered_json layer;
                layer["name"] = l.name;
                if (l.flipbook) layer["flipbook"] = true;  // the key alone makes a flipbook: never written false
                layer["keyframes"] = keys;
                layers.push_back(layer);
            }
            ordered_json movie;
            movie["id"] = m.id;
            movie["layers"] = layers;
            movieList.push_back(movie);
        }

        ordered_json atlases = ordered_json::array();
        if (!parts.empty()) {
            ordered_json atlas;
            atlas["file"] = kAtlasName;
            atlas["textures"] = textures;
            atlases.push_back(atlas);
        }
        ordered_json group;
        group["scaleFactor"] = 1;
        group["atlases"] = atlases;

        // The digest cannot cover itself, so this holds the content without it. The document below
        // repeats the same fields after md5, and a field added to one has to be added to the
        // other.
        ordered_json body;
        body["frameRate"] = kFrameRate;
        body["movies"] = movieList;
        body["textureGroups"] = ordered_json::array({group});
        // Must run before atlasPng is moved into the entries. Including the image bytes makes the
        // digest change when only the art does.
        const std::string digest = md5Hex(body.dump() + atlasPng);

        ordered_json document;
        document["md5"] = digest;
        document["frameRate"] = kFrameRate;
        document["movies"] = movieList;
        document["textureGroups"] = body["textureGroups"];

        std::vector<std::pair<std::string, std::string>> entries;
        if (!parts.empty()) entries.emplace_back(kAtlasName, std::move(atlasPng));
        entries.emplace_back("library.json", document.dump());
        entries.emplace_back("md5", digest);
        entries.emplace_back("version", "2");
        std::sort(entries.begin(), entries.end());
        const std::string path = "assets/" + std::to_string(scale) + "x/" + into + "/" + library + ".zip";
        output_.add(path, writeZip(entries, rigFile.string()), rigFile.string());
    }

    // Outside the scale loop because a sound has no scale. Its path is used as given, not placed
    // under the rig's output folder.
    if (rig.contains("sound")) {
        const RigSound sound = reader.sound(rig["sound"]);
        if (!safeOutputPath(sound.file)) reader.fail("sound", "file must be a relative path such as app/jingle.wav");
        output_.add(sound.file, synthesise(sound), rigFile.string());
    }
}

}  // namespace quorvale::bake
