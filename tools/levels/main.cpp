// quorvale-levels CONTENT [--check] [--max-share F]
//
// Replays every level of every floor of a baked content folder with its recorded run and prints a table
// by floor: gems, monsters, the objects each level uses, the time limit against the run's time, the
// run's score against the star thresholds. With --check it exits 1 when a level is at fault (its run
// does not reach the gate, needs more than the share F of the time limit (default 0.8), or earns fewer
// than three stars).
#include <cstdlib>
#include <iostream>
#include <string>

#include "LevelReport.hpp"

int main(int argc, char** argv) {
    std::string content;
    bool check = false;
    double share = 0.8;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--check") {
            check = true;
        } else if (arg == "--max-share" && i + 1 < argc) {
            char* end = nullptr;
            share = std::strtod(argv[++i], &end);
            if (*end != '\0' || !(share > 0 && share <= 1)) {
                std::cerr << "quorvale-levels: --max-share needs a number in (0, 1]\n";
                return 2;
            }
        } else if (content.empty() && !arg.empty() && arg[0] != '-') {
            content = arg;
        } else {
            std::cerr << "usage: quorvale-levels CONTENT [--check] [--max-share F]\n";
            return 2;
        }
    }
    if (content.empty()) {
        std::cerr << "usage: quorvale-levels CONTENT [--check] [--max-share F]\n";
        return 2;
    }
    std::string error;
    auto rows = quorvale::levels::reportLevels(content, share, error);
    if (!error.empty()) {
        std::cerr << "quorvale-levels: " << error << "\n";
        return 2;
    }
    std::cout << quorvale::levels::table(rows);
    int faults = 0;
    for (const auto& row : rows) faults += row.fault.empty() ? 0 : 1;
    std::cout << "\n" << rows.size() << " levels, " << faults << " at fault\n";
    return check && (faults > 0 || rows.empty()) ? 1 : 0;
}
