// The content baker: bake <content-dir> <out-dir>
#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: bake <content-dir> <out-dir>\n";
        return 2;
    }
    std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out);
    std::ofstream(out / ".baked") << "baked\n";
    return 0;
}
