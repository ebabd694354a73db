#include "platform/core/gif_limits.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr size_t kHeaderBytes = 6;  // "GIF89a"
constexpr size_t kScreenBytes = 7;  // width, height, flags, background, aspect
constexpr size_t kImageBytes = 9;   // left, top, width, height, flags
constexpr uint8_t kExtension = 0x21, kImage = 0x2C, kTrailer = 0x3B;
constexpr uint8_t kGraphicControl = 0xF9;
constexpr uint8_t kHasColorTable = 0x80;
constexpr int kShortestDelay = 2;  // hundredths of a second
constexpr int kShortDelayCountsAs = 10;

class Walker {
public:
    explicit Walker(std::string& gif) : gif_(gif) {}

    bool AtEnd() const { return at_ >= gif_.size(); }
    bool Has(size_t count) const { return gif_.size() - at_ >= count; }
    uint8_t Byte(size_t offset = 0) const { return uint8_t(gif_[at_ + offset]); }
    int Word(size_t offset) const { return Byte(offset) | Byte(offset + 1) << 8; }
    void Skip(size_t count) { at_ = Has(count) ? at_ + count : gif_.size(); }
    void SkipColorTable(uint8_t flags) {
        if (flags & kHasColorTable) Skip(3u << ((flags & 7) + 1));
    }
    // Sub-blocks up to the empty one; the first may be looked at (and changed) on the way.
    template <class First>
    void SkipSubBlocks(First first) {
        for (bool isFirst = true; !AtEnd(); isFirst = false) {
            const size_t size = Byte();
            Skip(1);
            if (size == 0) return;
            if (isFirst && Has(size)) first(size);
            Skip(size);
        }
    }
    void SetWord(size_t offset, int value) {
        gif_[at_ + offset] = char(value & 0xFF);
        gif_[at_ + offset + 1] = char(value >> 8);
    }

private:
    std::string& gif_;
    size_t at_ = 0;
};

bool Fits(int width, int height) { return width <= kMaxGifSide && height <= kMaxGifSide; }

}  // namespace

bool FitGifForShowing(std::string& gif) {
    // Bytes that are no GIF are left to the decoder, which refuses them.
    if (!gif.starts_with("GIF")) return true;
    Walker walk(gif);
    if (!walk.Has(kHeaderBytes + kScreenBytes)) return true;
    walk.Skip(kHeaderBytes);
    if (!Fits(walk.Word(0), walk.Word(2))) return false;
    const uint8_t screenFlags = walk.Byte(4);
    walk.Skip(kScreenBytes);
    walk.SkipColorTable(screenFlags);
    while (!walk.AtEnd()) {
        const uint8_t introducer = walk.Byte();
        walk.Skip(1);
        if (introducer == kTrailer) return true;
        if (introducer == kExtension) {
            if (walk.AtEnd()) return true;
            const uint8_t label = walk.Byte();
            walk.Skip(1);
            walk.SkipSubBlocks([&](size_t size) {
                // Flags, then the delay in hundredths of a second.
                if (label != kGraphicControl || size < 3) return;
                if (walk.Word(1) < kShortestDelay) walk.SetWord(1, kShortDelayCountsAs);
            });
        } else if (introducer == kImage) {
            if (!walk.Has(kImageBytes)) return true;
            if (!Fits(walk.Word(4), walk.Word(6))) return false;
            const uint8_t imageFlags = walk.Byte(8);
            walk.Skip(kImageBytes);
            walk.SkipColorTable(imageFlags);
            walk.Skip(1);  // the smallest code size of the compressed pixels
            walk.SkipSubBlocks([](size_t) {});
        } else {
            return false;
        }
    }
    return true;
}
