// Linked with one game folder's library whole and only the libraries it builds on; that the
// program exists is the check. Running it says so.
#include <cstdio>

int main() {
    std::printf("%s links with only what it builds on\n", TB_GAME_FOLDER);
    return 0;
}
