/*
 * Holds the exact powers of five from 5^0 to 5^26 as 64-bit constants, so a value can be scaled by
 * a power of ten in integer arithmetic: multiplying by 5^k and shifting by k binary places
 * together multiply by 10^k.
 */
#pragma once
// Powers of five up to 5^26 (5^26 * 2^64 fits 128 bits): the exact decimal
// scaling of number text and of the compiled evaluation's rounding.
#include <cstdint>

namespace geomira {

// Entry k is 5^k, each five times the one before; the index must stay within 0 to 26, the entries
// present. Example: kPow5[3] is 125.
inline constexpr std::uint64_t kPow5[] = {1ULL,
                                          5ULL,
                                          25ULL,
                                          125ULL,
                                          625ULL,
                                          3125ULL,
                                          15625ULL,
                                          78125ULL,
                                          390625ULL,
                                          1953125ULL,
                                          9765625ULL,
                                          48828125ULL,
                                          244140625ULL,
                                          1220703125ULL,
                                          6103515625ULL,
                                          30517578125ULL,
                                          152587890625ULL,
                                          762939453125ULL,
                                          3814697265625ULL,
                                          19073486328125ULL,
                                          95367431640625ULL,
                                          476837158203125ULL,
                                          2384185791015625ULL,
                                          11920928955078125ULL,
                                          59604644775390625ULL,
                                          298023223876953125ULL,
                                          1490116119384765625ULL};

}  // namespace geomira
