#pragma once

#include <cstddef>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <type_traits>

namespace quorvale {

// One value of local storage: nothing, an XML element, a text, a number or a Boolean.
// An XML value is its own copy of the element: copying the value copies the element, so a holder
// can never change a stored element behind the store's back.
class LocalValue {
public:
    enum class Kind { Null, Xml, Text, Number, Boolean };

    LocalValue() = default;
    LocalValue(std::nullptr_t) {}
    LocalValue(std::string text) : kind_(Kind::Text), text_(std::move(text)) {}
    LocalValue(const char* text) : kind_(Kind::Text), text_(text != nullptr ? text : "") {}
    LocalValue(std::string_view text) : kind_(Kind::Text), text_(text) {}
    template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) LocalValue(T number)
        : kind_(Kind::Number), number_(static_cast<double>(number)) {}
    LocalValue(bool flag) : kind_(Kind::Boolean), flag_(flag) {}

    // A copy of the element (an empty node gives the null value).
    static LocalValue fromXml(const pugi::xml_node& element);
    // The first element of the markup; the null value when it does not parse.
    static LocalValue parseXml(std::string_view markup);

    LocalValue(const LocalValue& other);
    LocalValue& operator=(const LocalValue& other);
    LocalValue(LocalValue&&) noexcept = default;
    LocalValue& operator=(LocalValue&&) noexcept = default;

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isXml() const { return kind_ == Kind::Xml; }
    bool isText() const { return kind_ == Kind::Text; }
    bool isNumber() const { return kind_ == Kind::Number; }
    bool isBoolean() const { return kind_ == Kind::Boolean; }

    // The held text ("" unless a text).
    const std::string& text() const;
    // The held number (NaN unless a number).
    double number() const;
    // The held flag (false unless a Boolean).
    bool boolean() const;
    // The held element (an empty node unless XML). Changing it changes only this copy.
    pugi::xml_node xml() const;

    // The text the store compares values by: a text itself, a number in decimal, a Boolean as
    // "true" or "false", an element as its markup; "" for nothing.
    std::string textForm() const;
    // A text or a number as a number: a number itself, a text read as a decimal number (NaN when it
    // is not one), NaN for anything else.
    double toNumber() const;
    // Nothing, "", 0, NaN and false: a held value like this is replaced by any new one.
    bool isEmptyValue() const;
    // Whether the value goes into the stored document: XML, non-empty texts and numbers other than
    // 0 and NaN. Booleans last for the run only.
    bool isWritable() const;

private:
    Kind kind_ = Kind::Null;
    std::string text_;
    double number_ = 0.0;
    bool flag_ = false;
    std::unique_ptr<pugi::xml_document> xml_;
};

}  // namespace quorvale
