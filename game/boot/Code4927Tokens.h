#pragma once
// The content codec's token table, the one copy shared by the game's decoder and the
// operators' encoder (arena-config encode). Every token is the start marker, a short middle
// without digits or the marker characters, and the end marker; changing a token here means
// re-encoding what the server holds.
#include <array>
#include <string_view>

namespace game::code4927 {

inline constexpr std::string_view kStartMarker = "<~";
inline constexpr std::string_view kEndMarker = "~>";

// Token i stands for the decimal digit kDigitValues[i].
inline constexpr std::array<std::string_view, 10> kDigitTokens = {"<~Ka~>", "<~Zo~>", "<~Wq~>", "<~Mu~>", "<~Ry~>",
                                                                  "<~Ge~>", "<~Pi~>", "<~Tb~>", "<~Hn~>", "<~Ld~>"};
inline constexpr std::array<int, 10> kDigitValues = {7, 3, 0, 9, 1, 5, 8, 2, 6, 4};

// Token i stands for the letter kLetterValues[i].
inline constexpr std::array<std::string_view, 26> kLetterTokens = {
    "<~qA~>", "<~wB~>", "<~eC~>", "<~rD~>", "<~tE~>", "<~yF~>", "<~uG~>", "<~iH~>", "<~oI~>",
    "<~pJ~>", "<~aK~>", "<~sL~>", "<~dM~>", "<~fN~>", "<~gO~>", "<~hP~>", "<~jQ~>", "<~kR~>",
    "<~lS~>", "<~zT~>", "<~xU~>", "<~cV~>", "<~vW~>", "<~bX~>", "<~nY~>", "<~mZ~>"};
inline constexpr std::array<char, 26> kLetterValues = {'e', 't', 'a', 'o', 'i', 'n', 's', 'r', 'h', 'l', 'd', 'c', 'u',
                                                       'm', 'f', 'p', 'g', 'w', 'y', 'b', 'v', 'k', 'x', 'j', 'q', 'z'};

}  // namespace game::code4927
