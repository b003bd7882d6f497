#pragma once

#include <map>
#include <pugixml.hpp>
#include <string>

namespace quorvale {

// One social-post message: its group's Graph request path and its Open Graph object id. The id is
// kept as written: 15 or 16 digits are more than a double holds exactly.
struct FBGraphMessageConfig {
    std::string id;
    std::string graphRequest;
    std::string graphObjectUrl;
};

// The social-post table: groups ("completeLevel", "buyWeapon") of messages by id.
class FBConfig {
public:
    // Every `graphs` child of the root, in file order; a later group or message of the same id replaces
    // the earlier one.
    void deserializeXML(const pugi::xml_node& xml);
    // The message, or none when the group or the message does not exist.
    const FBGraphMessageConfig* getGraphMessage(const std::string& id, const std::string& messageId) const;

private:
    std::map<std::string, std::map<std::string, FBGraphMessageConfig>> groups_;
};

}  // namespace quorvale
