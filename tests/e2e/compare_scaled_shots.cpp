// Compares a shot taken at a frame scale of 2 with the same shot at 1:
// prints one JSON line with how far the 2x shot, shrunk by 2, is from the 1x
// one (`mean`: mean difference of a channel, 0-255; `off`: the share of
// pixels some channel of which is more than 48 away) and how much more edge
// detail it has than the 1x shot stretched by 2 (`detail`: the ratio of their
// mean squared brightness steps).
//
//     compare_scaled_shots ONE.png TWO.png
//
// Exits 2 when a picture cannot be read or the sizes are not 1 to 2.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/base/Assets.h"
#include "engine/render/Png.h"

namespace {

using engine::Image;

std::optional<Image> readShot(const char* path) {
    auto bytes = engine::readFileBytes(path, size_t(256) << 20);
    if (!bytes) return std::nullopt;
    engine::PngLimits limits;
    return engine::decodePng(*bytes, limits);
}

double brightness(const uint8_t* p) {
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
}

// Mean squared step between neighbours, across and down.
double edgeEnergy(const Image& img) {
    double sum = 0;
    for (int y = 0; y + 1 < img.height; ++y)
        for (int x = 0; x + 1 < img.width; ++x) {
            const double c = brightness(img.pixel(x, y));
            const double dx = brightness(img.pixel(x + 1, y)) - c;
            const double dy = brightness(img.pixel(x, y + 1)) - c;
            sum += dx * dx + dy * dy;
        }
    return sum / (double(img.width - 1) * double(img.height - 1));
}

// Twice the size, bilinear, pixel centres kept in place.
Image stretched(const Image& one) {
    Image two(one.width * 2, one.height * 2);
    auto at = [&](int x, int y, int c) {
        x = std::clamp(x, 0, one.width - 1);
        y = std::clamp(y, 0, one.height - 1);
        return double(one.pixel(x, y)[c]);
    };
    for (int y = 0; y < two.height; ++y) {
        const double sy = (y + 0.5) / 2 - 0.5;
        const int y0 = int(std::floor(sy));
        const double fy = sy - y0;
        for (int x = 0; x < two.width; ++x) {
            const double sx = (x + 0.5) / 2 - 0.5;
            const int x0 = int(std::floor(sx));
            const double fx = sx - x0;
            for (int c = 0; c < 4; ++c) {
                const double v = (at(x0, y0, c) * (1 - fx) + at(x0 + 1, y0, c) * fx) * (1 - fy) +
                                 (at(x0, y0 + 1, c) * (1 - fx) + at(x0 + 1, y0 + 1, c) * fx) * fy;
                two.pixel(x, y)[c] = uint8_t(std::lround(v));
            }
        }
    }
    return two;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: compare_scaled_shots ONE.png TWO.png\n");
        return 2;
    }
    std::optional<Image> one = readShot(argv[1]), two = readShot(argv[2]);
    if (!one || !two || one->empty() || two->width != one->width * 2 ||
        two->height != one->height * 2) {
        std::fprintf(stderr, "compare_scaled_shots: cannot read the pair, or not 1 to 2\n");
        return 2;
    }
    double diff = 0;
    long long off = 0;
    for (int y = 0; y < one->height; ++y)
        for (int x = 0; x < one->width; ++x) {
            bool far = false;
            for (int c = 0; c < 4; ++c) {
                const int sum = two->pixel(2 * x, 2 * y)[c] + two->pixel(2 * x + 1, 2 * y)[c] +
                                two->pixel(2 * x, 2 * y + 1)[c] +
                                two->pixel(2 * x + 1, 2 * y + 1)[c];
                const double d = std::abs(sum / 4.0 - one->pixel(x, y)[c]);
                diff += d;
                far = far || d > 48;
            }
            off += far;
        }
    const double pixels = double(one->width) * one->height;
    const double detail = edgeEnergy(*two) / std::max(edgeEnergy(stretched(*one)), 1e-9);
    std::printf("{\"mean\": %.4f, \"off\": %.6f, \"detail\": %.4f}\n", diff / (pixels * 4),
                double(off) / pixels, detail);
    return 0;
}
