// Makes the two colour pictures the program carries from their rules:
//   make_pictures <directory>
// writes spectrum.bmp (32 bits per pixel) and colourwheel.bmp (24 bits per
// pixel) into the directory. Their copies in res/pictures are checked in.

#include "res/BmpCodec.h"
#include "res/ColourWheelRule.h"
#include "res/SpectrumRule.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

using ColourRule = TColor (*)(int x, int y);

Picture pictureByRule(int width, int height, ColourRule rule)
{
    Picture picture = Picture::filled(width, height, clBlack);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, rule(x, y));
    }
    return picture;
}

bool writeFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::cerr << "make_pictures: cannot write " << path << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_pictures <directory>\n";
        return 2;
    }
    const std::filesystem::path directory = argv[1];

    const Picture spectrum = pictureByRule(kSpectrumWidth, kSpectrumHeight, spectrumColour);
    const Picture wheel = pictureByRule(kColourWheelWidth, kColourWheelHeight, colourWheelColour);

    const bool written = writeFile(directory / "spectrum.bmp", encodeBmp(spectrum, BmpPixelFormat::Bits32))
        && writeFile(directory / "colourwheel.bmp", encodeBmp(wheel, BmpPixelFormat::Bits24));
    return written ? 0 : 1;
}
