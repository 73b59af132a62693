// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints a program's window plan as JSON (frame/planjson.h), for the build of its page and for
// the tests that hold every window layer to it:
//
//   numerel_plan [--dpi N] [--separator C] [--metrics FILE]
//
// as planned where none of the described faces is installed: each face is its stand-in. With
// no metrics nothing is measured: no caption is fitted and no gap kept. With the advances of
// the faces a page ships (frame/web/fontmetrics.py) text is measured as the sum of its
// characters' advances, which is how a page lays out a caption of these faces. FRAME_FORM
// names the program's description.
#include "form.h"
#include "frame/planjson.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

struct Advances {
    double unitsPerEm = 1000;
    std::map<char16_t, double> byCharacter;
};

std::string faceKey(const frame::Face &face)
{
    return std::string(face.family.begin(), face.family.end()) + '|' + std::to_string(face.weight) + '|' +
           (face.italic ? '1' : '0'); // family names are ASCII
}

std::map<std::string, Advances> readMetrics(const char *path)
{
    std::map<std::string, Advances> faces;
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error(std::string("cannot read ") + path);
    Advances *current = nullptr;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("face ", 0) == 0) {
            const std::size_t space = line.rfind(' ');
            current = &faces[line.substr(5, space - 5)];
            current->unitsPerEm = std::stod(line.substr(space + 1));
        } else if (current && !line.empty()) {
            std::istringstream fields(line);
            unsigned code = 0;
            double advance = 0;
            fields >> code >> advance;
            current->byCharacter[static_cast<char16_t>(code)] = advance;
        }
    }
    return faces;
}

} // namespace

int main(int argc, char **argv)
{
    frame::Place place;
    std::u16string separator;
    std::map<std::string, Advances> metrics;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--dpi") == 0) {
            place.dotsPerInch = std::stoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--separator") == 0 && std::strlen(argv[i + 1]) == 1) {
            separator.assign(1, static_cast<char16_t>(argv[i + 1][0]));
        } else if (std::strcmp(argv[i], "--metrics") == 0) {
            metrics = readMetrics(argv[i + 1]);
        } else {
            std::fprintf(stderr, "usage: %s [--dpi N] [--separator C] [--metrics FILE]\n", argv[0]);
            return 64;
        }
    }
    place.localeSeparator = separator;
    if (!metrics.empty()) {
        // A page ships the stand-ins and draws them everywhere: it has no theme either.
        place.hasTheme = false;
        place.measure = [&metrics](const frame::Face &face, std::u16string_view text) {
            const auto found = metrics.find(faceKey(face));
            if (found == metrics.end())
                return 0.0;
            double units = 0;
            for (const char16_t c : text) {
                const auto advance = found->second.byCharacter.find(c);
                units += advance == found->second.byCharacter.end() ? 0 : advance->second;
            }
            return units * face.pixels / found->second.unitsPerEm;
        };
    }
    std::puts(frame::planJson(frame::planWindow(FRAME_FORM(), place)).c_str());
    return 0;
}
