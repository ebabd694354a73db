/*
 * Checks FitGifForShowing against GIFs built here: Still writes one frame with chosen canvas and
 * frame sizes, AnimatedGif repeats it with a delay, and Delays reads the delays back after
 * FitGifForShowing has rewritten the bytes.
 */
#include "platform/core/gif_limits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/animated_gif.h"

namespace {

// Two bytes, low byte first: Word(2049) gives 0x01 and then 0x08.
std::string Word(int value) { return {char(value & 0xFF), char(value >> 8)}; }

// A GIF of one frame of frameWidth x frameHeight on a canvas of width x height; its
// compressed pixels are those of a 1 x 1 frame, which nothing here decodes.
std::string Still(int width, int height, int frameWidth, int frameHeight) {
    return "GIF89a" + Word(width) + Word(height) + std::string("\x80\x00\x00", 3) +
           std::string("\x00\x00\x00\xFF\xFF\xFF", 6) + "," + Word(0) + Word(0) + Word(frameWidth) +
           Word(frameHeight) + std::string("\x00\x02\x02\x44\x01\x00", 6) + ";";
}

std::vector<int> Delays(const std::string& gif) {
    std::vector<int> delays;
    // Finds each place of the three-byte marker and reads the 16-bit value four and five bytes
    // after its start, low byte first.
    for (size_t at = gif.find("\x21\xF9\x04"); at != std::string::npos; at = gif.find("\x21\xF9\x04", at + 1))
        delays.push_back(uint8_t(gif[at + 4]) | uint8_t(gif[at + 5]) << 8);
    return delays;
}

TEST(GifLimitsTest, CanvasAndFramesAreHeldToTwoThousandAndFortyEightPixelsASide) {
    struct Case {
        const char* what;
        std::string gif;
        bool shown;
    };
    const std::string fits = AnimatedGif(Still(2048, 2048, 2048, 2048), 3, 10);
    // Only sizes above 2048 and the foreign byte give false; input that cannot be read whole,
    // whether cut short or no GIF at all, still counts as shown.
    const Case cases[] = {
        {"the largest chart", fits, true},
        {"a wide canvas", AnimatedGif(Still(2049, 10, 10, 10), 2, 10), false},
        {"a tall canvas", AnimatedGif(Still(10, 2049, 10, 10), 2, 10), false},
        {"a frame larger than its canvas", AnimatedGif(Still(10, 10, 10, 2049), 2, 10), false},
        {"a block no GIF has", fits.substr(0, fits.size() - 1) + "\x99" + fits, false},
        {"cut short", fits.substr(0, fits.size() / 2), true},
        {"no GIF at all", "not a picture", true},
    };
    for (Case c : cases) EXPECT_EQ(FitGifForShowing(c.gif), c.shown) << c.what;
}

TEST(GifLimitsTest, DelaysUnderTwentyMillisecondsCountAsAHundred) {
    for (const auto& [delay, counted] : {std::pair{0, 10}, {1, 10}, {2, 2}, {7, 7}, {300, 300}}) {
        std::string gif = AnimatedGif(Still(20, 20, 20, 20), 3, delay);
        // The call rewrites gif in place, so a delay of 1 comes back as 10 while a delay of 2
        // stays 2.
        ASSERT_TRUE(FitGifForShowing(gif));
        EXPECT_EQ(Delays(gif), std::vector<int>(3, counted)) << delay;
    }
}

}  // namespace
