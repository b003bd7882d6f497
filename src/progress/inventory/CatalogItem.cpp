/*
 * Fills a key and quantity from an element's attributes; deserialize takes its number through
 * readQuantity, so both treat a bad quantity alike.
 */
#include "progress/inventory/CatalogItem.hpp"

#include "engine/core/Numbers.hpp"

namespace quorvale {

std::int32_t readQuantity(const pugi::xml_node& element, const char* name) {
    return engine::toInt(element.attribute(name).value());
}

void CatalogItem::deserialize(const pugi::xml_node& element) {
    if (!element) return;
    key = element.attribute("key").value();
    quantity = readQuantity(element);
}

}  // namespace quorvale
