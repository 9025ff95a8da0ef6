#pragma once
// Whole numbers on the command lines of the game and its tools. A number is
// written in decimal digits only (a leading '-' where the range has negatives):
// a leading 0 is still decimal (010 is ten), and hex, signs like '+', spaces,
// fractions and exponents are refused, as is anything outside the range the
// option allows. A refusal names the range in words a person can read.
//
// Only the command-line entry points include this (it brings in CLI11).
#include <CLI/CLI.hpp>

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace DecimalOption {

// The number `text` spells, when it is decimal and within [lo, hi].
template <class T>
std::optional<T> Parse(std::string_view text, T lo, T hi) {
    static_assert(std::is_integral_v<T>);
    if (text.empty()) return std::nullopt;
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    if (ec != std::errc() || ptr != end || value < lo || value > hi) return std::nullopt;
    return value;
}

// What is wrong with `text` as a value of an option taking [lo, hi]; empty when nothing is.
template <class T>
std::string Problem(std::string_view text, T lo, T hi) {
    if (Parse(text, lo, hi)) return {};
    return "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got '" +
           std::string(text) + "'";
}

// Adds --name taking one decimal number in [lo, hi] into `target`.
template <class T>
CLI::Option* Add(CLI::App& app, const std::string& name, T& target, T lo, T hi, const std::string& description) {
    CLI::Option* option = app.add_option_function<std::string>(
        name, [&target, lo, hi](const std::string& text) { target = *Parse(text, lo, hi); }, description);
    option->check(CLI::Validator([lo, hi](std::string& text) { return Problem(text, lo, hi); }, ""));
    return option;
}

// The one line a usage error is reported in: what CLI11 found wrong, without
// its own line breaks, and where to read the usage.
inline std::string UsageLine(const std::string& program, const CLI::ParseError& e) {
    std::string what = e.what();
    for (char& c : what)
        if (c == '\n') c = ' ';
    while (!what.empty() && what.back() == ' ') what.pop_back();
    return program + ": " + what + " (" + program + " --help shows the usage)";
}

}  // namespace DecimalOption
