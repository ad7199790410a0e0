#pragma once

// The text numbers of a witness's roles, which person texts and property paths both name.
namespace tuvo {

inline constexpr int txtGodfather = 9201;
inline constexpr int txtGodmother = 9202;
inline constexpr int txtMarriageWitness = 9203;

} // namespace tuvo
