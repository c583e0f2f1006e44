#pragma once
// One picture of many: the tour's shots shrunk side by side, in the order
// given, so that a person can look over every screen at once.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

struct ContactSheetLayout {
    int cellWidth = 192;  // a quarter of the window
    int cellHeight = 256;
    int gap = 8;
    int maxColumns = 6;
};

// Premultiplied pictures in, the sheet out; each picture keeps its proportions.
Image composeContactSheet(const std::vector<Image>& pictures,
                          const ContactSheetLayout& layout = {});

// Reads every PNG, writes the sheet; names each unreadable input on `err`.
// Returns 0, or 1 when an input cannot be read or the sheet cannot be written.
int writeContactSheet(const std::string& outPath, const std::vector<std::string>& inputs,
                      std::FILE* err);

}  // namespace engine
