#pragma once
// Looks at a GIF before it is decoded. A chart is a few hundred pixels a side: frames far
// larger would keep the decoder busy for as long as they are shown, and delays of next to
// nothing would redraw without pause.

#include <string>

inline constexpr int kMaxGifSide = 2048;  // pixels

// False for a GIF whose canvas or any frame is larger than kMaxGifSide a side, or whose
// blocks cannot be told apart; such a GIF is not to be decoded. Otherwise every frame delay
// under 20 ms is made 100 ms in gif, as browsers count it, and the result is true. Bytes
// that end early are judged by what they hold; bytes that are no GIF at all pass.
bool FitGifForShowing(std::string& gif);
