#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace quorvale::engine {

// Numbers in level files and the game configuration are decimal texts. A missing, empty or
// non-numeric text reads as 0; whole numbers are cut toward zero (and held inside the int range).
double toNum(std::string_view text);
int toInt(std::string_view text);
// Whether the text is a decimal number (surrounding white space allowed).
bool isNumber(std::string_view text);

// An attribute as a number, or fallback when the element has no such attribute.
double attrNum(const pugi::xml_node& node, const char* name, double fallback = 0);
int attrInt(const pugi::xml_node& node, const char* name, int fallback = 0);

// Splits at every separator; an empty text gives one empty part.
std::vector<std::string_view> split(std::string_view text, char separator);

// A number as its shortest decimal text ("5", "0.5", "312.25").
std::string formatNumber(double value);

}  // namespace quorvale::engine
