#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// Which items one visit (one triangle's search) has already met, for a search that meets the same item
// in several cells. A mark holds the number of the visit that set it, so starting a visit forgets every
// earlier mark at once, and the marks keep their memory from step to step.
class VisitMarks {
public:
    // The marks of one visit, held apart from the table's own fields so that a search keeps the visit
    // number in a register while it writes marks.
    class Visit {
    public:
        // True the first time `item` is met in this visit, and it is marked; false afterwards.
        bool markFirstMeeting(int item) const {
            std::uint32_t& mark = marks_[item];
            if (mark == number_) {
                return false;
            }
            mark = number_;
            return true;
        }

    private:
        friend class VisitMarks;
        Visit(std::uint32_t* marks, std::uint32_t number) : marks_(marks), number_(number) {}
        std::uint32_t* marks_;
        std::uint32_t number_;
    };

    // Room for items 0 to count - 1; the marks of earlier visits stay valid.
    void resize(int count) { marks_.resize(static_cast<std::size_t>(std::max(count, 0)), 0); }

    // A visit that has met nothing yet; the visit before it ends.
    Visit beginVisit() {
        if (++visit_ == 0) {
            // After 2^32 visits the numbers come round again: forget every mark by hand once.
            std::fill(marks_.begin(), marks_.end(), 0);
            visit_ = 1;
        }
        return Visit(marks_.data(), visit_);
    }

private:
    std::vector<std::uint32_t> marks_;
    std::uint32_t visit_ = 0;
};
