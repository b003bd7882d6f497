/*
 * Holds keyed values in a map and moves them to and from one XML text in a shared object.
 * initialize() parses the saved text into the map; after that, reads and plain saves touch only
 * memory, and a save that changes something sets a mark. A forced save or flush() writes the whole
 * map at once and clears the mark if that succeeds. Before initialize() and after destroy(), reads
 * give an empty value and saves are ignored.
 */
#include "app/storage/LocalStorage.hpp"

#include <sstream>
#include <stdexcept>

#include "app/api/ISharedObjectManager.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "app/storage/LocalStorageEvent.hpp"
#include "app/utils/Log.hpp"
#include "platform/Runtime.hpp"

namespace quorvale {

namespace {
// Texts keep their line breaks exactly ("\r" included).
constexpr unsigned kParseOptions = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;
}  // namespace

LocalStorage::LocalStorage(platform::Runtime* runtime) : runtime_(runtime) {
    // Without a runtime nothing here triggers flush(); the owner has to call it or force its
    // saves.
    if (runtime_ == nullptr) return;
    runtime_->addEventListener(platform::Runtime::DEACTIVATE, this, [this](platform::Event&) { flush(); });
    runtime_->addEventListener(platform::Runtime::EXITING, this, [this](platform::Event&) { flush(); });
}

LocalStorage::~LocalStorage() {
    // A runtime that is no longer the current one has gone, and its listeners with it.
    if (runtime_ != nullptr && platform::Runtime::current() == runtime_) runtime_->removeAllListeners(this);
}

void LocalStorage::initialize() {
    open();
    // Set before the event, so listeners already see isReady() as true; if open() throws, neither
    // happens.
    ready_ = true;
    dispatchEventWith(LocalStorageEvent::READY);
}

void LocalStorage::open() {
    table_.clear();
    opened_ = true;
    unsaved_ = false;
    sharedObject_ = CommonManager::instance().sharedObject();
    if (sharedObject_ == nullptr) throw std::logic_error("LocalStorage needs the registry's sharedObject");
    sharedObject_->initialize(OBJECT_NAME);

    auto text = sharedObject_->loadData(FIELD);
    // No text at all counts as unreadable, while an empty text is a valid store without items.
    bool readable = text.has_value();
    if (text && !text->empty()) {
        pugi::xml_document doc;
        auto result = doc.load_buffer(text->data(), text->size(), kParseOptions);
        pugi::xml_node root = doc.document_element();
        // XML that parses but has another root element is treated as damaged too.
        readable = result && std::string(root.name()) == "storage";
        if (readable) {
            for (pugi::xml_node item : root.children("Item")) {
                std::string type = item.attribute("type").value();
                std::string key = item.attribute("key").value();
                if (type == "xml") {
                    keep(key, LocalValue::fromXml(
                                  item.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; })));
                } else if (type == "string") {
                    keep(key, LocalValue(std::string(item.text().get())));
                }
            }
        }
    }
    if (!readable) {
        table_.clear();
        unsaved_ = false;
        bool kept = sharedObject_->keepDamagedCopy();
        Trace::warning(std::string("local store: the stored values cannot be read; starting empty") +
                       (kept ? "" : " without writing over them"));
        Log::add("Local store values unreadable; started empty");
    }
}

LocalValue LocalStorage::getValue(const std::string& key) const {
    if (!opened_) return {};
    auto it = table_.find(key);
    return it == table_.end() ? LocalValue() : it->second;
}

void LocalStorage::keep(const std::string& key, const LocalValue& value) {
    auto it = table_.find(key);
    // Only the text forms are compared, so a value of another kind with the same text leaves the
    // old one in place; an entry holding an empty value is replaced regardless.
    bool changed = it == table_.end() || it->second.isEmptyValue() || it->second.textForm() != value.textForm();
    if (!changed) return;
    table_[key] = value;
    unsaved_ = true;
}

void LocalStorage::saveValue(const std::string& key, const LocalValue& value, bool force) {
    if (!opened_) {
        Trace::warning("local store: '" + key + "' saved before the store was opened; ignored");
        return;
    }
    keep(key, value);
    // A forced save also writes earlier unforced changes, and writes nothing when none are
    // pending: forcing "1" over a stored "1" in an otherwise saved table does not reach the shared
    // object.
    if (force && unsaved_) write();
}

void LocalStorage::flush() {
    if (opened_ && unsaved_) write();
}

// Drops unwritten changes, so flush() has to come first if they matter; initialize() loads the
// store again.
void LocalStorage::destroy() {
    table_.clear();
    opened_ = false;
    ready_ = false;
    unsaved_ = false;
}

std::string LocalStorage::serialize() const {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("storage");
    // The map iterates in key order, so the order of saving does not affect the text.
    for (const auto& [key, value] : table_) {
        if (!value.isWritable()) continue;
        pugi::xml_node item = root.append_child("Item");
        item.append_attribute("key").set_value(key.c_str());
        if (value.isXml()) {
            item.append_attribute("type").set_value("xml");
            item.append_copy(value.xml());
        } else {
            item.append_attribute("type").set_value("string");
            item.text().set(value.textForm().c_str());
        }
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_indent | pugi::format_no_declaration);
    return out.str();
}

void LocalStorage::write() {
    if (sharedObject_ == nullptr) return;
    // A failed write leaves the values marked, so the next flush tries again.
    if (sharedObject_->saveData(FIELD, serialize())) unsaved_ = false;
}

}  // namespace quorvale
