#pragma once

#include <pugixml.hpp>

namespace quorvale {

// The root element of a document, or the node itself when it is already an element (configuration
// readers take either).
inline pugi::xml_node rootElement(const pugi::xml_node& node) {
    if (node.type() != pugi::node_document) return node;
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element) return child;
    return {};
}

}  // namespace quorvale
