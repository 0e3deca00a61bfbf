/*
 * Supplies range algorithms as constant function objects, most of which pass the range's two ends
 * to the iterator algorithm that does the work. Helpers in `fill_in` first fold the projection and
 * the predicate, comparison or sought value into one callable, using `std::invoke`, so member
 * pointers serve as well as lambdas. Where an iterator algorithm is used, the begin and end of the
 * range must have the same type. Iterators come back as they are, even for a temporary range, so
 * the range must outlive them. `compat.h` includes this only for libc++ below 15000, since a
 * library with its own versions would clash with these names.
 */
#pragma once

// The range algorithms that the game uses, for a standard library that is older than they are.
// Each is the plain algorithm on the range's iterators, with the comparison and the projection
// of the standard's versions.

#include <algorithm>
#include <functional>
#include <iterator>
#include <ranges>

namespace std::ranges {
namespace fill_in {

// Holds its arguments by reference, as the two helpers below do, so the result must not outlive
// the call that made it.
template <class Pred, class Proj>
auto projected(Pred& pred, Proj& proj) {
  return [&](auto&& item) -> bool { return std::invoke(pred, std::invoke(proj, item)); };
}

// The projection is applied to both sides, so the comparison never sees whole items unless the
// projection is `identity`.
template <class Comp, class Proj>
auto orderedBy(Comp& comp, Proj& proj) {
  return [&](auto&& left, auto&& right) -> bool {
    return std::invoke(comp, std::invoke(proj, left), std::invoke(proj, right));
  };
}

// `value` is compared with the projected item and is not projected itself.
template <class T, class Proj>
auto equalTo(const T& value, Proj& proj) {
  return [&](auto&& item) -> bool { return std::invoke(proj, item) == value; };
}

}  // namespace fill_in

// True for an empty range. Being an object and not a function, the name also stops
// argument-dependent lookup from bringing in the `std` function of the same name when a caller
// writes it unqualified.
inline constexpr struct {
  template <input_range R, class Pred, class Proj = identity>
  bool operator()(R&& range, Pred pred, Proj proj = {}) const {
    return std::all_of(ranges::begin(range), ranges::end(range), fill_in::projected(pred, proj));
  }
} all_of;

// False for an empty range.
inline constexpr struct {
  template <input_range R, class Pred, class Proj = identity>
  bool operator()(R&& range, Pred pred, Proj proj = {}) const {
    return std::any_of(ranges::begin(range), ranges::end(range), fill_in::projected(pred, proj));
  }
} any_of;

inline constexpr struct {
  template <input_range R, class T, class Proj = identity>
  range_difference_t<R> operator()(R&& range, const T& value, Proj proj = {}) const {
    return std::count_if(ranges::begin(range), ranges::end(range), fill_in::equalTo(value, proj));
  }
} count;

inline constexpr struct {
  template <input_range R, class Pred, class Proj = identity>
  range_difference_t<R> operator()(R&& range, Pred pred, Proj proj = {}) const {
    return std::count_if(ranges::begin(range), ranges::end(range), fill_in::projected(pred, proj));
  }
} count_if;

// Gives the end of the range when nothing matches, so compare with that before dereferencing;
// `find_if` does the same.
inline constexpr struct {
  template <input_range R, class T, class Proj = identity>
  iterator_t<R> operator()(R&& range, const T& value, Proj proj = {}) const {
    return std::find_if(ranges::begin(range), ranges::end(range), fill_in::equalTo(value, proj));
  }
} find;

inline constexpr struct {
  template <input_range R, class Pred, class Proj = identity>
  iterator_t<R> operator()(R&& range, Pred pred, Proj proj = {}) const {
    return std::find_if(ranges::begin(range), ranges::end(range), fill_in::projected(pred, proj));
  }
} find_if;

template <class In, class Out>
struct in_out_result {
  // Where reading stopped, which for `copy_if` is the end of the range.
  In in;
  // One past the last item written.
  Out out;
};

// The output needs room for every match, or an inserting iterator. Taking the even numbers of {1,
// 2, 3, 4} writes 2 and 4, and returns `out` two places on.
inline constexpr struct {
  template <input_range R, class Out, class Pred, class Proj = identity>
  in_out_result<iterator_t<R>, Out> operator()(R&& range, Out out, Pred pred,
                                               Proj proj = {}) const {
    auto in = ranges::begin(range);
    // Written out as a loop because `std::copy_if` returns only the output position. The predicate
    // sees the projected item, but the whole item is copied.
    for (; in != ranges::end(range); ++in) {
      if (std::invoke(pred, std::invoke(proj, *in))) *out++ = *in;
    }
    return {in, out};
  }
} copy_if;

inline constexpr struct {
  template <class R, class T>
  void operator()(R&& range, const T& value) const {
    std::fill(ranges::begin(range), ranges::end(range), value);
  }
} fill;

// Matches on the projection but overwrites the whole item: replacing 2 by 9 in {1, 2, 2} gives {1,
// 9, 9}. `old` and `value` are held by reference, so neither should refer to an item that the call
// may overwrite.
inline constexpr struct {
  template <input_range R, class T, class U, class Proj = identity>
  void operator()(R&& range, const T& old, const U& value, Proj proj = {}) const {
    std::replace_if(ranges::begin(range), ranges::end(range), fill_in::equalTo(old, proj), value);
  }
} replace;

inline constexpr struct {
  template <input_range R, class Pred, class U, class Proj = identity>
  void operator()(R&& range, Pred pred, const U& value, Proj proj = {}) const {
    std::replace_if(ranges::begin(range), ranges::end(range), fill_in::projected(pred, proj),
                    value);
  }
} replace_if;

// Equal items may change their order. With a projection that negates, {1, 3, 2} becomes {3, 2, 1}.
inline constexpr struct {
  template <random_access_range R, class Comp = ranges::less, class Proj = identity>
  void operator()(R&& range, Comp comp = {}, Proj proj = {}) const {
    std::sort(ranges::begin(range), ranges::end(range), fill_in::orderedBy(comp, proj));
  }
} sort;

/// The leftmost of the largest, as the standard's.
inline constexpr struct {
  // The range must not be empty, as the result of the search is dereferenced unconditionally. The
  // item is returned as a copy, whole and not projected.
  template <forward_range R, class Comp = ranges::less, class Proj = identity>
  range_value_t<R> operator()(R&& range, Comp comp = {}, Proj proj = {}) const {
    return *std::max_element(ranges::begin(range), ranges::end(range),
                             fill_in::orderedBy(comp, proj));
  }
} max;

// Needs a range already ordered by the same comparison and projection. Finds the first item that
// is not less than `value`, or the end: for 3 in {1, 3, 3, 5} that is index 1.
inline constexpr struct {
  template <forward_iterator I, class T, class Comp = ranges::less, class Proj = identity>
  I operator()(I first, I last, const T& value, Comp comp = {}, Proj proj = {}) const {
    // The item comes first and the sought value second, the order in which `std::lower_bound`
    // calls its comparison.
    return std::lower_bound(first, last, value, [&](auto&& item, const T& sought) {
      return std::invoke(comp, std::invoke(proj, item), sought);
    });
  }
  template <forward_range R, class T, class Comp = ranges::less, class Proj = identity>
  iterator_t<R> operator()(R&& range, const T& value, Comp comp = {}, Proj proj = {}) const {
    return (*this)(ranges::begin(range), ranges::end(range), value, comp, proj);
  }
} lower_bound;

// Has the same need for order, but finds the first item greater than `value`: for 3 in {1, 3, 3,
// 5} that is index 3, so the two bounds together enclose the equal items.
inline constexpr struct {
  template <forward_iterator I, class T, class Comp = ranges::less, class Proj = identity>
  I operator()(I first, I last, const T& value, Comp comp = {}, Proj proj = {}) const {
    // Here the sought value comes first, the reverse of `lower_bound`; swapping the two would
    // change the answer.
    return std::upper_bound(first, last, value, [&](const T& sought, auto&& item) {
      return std::invoke(comp, sought, std::invoke(proj, item));
    });
  }
  template <forward_range R, class T, class Comp = ranges::less, class Proj = identity>
  iterator_t<R> operator()(R&& range, const T& value, Comp comp = {}, Proj proj = {}) const {
    return (*this)(ranges::begin(range), ranges::end(range), value, comp, proj);
  }
} upper_bound;

inline constexpr struct {
  template <input_range R, class Fun, class Proj = identity>
  void operator()(R&& range, Fun fun, Proj proj = {}) const {
    // `auto&&` binds to the items themselves, so `fun` can change them in place when the
    // projection passes a reference on.
    for (auto&& item : range) std::invoke(fun, std::invoke(proj, item));
  }
} for_each;

}  // namespace std::ranges
