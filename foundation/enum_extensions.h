#pragma once

#include <algorithm>
#include <array>
#include <type_traits>

/// C++ cannot list an enumeration's values, so an enumeration that steps declares them once:
///   template <> struct EnumValues<WindowMode> {
///     static constexpr std::array values{WindowMode::A, WindowMode::B};
///   };
template <typename T>
struct EnumValues;

template <typename T>
concept SteppableEnum = std::is_enum_v<T> && requires {
  EnumValues<T>::values;
};

/// The next and previous declared value of an enumeration, wrapping around. Stepping a type that is not an
/// enumeration (or declares no values) does not compile.
class EnumExtensions {
 public:
  template <SteppableEnum T>
  static T Next(T value) {
    const auto values = Sorted<T>();
    const auto it = std::find(values.begin(), values.end(), value);
    if (it == values.end() || it + 1 == values.end()) return values.front();  // undeclared values restart
    return *(it + 1);
  }

  template <SteppableEnum T>
  static T Previous(T value) {
    const auto values = Sorted<T>();
    const auto it = std::find(values.begin(), values.end(), value);
    if (it == values.end()) return values.front();
    if (it == values.begin()) return values.back();
    return *(it - 1);
  }

 private:
  template <typename T>
  static auto Sorted() {
    auto values = EnumValues<T>::values;
    static_assert(values.size() > 0, "an enumeration with no declared values cannot step");
    using U = std::underlying_type_t<T>;
    std::stable_sort(values.begin(), values.end(), [](T a, T b) { return static_cast<U>(a) < static_cast<U>(b); });
    return values;
  }
};
