#pragma once

#include <optional>
#include <string>

namespace quorvale {

// The kinds of store message, and the store help page.
struct MessageData {
    static inline const std::string STORE_DATA_NOT_LOADED = "MessageData.StoreDataNotLoaded";
    static inline const std::string STORE_NOT_SUPPORTED = "MessageData.StoreNotSupported";
    // The store help page: the setting "store_help_url".
    static std::string URL_QUESTIONS();
};

// What a message screen shows: a store message of that type (always the store error picture), with a
// help button when urlQuestion is given; or, with a text, those lines in place of the picture (the
// game's own messages, such as a level that cannot be opened).
struct MessagePanelData {
    std::string messageType = MessageData::STORE_DATA_NOT_LOADED;
    std::optional<std::string> urlQuestion;
    std::string text;
};

}  // namespace quorvale
