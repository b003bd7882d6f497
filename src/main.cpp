#include "platform/Runtime.hpp"

int main() {
    quorvale::platform::Runtime runtime;
    return 0;
}
