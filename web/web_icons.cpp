// Paints the game's home-screen icons with its own sprite recipes: the start menu's gold tank on
// a round plate, on the page's dark background. Built with the browser toolchain and run under
// Node.js at build time (web/CMakeLists.txt), so the icons need no second compiler.
//   node tb_web_icons.js FOLDER NAME SIZE [NAME SIZE ...]
// Every icon fills its square: launchers that cut icons into a circle or a rounded square
// ("maskable" icons) keep the plate, which stays inside the middle 80 % they always show.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/generated/png_file.hpp"
#include "engine/assets/generated/ui_sprites.hpp"

namespace {

// The page's background and the start menu's band and tank colours (web/index.html,
// assets/templates/menus/start_menu.json).
constexpr tb::Rgba8 kBackground{0x10, 0x14, 0x1a, 0xff};
constexpr tb::Rgba8 kPlate{0x1d, 0x2a, 0x36, 0xff};
constexpr tb::Rgba8 kTank{0xe9, 0xc4, 0x6a, 0xff};

// Paints `top` over `base`, centred.
void paintCentred(tb::Image& base, const tb::Image& top) {
    const int left = (base.width - top.width) / 2;
    const int upper = (base.height - top.height) / 2;
    for (int y = 0; y < top.height; ++y)
        for (int x = 0; x < top.width; ++x) {
            const tb::Rgba8 pixel = top.at(x, y);
            base.blend(left + x, upper + y, {pixel.r, pixel.g, pixel.b, 255}, pixel.a / 255.0f);
        }
}

tb::Image homeScreenIcon(int size) {
    tb::Image icon(size, size, kBackground);
    paintCentred(icon, tb::circleSprite(size * 78 / 100, kPlate));
    paintCentred(icon, tb::tankIcon(size * 56 / 100, kTank));
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() < 3 || args.size() % 2 == 0) {
        std::fprintf(stderr, "usage: tb_web_icons FOLDER NAME SIZE [NAME SIZE ...]\n");
        return 2;
    }
    const std::string folder(args[0]);
    for (std::size_t i = 1; i < args.size(); i += 2) {
        const std::string_view name = args[i], sizeText = args[i + 1];
        int size = 0;
        const auto [end, error] =
            std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
        if (error != std::errc{} || end != sizeText.data() + sizeText.size() || size < 16 ||
            size > 4096) {
            std::fprintf(stderr,
                         "tb_web_icons: the size of %.*s must be 16 to 4096 pixels, not '%.*s'\n",
                         static_cast<int>(name.size()), name.data(),
                         static_cast<int>(sizeText.size()), sizeText.data());
            return 2;
        }
        const tb::Result<void> written =
            tb::writePng(homeScreenIcon(size), folder + "/" + std::string(name));
        if (!written) {
            std::fprintf(stderr, "tb_web_icons: %s\n", written.error().c_str());
            return 1;
        }
    }
    return 0;
}
