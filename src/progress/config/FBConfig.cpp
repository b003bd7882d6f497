/*
 * Builds a map from group id to message id to message, and looks messages up in those two steps.
 * Returned pointers reach into groups_ and end when their group is replaced.
 */
#include "progress/config/FBConfig.hpp"
#include "progress/ConfigXml.hpp"

namespace quorvale {

void FBConfig::deserializeXML(const pugi::xml_node& xml) {
    pugi::xml_node root = rootElement(xml);
    for (pugi::xml_node graphs : root.children("graphs")) {
        std::map<std::string, FBGraphMessageConfig> messages;
        std::string request = graphs.attribute("request").value();
        for (pugi::xml_node graph : graphs.children("graph")) {
            // The request path is written once on the group and copied into each of its messages.
            FBGraphMessageConfig message{graph.attribute("messageId").value(), request,
                                         graph.attribute("objectId").value()};
            messages[message.id] = message;
        }
        // Replaces the group as a whole: messages of an earlier group with this id are not merged
        // in.
        groups_[graphs.attribute("id").value()] = std::move(messages);
    }
}

const FBGraphMessageConfig* FBConfig::getGraphMessage(const std::string& id, const std::string& messageId) const {
    auto group = groups_.find(id);
    if (group == groups_.end()) return nullptr;
    auto message = group->second.find(messageId);
    return message == group->second.end() ? nullptr : &message->second;
}

}  // namespace quorvale
