#pragma once
// Animated GIFs for the tests, made from a still GIF of one frame.

#include <string>

// The still's one frame shown `frames` times, each for `delay` hundredths of a second, over
// and over without end.
inline std::string AnimatedGif(const std::string& still, int frames, int delay) {
    const auto flags = static_cast<unsigned char>(still[10]);
    const size_t head = 13 + ((flags & 0x80) ? 3u << ((flags & 7) + 1) : 0u);
    const std::string frame = still.substr(head, still.size() - head - 1);  // without the trailer
    std::string gif = still.substr(0, head);
    gif += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    const std::string control = std::string("\x21\xF9\x04\x00", 4) + char(delay & 0xFF) + char(delay >> 8) +
                                std::string("\x00\x00", 2);
    for (int i = 0; i < frames; ++i) gif += control + frame;
    return gif + ";";
}
