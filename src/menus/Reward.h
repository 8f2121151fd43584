#pragma once
// One day's prize of the daily prize calendar, set in the scene in day order.
#include <string>

namespace vel {

template <class T>
class RecordBuilder;

class Reward {
  public:
    std::string unit;    // what the prize is called ("Score")
    int reward = 0;      // added to the total score; 0 or less: a prize without an amount
    std::string sprite;  // the prize's picture

    // "300 Score", or the unit alone for a prize without an amount (the claim's log line).
    std::string describe() const;

    static void reflect(RecordBuilder<Reward>& b);
};

}  // namespace vel
