#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace korvalo::analysis {

// A sample's time text "YYYY-MM-DD HH:MM:SS" (exactly that form, every field zero-padded) read
// as a plain clock reading: whole seconds counted from an arbitrary day, with no time zone, so
// a daylight-saving night neither adds nor loses an hour. Anything else gives nothing.
std::optional<int64_t> clockSeconds(const QString& text);

// The time text of a clock reading in seconds (the inverse of clockSeconds).
QString clockText(int64_t seconds);

} // namespace korvalo::analysis
