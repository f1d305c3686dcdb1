// Turns the reviewable text form of the default image into the 4096-byte radio.dat.
// Usage: fmcps-mkdat SOURCE.txt OUT.dat
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: fmcps-mkdat SOURCE.txt OUT.dat\n";
        return 2;
    }
    std::array<unsigned char, 4096> image;
    // Bytes the source never names keep 0xFF, so a sparse source still gives all 4096 bytes.
    image.fill(0xFF);

    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "fmcps-mkdat: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Text from '#' on is a comment and is cut away first, so a ':' inside a comment never
        // counts as the address separator.
        const auto hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        const auto colon = line.find(':');
        // Blank or comment-only lines are skipped before a missing colon is reported.
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        if (colon == std::string::npos) {
            std::cerr << argv[1] << ":" << lineNo << ": missing ':'\n";
            return 1;
        }
        // The hex address before the colon places the first byte, and each later hex token fills
        // the next one: "10: AA BB" sets 0x10 and 0x11.
        unsigned long addr = std::stoul(line.substr(0, colon), nullptr, 16);
        std::istringstream bytes(line.substr(colon + 1));
        std::string token;
        while (bytes >> token) {
            const unsigned long value = std::stoul(token, nullptr, 16);
            // Checked for each byte, so a run that crosses 4096 fails at the first byte past the
            // end.
            if (addr >= image.size() || value > 0xFF) {
                std::cerr << argv[1] << ":" << lineNo << ": address or byte out of range\n";
                return 1;
            }
            image[addr++] = static_cast<unsigned char>(value);
        }
    }

    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(image.data()), image.size());
    return out ? 0 : 1;
}
