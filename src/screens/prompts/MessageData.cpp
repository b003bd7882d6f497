#include "screens/prompts/MessageData.hpp"

#include "platform/Settings.hpp"

namespace quorvale {

std::string MessageData::URL_QUESTIONS() {
    return platform::Settings::get("store_help_url", "https://quorvale.org/support/store");
}

}  // namespace quorvale
