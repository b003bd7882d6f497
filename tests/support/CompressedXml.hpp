// The compressed XML form the game reads: byte 0 any value, byte 1 zero for a zlib stream and non-zero
// for raw deflate data, then the compressed text.
#pragma once

#include <zlib.h>

#include <string>

namespace quorvale::testing {

// The text as a zlib stream, or as raw deflate data, without the two header bytes.
inline std::string deflated(const std::string& text, bool rawDeflate) {
    z_stream s{};
    deflateInit2(&s, 9, Z_DEFLATED, rawDeflate ? -15 : 15, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&s, text.size()), '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    s.avail_in = static_cast<uInt>(text.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// A whole file of the compressed form.
inline std::string compressedXml(const std::string& text, bool rawDeflate, char byte0 = '\0') {
    return std::string{byte0, rawDeflate ? '\x01' : '\0'} + deflated(text, rawDeflate);
}

}  // namespace quorvale::testing
