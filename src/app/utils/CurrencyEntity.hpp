#pragma once

#include <string>

namespace quorvale {

// A price text split into its amount and the rest (the currency code or sign, spaces kept).
//
// The amount is the first run of digits, "," and "." (with spaces between digit groups):
// - one separator kind only, appearing once: a decimal point ("0,99", "0.99"), except when it is
//   followed by exactly three digits and preceded by a whole part other than 0, which makes it a
//   thousands separator ("1,200", "15.000");
// - one separator kind appearing several times: thousands separators ("1,234,567");
// - both kinds: the last one is the decimal point, the other separates thousands ("1,299.00",
//   "1.234,56").
// A run that fits none of these (groups that are not three digits, two decimal points) is NaN.
// A text without digits gives code "" and number 0.
class CurrencyEntity {
public:
    CurrencyEntity() = default;
    explicit CurrencyEntity(const std::string& str);

    const std::string& code() const { return code_; }
    double number() const { return number_; }

private:
    std::string code_;
    double number_ = 0.0;
};

}  // namespace quorvale
