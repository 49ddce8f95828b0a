// Russian agreement of a noun with a number.
#include "profile/russian_count.h"

std::string CountWithNoun(int count, const char* one, const char* few, const char* many) {
    // A negative count has a negative remainder in C++, so it is negated: -21 gives 21 and `one`,
    // and 112 gives 12 and `many`.
    const int lastTwo = (count < 0 ? -(count % 100) : count % 100), last = lastTwo % 10;
    const char* noun = many;
    if (lastTwo < 11 || lastTwo > 14) {
        if (last == 1)
            noun = one;
        else if (last >= 2 && last <= 4)
            noun = few;
    }
    return std::to_string(count) + " " + noun;
}
