/*
 * Holds one stored value as a kind tag plus one member per kind of payload, and converts it on
 * request. The factories build XML values by copying an element into a document that the value
 * owns. The accessors test the tag or the pointer first and give a neutral result for another
 * kind, so a caller may ask without checking the kind.
 */
#include "app/storage/LocalValue.hpp"

#include <cmath>
#include <sstream>

#include "app/utils/Utils.hpp"

namespace quorvale {

namespace {
// text() returns a reference, so its empty answer must be an object that outlives the call.
const std::string kEmpty;
}

LocalValue LocalValue::fromXml(const pugi::xml_node& element) {
    LocalValue value;
    if (element.type() != pugi::node_element) return value;
    value.kind_ = Kind::Xml;
    value.xml_ = std::make_unique<pugi::xml_document>();
    // A deep copy: the value stays usable after the source document is gone.
    value.xml_->append_copy(element);
    return value;
}

LocalValue LocalValue::parseXml(std::string_view markup) {
    pugi::xml_document doc;
    // The extra flag keeps white space that is an element's sole content, so "<a> </a>" keeps its
    // space; parse_default alone drops it.
    if (!doc.load_buffer(markup.data(), markup.size(), pugi::parse_default | pugi::parse_ws_pcdata_single)) return {};
    return fromXml(doc.document_element());
}

LocalValue::LocalValue(const LocalValue& other)
    : kind_(other.kind_), text_(other.text_), number_(other.number_), flag_(other.flag_) {
    if (other.xml_) {
        xml_ = std::make_unique<pugi::xml_document>();
        // A unique_ptr cannot be copied, so the copy gets a document of its own, filled from the
        // other's whole tree.
        xml_->reset(*other.xml_);
    }
}

LocalValue& LocalValue::operator=(const LocalValue& other) {
    if (this != &other) {
        // The copy is finished before this value changes, so a failed allocation leaves the old
        // value intact.
        LocalValue copy(other);
        *this = std::move(copy);
    }
    return *this;
}

const std::string& LocalValue::text() const { return kind_ == Kind::Text ? text_ : kEmpty; }

double LocalValue::number() const { return kind_ == Kind::Number ? number_ : std::nan(""); }

bool LocalValue::boolean() const { return kind_ == Kind::Boolean && flag_; }

// Tests the pointer and not the kind: a moved-from XML value still has kind_ Xml but no document.
pugi::xml_node LocalValue::xml() const { return xml_ ? xml_->document_element() : pugi::xml_node(); }

std::string LocalValue::textForm() const {
    switch (kind_) {
        case Kind::Null:
            return {};
        case Kind::Text:
            return text_;
        case Kind::Number:
            return Utils::numberToText(number_);
        case Kind::Boolean:
            return flag_ ? "true" : "false";
        case Kind::Xml: {
            std::ostringstream out;
            xml().print(out, "", pugi::format_raw);
            return out.str();
        }
    }
    return {};
}

double LocalValue::toNumber() const {
    if (kind_ == Kind::Number) return number_;
    if (kind_ == Kind::Text) return Utils::textToNumber(text_);
    return std::nan("");
}

bool LocalValue::isEmptyValue() const {
    switch (kind_) {
        case Kind::Null:
            return true;
        case Kind::Text:
            return text_.empty();
        case Kind::Number:
            // NaN compares unequal to 0, so it needs its own test.
            return number_ == 0 || std::isnan(number_);
        case Kind::Boolean:
            return !flag_;
        case Kind::Xml:
            return false;
    }
    return true;
}

bool LocalValue::isWritable() const {
    switch (kind_) {
        case Kind::Xml:
            return true;
        case Kind::Text:
            return !text_.empty();
        case Kind::Number:
            return number_ != 0 && !std::isnan(number_);
        // Null and Boolean end here, so even true is not written.
        default:
            return false;
    }
}

}  // namespace quorvale
