#pragma once
// Exception-free helpers over nlohmann::json for reading level data and settings.

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace eng {

// nullopt for text that is not valid JSON; never throws.
inline std::optional<nlohmann::json> ParseJson(std::string_view text) {
  nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

// j[key] as T when j is an object holding a value of a fitting type, else `fallback`. Integers
// accept whole-valued floats (some exporters write 3.0) but nothing out of T's range.
template <class T>
T JsonValue(const nlohmann::json& j, std::string_view key, T fallback) {
  if (!j.is_object()) return fallback;
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  const nlohmann::json& v = *it;
  if constexpr (std::is_same_v<T, bool>) {
    return v.is_boolean() ? v.get<bool>() : fallback;
  } else if constexpr (std::is_integral_v<T>) {
    if (v.is_number_unsigned()) {
      const auto u = v.get<uint64_t>();
      return u <= static_cast<uint64_t>(std::numeric_limits<T>::max()) ? static_cast<T>(u) : fallback;
    }
    if (v.is_number_integer()) {
      const auto i = v.get<int64_t>();
      if constexpr (std::is_signed_v<T>) {
        return i >= std::numeric_limits<T>::min() && i <= std::numeric_limits<T>::max() ? static_cast<T>(i)
                                                                                        : fallback;
      } else {
        return i >= 0 && static_cast<uint64_t>(i) <= std::numeric_limits<T>::max() ? static_cast<T>(i)
                                                                                   : fallback;
      }
    }
    if (v.is_number_float()) {
      const auto d = v.get<double>();
      // The bounds are powers of two (or zero), so these comparisons are exact.
      const double lo = static_cast<double>(std::numeric_limits<T>::min());
      const double hiExclusive = (static_cast<double>(std::numeric_limits<T>::max() / 2) + 1) * 2;
      if (std::isfinite(d) && d == std::trunc(d) && d >= lo && d < hiExclusive) return static_cast<T>(d);
    }
    return fallback;
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!v.is_number()) return fallback;
    const auto d = v.get<double>();
    // A double beyond T's range has no T value; converting it would be undefined.
    return std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())
               ? fallback
               : static_cast<T>(d);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return v.is_string() ? v.get<std::string>() : fallback;
  } else {
    static_assert(sizeof(T) == 0, "JsonValue supports bool, integers, floating point and std::string");
  }
}

inline std::string JsonValue(const nlohmann::json& j, std::string_view key, const char* fallback) {
  return JsonValue<std::string>(j, key, std::string(fallback));
}

}  // namespace eng
