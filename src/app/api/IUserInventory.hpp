#pragma once

#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "platform/EventDispatcher.hpp"

namespace quorvale {

class ILocalStorage;
class IAnalyticsObject;

// Item quantities by key, never below 0 and never beyond the 32-bit range, kept in local storage,
// with two change events per change ("userinventory.quantity_changed" followed by the key, then the
// plain type), both sent before the changing call returns.
class IUserInventory : public platform::EventDispatcher {
public:
    ~IUserInventory() override = default;

    // Adds (a negative quantity removes its absolute value, without the context). save forces the
    // local store to be written; a context makes the change reported to analytics.
    virtual void addQuantity(const std::string& key, std::int32_t quantity, bool save = false,
                             IAnalyticsObject* analyticsObject = nullptr) = 0;
    // Takes away, stopping at 0 (a negative quantity adds). An absent key is left absent.
    virtual void removeQuantity(const std::string& key, std::int32_t quantity, bool save = false,
                                IAnalyticsObject* analyticsObject = nullptr) = 0;
    // The quantity, 0 when absent; "rage-level" reads as the rage-level limit while infinite rage exists.
    virtual std::int32_t getQuantity(const std::string& key) const = 0;
    // Whether an entry exists, even at 0.
    virtual bool isItemExist(const std::string& key) const = 0;
    virtual void setSaver(ILocalStorage* storage) = 0;
    // Puts the document into the registry's local store under "inventory" and forces the write.
    virtual void save() = 0;
    // The changes made until the matching endChanges() are put into the store once, at the end, instead
    // of at each change (their events are sent as they come); nested pairs put them at the outermost
    // end. Nothing to do by default.
    virtual void beginChanges() {}
    virtual void endChanges() {}
    // The inventory document: <inventory><item key="..." quantity="..."/>...</inventory>.
    virtual std::unique_ptr<pugi::xml_document> serialize() const = 0;
    // Adds every item of the document through addQuantity; an empty node does nothing.
    virtual void deserialize(const pugi::xml_node& document) = 0;
    virtual void setRageLevelLimit(std::int32_t limit) = 0;
    // Every entry to 0 through the removal path; the entries stay.
    virtual void reset() = 0;
    virtual void destroy() = 0;
};

}  // namespace quorvale
