#pragma once

#include <pugixml.hpp>
#include <string>
#include <vector>

namespace quorvale {

// One section of the credits file: its heading picture and its name lines, in file order.
struct CreditsSectionData {
    std::string sectionImg;
    std::vector<std::string> sectionPersons;

    // The `section` elements of a credits document's root, in order; other elements and attributes
    // are ignored.
    static std::vector<CreditsSectionData> read(const pugi::xml_document* credits) {
        std::vector<CreditsSectionData> sections;
        if (credits == nullptr) return sections;
        for (const auto& section : credits->document_element().children("section")) {
            CreditsSectionData data;
            data.sectionImg = section.attribute("img").as_string();
            for (const auto& person : section.children("person"))
                data.sectionPersons.emplace_back(person.attribute("name").as_string());
            sections.push_back(std::move(data));
        }
        return sections;
    }
};

}  // namespace quorvale
