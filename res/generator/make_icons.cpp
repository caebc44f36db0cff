// Writes the window's icon as the PNG files a desktop shows for Tintomat:
//   make_icons <small.png> <large.png>
// the 32 x 32 icon into the first file and its 128 x 128 enlargement into the
// second. The build runs it; the files are installed into the icon theme.

#include "res/Pictures.h"
#include "res/generator/PngEncoder.h"

#include <exception>
#include <fstream>
#include <iostream>

namespace {

bool writeFile(const char* path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::cerr << "make_icons: cannot write " << path << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: make_icons <small.png> <large.png>\n";
        return 2;
    }
    try {
        const bool written = writeFile(argv[1], encodePng(windowIcon()))
            && writeFile(argv[2], encodePng(windowIconLarge()));
        return written ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "make_icons: " << error.what() << '\n';
        return 1;
    }
}
